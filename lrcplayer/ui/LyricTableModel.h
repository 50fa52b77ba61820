#pragma once
// The lyric view's rows: the document's timed occurrences in time order, each
// with its number, its time as its tag writes it, and its line's text. Knows
// which row is being heard and which rows go backwards; the text is edited in
// place (one undoable edit).

#include <QAbstractTableModel>

class LrcDocument;

class LyricTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { NumberColumn, TimeColumn, TextColumn, ColumnCount };
    // KaraokeRole: of the heard row's text (its text column), when its line has
    // word tags, the characters sung so far (a double); nothing otherwise.
    enum Role { HeardRole = Qt::UserRole + 1, BackwardsRole, KaraokeRole };

    explicit LyricTableModel(LrcDocument& document, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    int heardRow() const { return m_heardRow; }
    void setHeardRow(int row);
    // The position heard, for the karaoke fill of the heard row.
    void setHeardPosition(int positionMs);

private:
    void followReset();
    void followRows(int firstRow, int lastRow);
    void changeRow(int row);
    QString timeText(int row) const;
    QVariant sungCharacters(int row) const;

    LrcDocument& m_document;
    int m_heardRow = -1;
    int m_heardPositionMs = 0;
};
