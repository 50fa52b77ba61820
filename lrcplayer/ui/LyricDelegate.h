#pragma once
// Paints a row of the lyric view: teal for the line being heard (a line with
// word tags fills with it word by word as it is sung), lavender for
// the selected one, the time of a line that goes backwards in red with a
// mark (↑; the time column always has room for it). Its text editor keeps every key while it is open, so the window's
// keys (arrows, Space, Enter...) edit the text rather than the times.

#include <QStyledItemDelegate>

class LyricDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;

    // The text a cell shows in option.rect, as painted: the backwards mark
    // added, elided only where the cell is too narrow.
    static QString shownText(const QStyleOptionViewItem& option, const QModelIndex& index);

private:
    static void paintSelectionFrame(QPainter* painter, const QRect& cell, int column);
    static void paintSung(QPainter* painter, const QStyleOptionViewItem& option, const QRect& textRect,
                          const QString& text, double characters);
};
