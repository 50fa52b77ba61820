// LrcContent's word tags and line bodies: how lines move with their words,
// how a text edit keeps the tags of unchanged words, and how bodies are written.

#include "lrcplayer/document/LrcContent.h"

#include "lrcplayer/document/TagTime.h"
#include "lrcplayer/document/WordText.h"

#include <algorithm>
#include <cstdint>

void LrcContent::MoveLines(const std::vector<TagTime>& times)
{
    // Word moves are measured against the tags' current times, so they must be found before
    // SetTimes changes them, or every delta would be 0.
    SetWordTimes(WordMovesFor(times));
    SetTimes(times);
}

std::vector<TagTime> LrcContent::WordMovesFor(const std::vector<TagTime>& times) const
{
    std::vector<TagTime> moves;
    for (const TagTime& change : times) {
        const int line = LineOfTag(change.tag);
        // Only a line's first time tag carries its words; further tags of a chorus line move
        // alone.
        if (std::uint32_t(change.tag) != m_file.lines[std::size_t(line)].firstTag) continue;
        // A time below 0 is kept raw so words move by the whole move asked; otherwise the time the
        // tag can hold is used. Tag 1000 asked -500 gives delta -1500.
        const long long target = change.timeMs < 0 ? change.timeMs : TimeForTag(change.tag, change.timeMs);
        const long long delta = target - TimeOfTag(change.tag);
        if (delta == 0) continue;
        for (int w : m_lineWords[std::size_t(line)]) {
            const int moved = TimeForWord(w, TimeOfWord(w) + delta);
            // A word whose reachable time doesn't change, such as one at 0 moved earlier, is left
            // out.
            if (moved != TimeOfWord(w)) moves.push_back({w, moved});
        }
    }
    return moves;
}

int LrcContent::TimeForWord(int wordTag, long long ms) const { return ::TimeForTag(WordTag(wordTag), ms); }

void LrcContent::SetWordTimes(const std::vector<TagTime>& times)
{
    for (const TagTime& change : times) m_wordTimes[std::size_t(change.tag)] = TimeForWord(change.tag, change.timeMs);
}

std::vector<LineWord> LrcContent::Words(int line) const
{
    std::vector<LineWord> words;
    for (const BodyPiece& piece : Body(line)) {
        // Each word tag opens a word; text before the first tag forms a word with tag -1.
        if (piece.wordTag >= 0 || words.empty()) words.push_back({{}, piece.wordTag});
        words.back().text += DecodeLrcText(m_file, piece.bytes);
    }
    // An untagged first word whose text is empty is dropped.
    if (!words.empty() && words.front().wordTag < 0 && words.front().text.empty()) words.erase(words.begin());
    return words;
}

bool LrcContent::HasWordTags(int line) const
{
    const auto& stored = m_bodies[std::size_t(line)];
    // An unedited line answers from the parse's count without building its body.
    if (!stored) return m_file.lines[std::size_t(line)].wordCount > 0;
    return std::any_of(stored->begin(), stored->end(), [](const BodyPiece& p) { return p.wordTag >= 0; });
}

int LrcContent::AddWordTag(int line, int timeMs)
{
    const LrcLineInfo& info = m_file.lines[std::size_t(line)];
    LrcTimeTag tag;
    // The new tag copies the form of the line's first time tag; a line without time tags starts
    // from a default tag.
    if (info.tagCount > 0) tag = m_file.timeTags[info.firstTag];
    // An empty span makes WordTagBytes format this tag rather than copy bytes.
    tag.span = {};
    tag.open = info.wordCount > 0 ? m_file.wordTags[info.firstWord].open : '<';
    tag.line = std::uint32_t(line);
    tag.minuteDigits = std::max<std::uint32_t>(tag.minuteDigits, 2);
    tag.secondDigits = std::max<std::uint32_t>(tag.secondDigits, 2);
    if (tag.fractionDigits == 0) {
        tag.fractionDigits = 2;
        tag.fractionMark = '.';
    }
    m_wordTags.push_back(tag);
    const int wordTag = int(m_wordTags.size()) - 1;
    m_wordTimes.push_back(TimeForWord(wordTag, timeMs));
    // The tag is only listed for the line; it is written once a stored body holds it, as through
    // BodyWithTags and StoreBody.
    m_lineWords[std::size_t(line)].push_back(wordTag);
    return wordTag;
}

LineBody LrcContent::OriginalBody(int line) const
{
    const LrcLineInfo& info = m_file.lines[std::size_t(line)];
    const std::string_view bytes = m_bytes;
    LineBody body;
    // The text span is cut at each read word tag, skipping empty text between tags: "a<00:01.00>b"
    // gives "a", tag, "b".
    std::size_t cursor = info.text.begin;
    const auto addText = [&](std::size_t end) {
        if (end > cursor) body.push_back({-1, std::string(bytes.substr(cursor, end - cursor))});
    };
    for (std::uint32_t w = info.firstWord; w < info.firstWord + info.wordCount; ++w) {
        addText(m_file.wordTags[w].span.begin);
        body.push_back({int(w), {}});
        cursor = m_file.wordTags[w].span.end;
    }
    addText(info.text.end);
    return body;
}

LineBody LrcContent::Body(int line) const
{
    const auto& stored = m_bodies[std::size_t(line)];
    return stored ? *stored : OriginalBody(line);
}

void LrcContent::StoreBody(int line, std::optional<LineBody> body) { m_bodies[std::size_t(line)] = std::move(body); }

std::optional<LineBody> LrcContent::BodyForText(int line, std::string_view utf8) const
{
    std::string oneLine(utf8);
    std::replace_if(oneLine.begin(), oneLine.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    // The body as runs, each a word tag (or none) and the text after it.
    std::vector<LineBody> pieces;
    // runs holds each run's code points for comparing; pieces holds its original pieces, so runs
    // kept whole are copied byte for byte.
    std::vector<TaggedRun> runs;
    for (const BodyPiece& piece : Body(line)) {
        if (piece.wordTag >= 0 || runs.empty()) {
            runs.push_back({piece.wordTag, {}});
            pieces.emplace_back();
        }
        runs.back().text += CodePointsOf(DecodeLrcText(m_file, piece.bytes));
        pieces.back().push_back(piece);
    }
    const KeptRuns kept = KeepUnchangedWords(runs, CodePointsOf(oneLine));
    LineBody body;
    for (std::size_t r = 0; r < kept.front; ++r) body.insert(body.end(), pieces[r].begin(), pieces[r].end());
    // The runs between the kept front and back become one text piece without tags.
    if (!kept.middle.empty()) body.push_back({-1, EncodeText(Utf8Of(kept.middle))});
    for (std::size_t r = kept.back; r < runs.size(); ++r) body.insert(body.end(), pieces[r].begin(), pieces[r].end());
    // Retyping the same text gives nothing, leaving the line unedited and Bytes unchanged.
    return UnlessOriginal(line, std::move(body));
}

std::optional<LineBody> LrcContent::BodyWithTags(int line, const std::vector<TagAt>& tags) const
{
    LineBody body;
    auto next = tags.begin();
    // cursor counts code points of text passed, the unit the positions are given in.
    std::size_t cursor = 0;
    const auto putTagsUpTo = [&](std::size_t position) {
        for (; next != tags.end() && next->position <= position; ++next) body.push_back({next->wordTag, {}});
    };
    for (const BodyPiece& piece : Body(line)) {
        if (piece.wordTag >= 0) {
            putTagsUpTo(cursor);
            body.push_back(piece);
            continue;
        }
        const std::u32string text = CodePointsOf(DecodeLrcText(m_file, piece.bytes));
        const std::size_t end = cursor + text.size();
        if (next == tags.end() || next->position >= end) {
            body.push_back(piece);
            cursor = end;
            continue;
        }
        std::size_t from = cursor;
        // A position already passed goes at the current point; "abc" with tags at 0 and 2 becomes
        // tag, "ab", tag, "c".
        while (next != tags.end() && next->position < end) {
            const std::size_t at = std::max(next->position, from);
            if (at > from) body.push_back({-1, EncodeText(Utf8Of(text.substr(from - cursor, at - from)))});
            body.push_back({next->wordTag, {}});
            from = at;
            ++next;
        }
        body.push_back({-1, EncodeText(Utf8Of(text.substr(from - cursor)))});
        cursor = end;
    }
    // Tags at or past the end of the text go last.
    putTagsUpTo(SIZE_MAX);
    return UnlessOriginal(line, std::move(body));
}

std::optional<LineBody> LrcContent::UnlessOriginal(int line, LineBody body) const
{
    if (body == OriginalBody(line)) return std::nullopt;
    return body;
}

std::string LrcContent::WordTagBytes(int wordTag) const
{
    const LrcTimeTag& tag = WordTag(wordTag);
    const int time = TimeOfWord(wordTag);
    // An unmoved read tag copies its raw bytes, already in the file's encoding; moved or added
    // tags are formatted in the original's form, then encoded.
    if (tag.span.Size() > 0 && time == tag.timeMs) return m_bytes.substr(tag.span.begin, tag.span.Size());
    const std::string written = tag.span.Size() > 0 ? SpanBytes(m_file, m_bytes, tag.span) : std::string();
    return EncodeLrcText(m_file, FormatWordTag(tag, time, written));
}

std::string LrcContent::BodyBytes(const LineBody& body) const
{
    std::string out;
    for (const BodyPiece& piece : body) out += piece.wordTag >= 0 ? WordTagBytes(piece.wordTag) : piece.bytes;
    return out;
}
