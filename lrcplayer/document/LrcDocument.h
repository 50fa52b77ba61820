#pragma once
// The LRC document a window shows and edits: an LrcContent (the file, its edits,
// its occurrences in time order) behind undoable edits and change signals.
// No widget code: a view model reads rows from it and follows its signals.
//
// Rows are the timed occurrences in time order, as a player shows them (see
// LrcContent.h for rows, tags and the offset's sign). Every edit below is one
// step on undoStack(); the stack's clean state is "saved", so a window shows
// isModified() and follows QUndoStack::cleanChanged. A window that keeps a
// selection keeps its tag (tagAtRow) and finds its row again after an edit.

#include "lrcplayer/document/LrcContent.h"
#include "lrcplayer/document/WordTiming.h"

#include <QObject>
#include <QString>
#include <QUndoStack>

#include <optional>
#include <string>
#include <vector>

class LrcEditCommand;
struct LrcEdit;

// One proposed or applied time for one occurrence.
struct TimeMove {
    int tag;
    int newTimeMs;
};

// Where a word starts (in QChars of the row's text; its length for the end of
// the last word) and when.
struct WordPlace {
    int textPos;
    int timeMs;
};

// A word of a row's line, as the view shows it (see LrcContent.h, LineWord).
struct LrcWord {
    QString text;                // without tags, spaces after it included
    int textBegin = 0;           // where it starts in text(row), in QChars
    // Its tag's time; none for text before the first tag, but where the line's
    // word tags are in square brackets: its first word is sung at the line's time.
    std::optional<int> startMs;
    int wordTag = -1;            // the content's word tag; -1 with no tag
    LrcSpan tagBytes;            // the tag in the file as read; empty for one added since
    bool isEnd = false;          // only spaces follow the tag: the word before ends there
};

class LrcDocument : public QObject {
    Q_OBJECT
public:
    explicit LrcDocument(QObject* parent = nullptr);
    ~LrcDocument() override;

    // Reading: replaces the content and clears the undo history. False (with a
    // message in error) when the file can't be read, is no text (binary data,
    // UTF-16 without a byte-order mark) or has no time tag; the document then
    // stays as it was.
    bool open(const std::string& path, QString* error = nullptr);
    void setBytes(std::string bytes, const std::string& path = {});
    // Writing with the safe write (a new file renamed over the old one). False
    // with a message when it fails; the old file is then as it was. save()
    // writes to path(); saveAs() makes path the document's path.
    bool save(QString* error = nullptr);
    bool saveAs(const std::string& path, QString* error = nullptr);

    const std::string& path() const { return m_path; }
    std::string bytes() const { return m_content.Bytes(); }
    bool isModified() const { return !m_undo.isClean(); }
    const LrcContent& content() const { return m_content; }
    QUndoStack* undoStack() { return &m_undo; }

    // Rows.
    int rowCount() const { return m_content.Count(); }
    int timeMs(int row) const { return m_content.TimeOfTag(tagAtRow(row)); }
    // The row's tag as a save writes it: "[00:08.2234]".
    QString tagText(int row) const { return QString::fromStdString(m_content.TagText(tagAtRow(row))); }
    QString text(int row) const;
    int lineNumber(int row) const { return m_content.LineOfTag(tagAtRow(row)) + 1; }  // in the file, from 1
    int tagAtRow(int row) const { return m_content.TagAtRow(row); }
    int rowOfTag(int tag) const { return m_content.RowOfTag(tag); }
    // The last row whose time has come at ms; -1 before the first. Times are
    // the tags' own: with an [offset:] tag a player shows every line
    // offsetMs() earlier, which heardMs and rowHeardAt take into account.
    int rowAt(int ms) const { return m_content.RowAtTime(ms); }
    // When the row is heard in the song, and the row heard at a song position
    // (-1 before the first), whatever the offset.
    int heardMs(int row) const;
    int rowHeardAt(int positionMs) const;
    // Every row's heardMs, in row order.
    std::vector<int> heardTimes() const;
    // The tag time that is heard at a song position.
    long long tagTimeHeardAt(int heardMs) const { return (long long)heardMs + offsetMs(); }
    bool goesBackwards(int row) const { return m_content.GoesBackwards(tagAtRow(row)); }
    int backwardCount() const { return m_content.BackwardCount(); }
    bool hasOffset() const { return m_content.OffsetMs().has_value(); }
    int offsetMs() const { return m_content.OffsetMs().value_or(0); }

    // Edits, each one undoable step. Times are clamped at 0 and rounded to
    // what the tag holds; an edit that changes nothing pushes no step.
    void moveTime(int row, int deltaMs);    // one occurrence by ±ms; nudges of one in a row merge
    void setTime(int row, long long timeMs);  // one occurrence to a time
    void setHeardTime(int row, int heardMs);  // one occurrence heard at a song position
    void shiftFrom(int row, int deltaMs);   // this row and every later row
    void shiftAll(int deltaMs);             // every occurrence
    bool bakeOffset();                      // false when there is no offset or it is 0
    void setText(int row, const QString& text);  // the text of the row's line
    void applyMoves(const std::vector<TimeMove>& moves, const QString& label);
    // Every edit that moves a row's time moves its line's word tags by the
    // same amount, in the same step (a chorus line's words go with its first
    // tag); a line stopped at 0 still moves its words by the whole move, each
    // stopping at 0.

    // Words of the row's line (none for an untimed one). Times are the tags'
    // own, as timeMs(row) is: heard offsetMs() earlier.
    std::vector<LrcWord> words(int row) const;
    bool hasWordTags(int row) const { return m_content.HasWordTags(lineOf(row)); }
    // Moves one word alone, one step: never before the line's time or the
    // word tag before it, never past the one after it. False when nothing
    // changed (no such word, no tag, or the time it has).
    bool setWordTime(int row, int word, long long timeMs);
    bool setWordHeardTime(int row, int word, int heardMs)
    {
        return setWordTime(row, word, tagTimeHeardAt(heardMs));
    }
    // Word times for whole lines, all in one step (WordTiming.h: a line without
    // word tags gets one before each word); times are the tags' own. False
    // when nothing changed.
    bool timeWords(const std::vector<LineWordTimes>& lines, const QString& label);
    // Ends the row's word `word` (an index of words(row)) at a heard time: its
    // end tag moved, or one written after it. Never before the word's start,
    // never past the next word's.
    bool setWordHeardEnd(int row, int word, int heardMs);
    int lineOfRow(int row) const { return lineOf(row); }
    // Where each word of the row's text starts (QChars): text split at spaces,
    // each Han character, kana or Hangul syllable a word of its own,
    // punctuation and spaces with the word before.
    std::vector<int> wordStarts(int row) const;
    // Starts words at these places, as one step: a word tag already starting
    // a word there takes the time, elsewhere a new tag is written before the
    // text there (the line's tag's fraction digits, two without). Times are
    // the tags' own, unclamped. False when nothing changed.
    bool placeWords(int row, std::vector<WordPlace> places, const QString& label);

signals:
    // New content: every row may differ.
    void reset();
    // Rows firstRow..lastRow (in the new order) may show a different time,
    // text or occurrence; rows outside kept theirs.
    void rowsChanged(int firstRow, int lastRow);
    void backwardCountChanged(int count);
    void offsetChanged(int offsetMs);
    void pathChanged(const QString& path);

private:
    friend class LrcEditCommand;
    void push(LrcEdit edit, const QString& label);
    void apply(const LrcEdit& edit, bool forward);
    void shiftRows(int row, int deltaMs, const QString& label);
    // Tags asked to take times (any int; each holds the nearest it can) and
    // the words that move with their lines.
    LrcEdit timesEdit(const std::vector<TagTime>& asked) const;
    void pushTimes(const std::vector<TagTime>& asked, const QString& label, int nudgedTag = -1);
    std::pair<int, int> rowSpan(const LrcEdit& edit) const;
    int lineOf(int row) const { return m_content.LineOfTag(tagAtRow(row)); }

    LrcContent m_content;
    std::string m_path;
    QUndoStack m_undo;
};
