#pragma once
// An LRC file being edited, without Qt: the bytes as read, the times and texts
// changed since, and the timed occurrences in time order.
//
// Every time tag is one occurrence (a chorus line with three tags gives three).
// Occurrences are named two ways: a tag is its index in file order (stable for
// the life of the content); a row is its place in time order (equal times keep
// file order), which changes when times change.
//
// Bytes() is the file as read with only the edited parts rewritten: a time tag
// whose time differs from the one read gets new digits in its own form
// (lrcplayer/document/TagTime.h), an edited line gets its new text after its
// tags, in the file's own encoding. Unedited, Bytes() equals the bytes read.
//
// The [offset:] tag: in LRC a positive offset shows the lyrics earlier, so a
// line tagged T is shown at T - offset. Baking the offset writes T - offset
// into every tag and sets the offset to 0.

#include "files/LrcParse.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct TagTime {
    int tag;
    int timeMs;
};

class LrcContent {
public:
    LrcContent();
    explicit LrcContent(std::string bytes);

    const std::string& OriginalBytes() const { return m_bytes; }
    const LrcFile& File() const { return m_file; }
    LrcEncoding Encoding() const { return m_file.encoding; }

    // The file with every edit applied.
    std::string Bytes() const;

    // Occurrences.
    int Count() const { return int(m_times.size()); }
    int TagAtRow(int row) const { return m_order[std::size_t(row)]; }
    int RowOfTag(int tag) const { return m_rowOf[std::size_t(tag)]; }
    int TimeOfTag(int tag) const { return m_times[std::size_t(tag)]; }
    int LineOfTag(int tag) const { return int(m_file.timeTags[std::size_t(tag)].line); }
    // The last row whose time has come at ms; -1 before the first.
    int RowAtTime(int ms) const;

    // A line's text after its leading tags, with its edit, as the display rule
    // takes it: UTF-16 as UTF-8, anything else as the file's bytes.
    std::string LineText(int line) const;

    // Times. A tag stores the time nearest to the one asked that it can hold
    // (never below 0, rounded to its fraction digits): TimeForTag says which.
    int TimeForTag(int tag, long long ms) const;
    void SetTimes(const std::vector<TagTime>& times);

    // Texts, kept in the file's encoding; nothing means the text as read.
    std::optional<std::string> StoredText(int line) const;
    std::string_view OriginalTextBytes(int line) const;
    std::string_view CurrentTextBytes(int line) const;
    void StoreText(int line, std::optional<std::string> encoded);
    // UTF-8 text as the file stores it; line breaks become spaces.
    std::string EncodeText(std::string_view utf8) const;

    // The [offset:] tag (the first with a number), and its value in ms.
    int OffsetIdTag() const { return m_offsetTag; }
    std::optional<int> OffsetMs() const { return m_offsetMs; }
    // The offset tag's value as stored; nothing means as read.
    std::optional<std::string> StoredOffsetValue() const { return m_offsetValue; }
    void StoreOffsetValue(std::optional<std::string> encoded);

    // A timed line goes backwards when its first tag is earlier than the first
    // tag of the timed line before it in the file (a chorus line's further tags
    // repeat it later and are not compared). Marked on that first tag.
    bool GoesBackwards(int tag) const { return m_backwards[std::size_t(tag)] != 0; }
    int BackwardCount() const { return m_backwardCount; }

private:
    void FindOffsetTag();
    std::optional<int> ReadOffsetMs() const;
    void SortRows();
    void MoveRow(int tag);
    void UpdateBackwards();
    bool RowBefore(int tagA, int tagB) const;

    std::string m_bytes;
    LrcFile m_file;
    std::vector<int> m_times;  // by tag
    std::vector<int> m_order;  // row -> tag
    std::vector<int> m_rowOf;  // tag -> row
    std::vector<std::optional<std::string>> m_texts;  // by line
    std::vector<char> m_backwards;                    // by tag
    int m_backwardCount = 0;
    int m_offsetTag = -1;
    std::optional<std::string> m_offsetValue;
    std::optional<int> m_offsetMs;  // read once per change: every frame asks for it
};
