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
// Word tags (<mm:ss.xx> inside a timed line's text, or [mm:ss.xx] after some
// of it; see LrcParse.h) are numbered like time
// tags, in their own table: the ones read in file order, then any added by an
// edit. A line's text is its body: runs of text and word tags. A line moves
// with its words: MoveLines moves the word tags of every line whose first time
// tag moves by that same amount; a line that stops at 0 still moves its words
// by the whole move asked, each stopping at 0.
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
    bool operator==(const TagTime& other) const { return tag == other.tag && timeMs == other.timeMs; }
};

// A run of a line's body: text in the file's encoding, or a word tag.
struct BodyPiece {
    int wordTag = -1;   // -1 for text
    std::string bytes;  // the text; empty for a word tag
    bool operator==(const BodyPiece& other) const { return wordTag == other.wordTag && bytes == other.bytes; }
};
using LineBody = std::vector<BodyPiece>;

// A word tag to put in before the character at position (in code points).
struct TagAt {
    int wordTag;
    std::size_t position;
};

// A word of a timed line: the text from one word tag up to the next.
struct LineWord {
    std::string text;  // UTF-8, without tags
    int wordTag = -1;  // the tag that starts it; -1 for text before the first tag
    // A tag with nothing but spaces after it ends the word before it.
    bool IsEnd() const { return wordTag >= 0 && text.find_first_not_of(" \t") == std::string::npos; }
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
    // The tag as Bytes() writes it, in ASCII: "[00:08.2234]".
    std::string TagText(int tag) const;

    // A line's text after its leading tags, with its edit, in UTF-8, without
    // its word tags.
    std::string LineText(int line) const;

    // Times. A tag stores the time nearest to the one asked that it can hold
    // (never below 0, rounded to its fraction digits): TimeForTag says which.
    int TimeForTag(int tag, long long ms) const;
    // Sets the tags' times alone (each the nearest it can hold); MoveLines
    // moves the lines' words with them.
    void SetTimes(const std::vector<TagTime>& times);
    void MoveLines(const std::vector<TagTime>& times);
    // The word tags that move when tags are asked to take these times: those
    // of each line whose first time tag moves, by the same amount, or by the
    // whole move to a time below 0 that the tag stops at 0 from.
    std::vector<TagTime> WordMovesFor(const std::vector<TagTime>& times) const;

    // Word tags.
    int WordTagCount() const { return int(m_wordTimes.size()); }
    int TimeOfWord(int wordTag) const { return m_wordTimes[std::size_t(wordTag)]; }
    const LrcTimeTag& WordTag(int wordTag) const { return m_wordTags[std::size_t(wordTag)]; }
    int TimeForWord(int wordTag, long long ms) const;
    void SetWordTimes(const std::vector<TagTime>& times);
    // The line's words as its body has them now, and whether it has a word tag.
    std::vector<LineWord> Words(int line) const;
    bool HasWordTags(int line) const;
    // A new word tag of the line, written like the line's first time tag, in
    // the brackets of the word tags it was read with ("<>" without any).
    int AddWordTag(int line, int timeMs);

    // Bodies: nothing means the body as read.
    const std::optional<LineBody>& StoredBody(int line) const { return m_bodies[std::size_t(line)]; }
    LineBody Body(int line) const;
    void StoreBody(int line, std::optional<LineBody> body);
    // The body for a new UTF-8 text (line breaks become spaces): the tags of
    // the words left unchanged are kept. Nothing when it is the body as read.
    std::optional<LineBody> BodyForText(int line, std::string_view utf8) const;
    // The body with a word tag put in before the text at each position of
    // LineText (in code points; its length for the end), in order of position.
    // Text not split keeps its bytes. Nothing when it is the body as read.
    std::optional<LineBody> BodyWithTags(int line, const std::vector<TagAt>& tags) const;
    // UTF-8 text as the file stores it.
    std::string EncodeText(std::string_view utf8) const;

    // The [offset:] tag (the first with a number), and its value in ms.
    int OffsetIdTag() const { return m_offsetTag; }
    std::optional<int> OffsetMs() const { return m_offsetMs; }
    // Where a tag meets the song: its time less the offset.
    int HeardMsOfTag(int tag) const;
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
    LineBody OriginalBody(int line) const;
    std::optional<LineBody> UnlessOriginal(int line, LineBody body) const;
    std::string WordTagBytes(int wordTag) const;
    std::string BodyBytes(const LineBody& body) const;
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
    std::vector<std::optional<LineBody>> m_bodies;  // by line
    std::vector<LrcTimeTag> m_wordTags;             // read, then added
    std::vector<int> m_wordTimes;                   // by word tag
    std::vector<std::vector<int>> m_lineWords;      // line -> its word tags
    std::vector<char> m_backwards;                    // by tag
    int m_backwardCount = 0;
    int m_offsetTag = -1;
    std::optional<std::string> m_offsetValue;
    std::optional<int> m_offsetMs;  // read once per change: every frame asks for it
};
