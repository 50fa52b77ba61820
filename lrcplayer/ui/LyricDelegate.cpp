#include "lrcplayer/ui/LyricDelegate.h"

#include "lrcplayer/ui/LyricTableModel.h"
#include "lrcplayer/ui/PlayerLook.h"

#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int kRowPadding = 6;       // above and below the text
constexpr int kTextInset = 6;        // left and right of the text
constexpr int kBackwardsBarWidth = 4;
constexpr int kFrameWidth = 2;

const QString kBackwardsMark = QStringLiteral(" ↑");

QFont CellFont(const QStyleOptionViewItem& option, const QModelIndex& index)
{
    QFont font = option.font;
    font.setBold(index.data(LyricTableModel::HeardRole).toBool());
    return font;
}

QRect TextRect(const QRect& cell) { return cell.adjusted(kTextInset, 0, -kTextInset, 0); }

struct RowColors {
    QColor fill;
    QColor text;
};

RowColors ColorsFor(const QStyleOptionViewItem& option, const QModelIndex& index)
{
    // A heard line with word tags fills word by word (paintSung) instead.
    const bool karaoke = index.data(LyricTableModel::KaraokeRole).isValid();
    if (index.data(LyricTableModel::HeardRole).toBool() && !karaoke) return {look::kHeardFill, look::kHeardText};
    if (option.state & QStyle::State_Selected) return {look::kSelectedFill, look::kSelectedText};
    const QColor text = index.column() == LyricTableModel::TimeColumn ? look::kTimeText : look::kLineText;
    return {look::kPanelFill, text};
}

// While the editor is open, shortcuts give way to it: every key is its own.
// The keys a line editor has no use for (up, down, page up and down) stop
// there too, rather than reaching the view, which would move to another line.
class EditorKeyKeeper : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::ShortcutOverride) event->accept();
        if (event->type() != QEvent::KeyPress) return false;
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown: return true;
        default: return false;
        }
    }
};

}  // namespace

void LyricDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const
{
    RowColors colors = ColorsFor(option, index);
    const bool backwards = index.data(LyricTableModel::BackwardsRole).toBool();
    const bool isTime = index.column() == LyricTableModel::TimeColumn;
    if (backwards && isTime && colors.fill == look::kPanelFill) colors.text = look::kBackwards;

    painter->save();
    painter->fillRect(option.rect, colors.fill);
    if (backwards && index.column() == LyricTableModel::NumberColumn) {
        painter->fillRect(QRect(option.rect.topLeft(), QSize(kBackwardsBarWidth, option.rect.height())),
                          look::kBackwards);
    }
    painter->setFont(CellFont(option, index));
    painter->setPen(colors.text);
    const Qt::Alignment align = index.column() == LyricTableModel::TextColumn
                                    ? Qt::AlignLeft | Qt::AlignVCenter
                                    : Qt::AlignRight | Qt::AlignVCenter;
    const QRect textRect = TextRect(option.rect);
    const QString shown = shownText(option, index);
    painter->drawText(textRect, align, shown);
    const QVariant sung = index.data(LyricTableModel::KaraokeRole);
    if (sung.isValid()) paintSung(painter, option, textRect, shown, sung.toDouble());
    if (option.state & QStyle::State_Selected) paintSelectionFrame(painter, option.rect, index.column());
    painter->restore();
}

// The sung part of a heard line's text, in the heard line's colours, up to
// `characters` (fractional within a character).
void LyricDelegate::paintSung(QPainter* painter, const QStyleOptionViewItem& option, const QRect& textRect,
                              const QString& text, double characters)
{
    const QFontMetrics metrics = painter->fontMetrics();  // the heard line's bold font
    const int whole = std::clamp(int(characters), 0, int(text.size()));
    double width = metrics.horizontalAdvance(text.left(whole));
    if (whole < text.size()) width += (characters - whole) * metrics.horizontalAdvance(text.at(whole));
    if (width <= 0) return;
    const QRect sungRect(option.rect.left(), option.rect.top(), textRect.left() - option.rect.left() + int(width + 0.5),
                         option.rect.height());
    painter->save();
    painter->setClipRect(sungRect.intersected(option.rect));
    painter->fillRect(option.rect, look::kHeardFill);
    painter->setPen(look::kHeardText);
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, text);
    painter->restore();
}

// The selected line keeps a frame of its own, also while it is the one heard.
void LyricDelegate::paintSelectionFrame(QPainter* painter, const QRect& cell, int column)
{
    const QColor edge = look::kSelectedText;
    painter->fillRect(QRect(cell.left(), cell.top(), cell.width(), kFrameWidth), edge);
    painter->fillRect(QRect(cell.left(), cell.bottom() - kFrameWidth + 1, cell.width(), kFrameWidth), edge);
    if (column == 0) painter->fillRect(QRect(cell.left(), cell.top(), kFrameWidth, cell.height()), edge);
    if (column == LyricTableModel::ColumnCount - 1)
        painter->fillRect(QRect(cell.right() - kFrameWidth + 1, cell.top(), kFrameWidth, cell.height()), edge);
}

QString LyricDelegate::shownText(const QStyleOptionViewItem& option, const QModelIndex& index)
{
    QString text = index.data(Qt::DisplayRole).toString();
    if (index.column() == LyricTableModel::TimeColumn && index.data(LyricTableModel::BackwardsRole).toBool())
        text += kBackwardsMark;
    return QFontMetrics(CellFont(option, index)).elidedText(text, Qt::ElideRight, TextRect(option.rect).width());
}

// Wide enough for the text in bold (the heard line) and, for a time, the
// backwards mark, so neither a highlight nor a mark cuts a time short.
QSize LyricDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QFont bold = option.font;
    bold.setBold(true);
    QString text = index.data(Qt::DisplayRole).toString();
    if (index.column() == LyricTableModel::TimeColumn) text += kBackwardsMark;
    const int width = QFontMetrics(bold).horizontalAdvance(text) + 2 * kTextInset + 2;
    return {width, option.fontMetrics.height() + 2 * kRowPadding};
}

QWidget* LyricDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const
{
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    editor->setObjectName(QStringLiteral("lineTextEditor"));
    editor->installEventFilter(new EditorKeyKeeper(editor));
    return editor;
}
