/*
 * Presents the document's timed rows as a flat three-column table for the lyric view. Every value
 * is read live from the document, and edits to the text column go back through the document. The
 * model follows the document's reset and rowsChanged signals. It also keeps the two things only
 * the window knows: the heard row and the heard position. setHeardRow repaints the old and new
 * rows, while setHeardPosition repaints only the heard row's text cell, for its karaoke fill.
 */
#include "lrcplayer/ui/LyricTableModel.h"

#include "lrcplayer/document/LrcDocument.h"
#include "lrcplayer/ui/KaraokeFill.h"

#include <climits>

LyricTableModel::LyricTableModel(LrcDocument& document, QObject* parent)
    : QAbstractTableModel(parent), m_document(document)
{
    // A document reset becomes a full model reset. Changed rows become dataChanged over their
    // whole width.
    connect(&document, &LrcDocument::reset, this, &LyricTableModel::followReset);
    connect(&document, &LrcDocument::rowsChanged, this, &LyricTableModel::followRows);
}

int LyricTableModel::rowCount(const QModelIndex& parent) const
{
    // The table is flat, so any valid parent has no children.
    return parent.isValid() ? 0 : m_document.rowCount();
}

int LyricTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

// The time as the tag writes it, without its brackets: what a save writes.
QString LyricTableModel::timeText(int row) const
{
    // The tag is written with its brackets; mid(1, size - 2) drops the first and last character,
    // so "[01:02.30]" becomes "01:02.30".
    const QString written = m_document.tagText(row);
    return written.mid(1, written.size() - 2);
}

QVariant LyricTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) return {};
    const int row = index.row();
    // Display and edit roles give the same value, so the editor opens on exactly the text shown.
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        switch (index.column()) {
        // Numbers are one-based for the reader, so row 0 shows 1.
        case NumberColumn: return row + 1;
        case TimeColumn: return timeText(row);
        case TextColumn: return m_document.text(row);
        }
        return {};
    case Qt::ToolTipRole:
        if (!m_document.goesBackwards(row)) return {};
        return QStringLiteral("此行时间早于文件中的上一行");
    case HeardRole: return row == m_heardRow;
    case BackwardsRole: return m_document.goesBackwards(row);
    // Only the text column carries karaoke; the number and time cells get an invalid variant.
    case KaraokeRole: return index.column() == TextColumn ? sungCharacters(row) : QVariant();
    }
    return {};
}

QVariant LyricTableModel::sungCharacters(int row) const
{
    if (row != m_heardRow || !m_document.hasWordTags(row)) return {};
    // The line ends at the first later row heard strictly later. With rows heard at 1000, 1000 and
    // 4000, row 0 skips the equal row 1 and ends at 4000, which avoids a zero-length line. If no
    // later row is heard later, the end stays INT_MAX.
    int lineEnd = INT_MAX;  // the last line: its last word is sung a while
    for (int r = row + 1; r < rowCount(); ++r) {
        if (m_document.heardMs(r) > m_document.heardMs(row)) {
            lineEnd = m_document.heardMs(r);
            break;
        }
    }
    // The line's words, the file's offset and that end go to KaraokeWordsOf. SungCharacters then
    // measures the heard position against the result.
    return SungCharacters(KaraokeWordsOf(m_document.words(row), m_document.offsetMs(), lineEnd), m_heardPositionMs);
}

void LyricTableModel::setHeardPosition(int positionMs)
{
    // An unchanged position repaints nothing, so a paused frame costs no repaint.
    if (positionMs == m_heardPositionMs) return;
    m_heardPositionMs = positionMs;
    // The heard row may be -1 or past the end after edits. A row without word tags has no fill to
    // move, so nothing is emitted for it.
    if (m_heardRow >= 0 && m_heardRow < rowCount() && m_document.hasWordTags(m_heardRow)) {
        const QModelIndex text = index(m_heardRow, TextColumn);
        emit dataChanged(text, text, {KaraokeRole});
    }
}

bool LyricTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Only the text column takes edits. Once the value is passed to the document, the edit is
    // reported as accepted.
    if (role != Qt::EditRole || index.column() != TextColumn) return false;
    m_document.setText(index.row(), value.toString());
    return true;
}

Qt::ItemFlags LyricTableModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    // The number and time columns stay read-only, so time edits never pass through the editor.
    if (index.column() == TextColumn) flags |= Qt::ItemIsEditable;
    return flags;
}

QVariant LyricTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and every other role get nothing.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    switch (section) {
    case NumberColumn: return QStringLiteral("#");
    case TimeColumn: return QStringLiteral("时间");
    case TextColumn: return QStringLiteral("歌词");
    }
    return {};
}

void LyricTableModel::setHeardRow(int row)
{
    if (row == m_heardRow) return;
    // The old row is kept so both it and the new one repaint. changeRow skips -1.
    const int before = m_heardRow;
    m_heardRow = row;
    changeRow(before);
    changeRow(row);
}

void LyricTableModel::followReset()
{
    beginResetModel();
    // The old heard row may not exist in the new document. It is cleared inside the reset, so
    // views never ask about it.
    m_heardRow = -1;
    endResetModel();
}

void LyricTableModel::followRows(int firstRow, int lastRow)
{
    emit dataChanged(index(firstRow, 0), index(lastRow, ColumnCount - 1));
}

void LyricTableModel::changeRow(int row)
{
    // -1 (no heard row) and rows beyond the end are ignored.
    if (row >= 0 && row < rowCount()) emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}
