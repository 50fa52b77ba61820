#include "lrcplayer/document/LrcContent.h"

#include "lrcplayer/document/TagTime.h"
#include "lrcplayer/document/WordText.h"

#include <algorithm>
#include <cstdint>
#include <numeric>

namespace {

// Appends the original bytes up to `to`, then `replacement`, and moves the
// cursor past the replaced span.
void Splice(std::string& out, std::string_view original, std::size_t& cursor, LrcSpan span,
            std::string_view replacement)
{
    out.append(original.substr(cursor, span.begin - cursor));
    out.append(replacement);
    cursor = span.end;
}

}  // namespace

LrcContent::LrcContent() : LrcContent(std::string()) {}

LrcContent::LrcContent(std::string bytes) : m_bytes(std::move(bytes)), m_file(ParseLrcFile(m_bytes))
{
    m_times.reserve(m_file.timeTags.size());
    for (const LrcTimeTag& tag : m_file.timeTags) m_times.push_back(tag.timeMs);
    m_order.resize(m_times.size());
    std::iota(m_order.begin(), m_order.end(), 0);
    m_rowOf.resize(m_times.size());
    SortRows();
    m_bodies.resize(m_file.lines.size());
    m_wordTags = m_file.wordTags;
    m_wordTimes.reserve(m_wordTags.size());
    for (const LrcTimeTag& tag : m_wordTags) m_wordTimes.push_back(tag.timeMs);
    m_lineWords.resize(m_file.lines.size());
    for (std::size_t w = 0; w < m_wordTags.size(); ++w) m_lineWords[m_wordTags[w].line].push_back(int(w));
    m_backwards.resize(m_times.size());
    UpdateBackwards();
    FindOffsetTag();
}

std::string LrcContent::Bytes() const
{
    std::string out;
    out.reserve(m_bytes.size() + m_bytes.size() / 8);
    std::size_t cursor = 0;
    for (std::size_t i = 0; i < m_file.lines.size(); ++i) {
        const LrcLineInfo& line = m_file.lines[i];
        for (std::uint32_t t = line.firstTag; t < line.firstTag + line.tagCount; ++t) {
            const LrcTimeTag& tag = m_file.timeTags[t];
            if (m_times[t] == tag.timeMs) continue;
            Splice(out, m_bytes, cursor, tag.span,
                   EncodeLrcText(m_file, FormatTimeTag(tag, m_times[t], SpanBytes(m_file, m_bytes, tag.span))));
        }
        if (line.idTag >= 0 && line.idTag == m_offsetTag && m_offsetValue)
            Splice(out, m_bytes, cursor, m_file.idTags[std::size_t(m_offsetTag)].value, *m_offsetValue);
        if (m_bodies[i]) {
            Splice(out, m_bytes, cursor, line.text, BodyBytes(*m_bodies[i]));
            continue;
        }
        for (std::uint32_t w = line.firstWord; w < line.firstWord + line.wordCount; ++w) {
            if (m_wordTimes[w] != m_wordTags[w].timeMs) Splice(out, m_bytes, cursor, m_wordTags[w].span, WordTagBytes(int(w)));
        }
    }
    out.append(std::string_view(m_bytes).substr(cursor));
    return out;
}

int LrcContent::RowAtTime(int ms) const
{
    const auto after = std::upper_bound(m_order.begin(), m_order.end(), ms,
                                        [this](int time, int tag) { return time < TimeOfTag(tag); });
    return int(after - m_order.begin()) - 1;
}

std::string LrcContent::LineText(int line) const
{
    std::string text;
    for (const BodyPiece& piece : Body(line)) text += DecodeLrcText(m_file, piece.bytes);
    return text;
}

int LrcContent::TimeForTag(int tag, long long ms) const
{
    return ::TimeForTag(m_file.timeTags[std::size_t(tag)], ms);
}

void LrcContent::MoveLines(const std::vector<TagTime>& times)
{
    SetWordTimes(WordMovesFor(times));
    SetTimes(times);
}

std::vector<TagTime> LrcContent::WordMovesFor(const std::vector<TagTime>& times) const
{
    std::vector<TagTime> moves;
    for (const TagTime& change : times) {
        const int line = LineOfTag(change.tag);
        if (std::uint32_t(change.tag) != m_file.lines[std::size_t(line)].firstTag) continue;
        const long long delta = (long long)change.timeMs - TimeOfTag(change.tag);
        if (delta == 0) continue;
        for (int w : m_lineWords[std::size_t(line)]) {
            const int moved = TimeForWord(w, TimeOfWord(w) + delta);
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
        if (piece.wordTag >= 0 || words.empty()) words.push_back({{}, piece.wordTag});
        words.back().text += DecodeLrcText(m_file, piece.bytes);
    }
    if (!words.empty() && words.front().wordTag < 0 && words.front().text.empty()) words.erase(words.begin());
    return words;
}

bool LrcContent::HasWordTags(int line) const
{
    const auto& stored = m_bodies[std::size_t(line)];
    if (!stored) return m_file.lines[std::size_t(line)].wordCount > 0;
    return std::any_of(stored->begin(), stored->end(), [](const BodyPiece& p) { return p.wordTag >= 0; });
}

int LrcContent::AddWordTag(int line, int timeMs)
{
    const LrcLineInfo& info = m_file.lines[std::size_t(line)];
    LrcTimeTag tag;
    if (info.tagCount > 0) tag = m_file.timeTags[info.firstTag];
    tag.span = {};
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
    m_lineWords[std::size_t(line)].push_back(wordTag);
    return wordTag;
}

LineBody LrcContent::OriginalBody(int line) const
{
    const LrcLineInfo& info = m_file.lines[std::size_t(line)];
    const std::string_view bytes = m_bytes;
    LineBody body;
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
    if (!kept.middle.empty()) body.push_back({-1, EncodeText(Utf8Of(kept.middle))});
    for (std::size_t r = kept.back; r < runs.size(); ++r) body.insert(body.end(), pieces[r].begin(), pieces[r].end());
    return UnlessOriginal(line, std::move(body));
}

std::optional<LineBody> LrcContent::BodyWithTags(int line, const std::vector<TagAt>& tags) const
{
    LineBody body;
    auto next = tags.begin();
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

void LrcContent::SetTimes(const std::vector<TagTime>& times)
{
    for (const TagTime& change : times) m_times[std::size_t(change.tag)] = TimeForTag(change.tag, change.timeMs);
    if (times.size() == 1) {
        MoveRow(times.front().tag);
    } else {
        SortRows();
    }
    UpdateBackwards();
}

std::string LrcContent::EncodeText(std::string_view utf8) const { return EncodeLrcText(m_file, utf8); }

void LrcContent::StoreOffsetValue(std::optional<std::string> encoded)
{
    m_offsetValue = std::move(encoded);
    m_offsetMs = ReadOffsetMs();
}

std::optional<int> LrcContent::ReadOffsetMs() const
{
    if (m_offsetTag < 0) return std::nullopt;
    if (m_offsetValue) return OffsetValueMs(DecodeLrcText(m_file, *m_offsetValue));
    return OffsetValueMs(SpanBytes(m_file, m_bytes, m_file.idTags[std::size_t(m_offsetTag)].value));
}

void LrcContent::FindOffsetTag()
{
    for (std::size_t i = 0; i < m_file.idTags.size(); ++i) {
        const LrcIdTag& tag = m_file.idTags[i];
        if (IdTagName(m_file, m_bytes, tag) == "offset" &&
            OffsetValueMs(SpanBytes(m_file, m_bytes, tag.value))) {
            m_offsetTag = int(i);
            m_offsetMs = ReadOffsetMs();
            return;
        }
    }
}

bool LrcContent::RowBefore(int tagA, int tagB) const
{
    const int a = TimeOfTag(tagA);
    const int b = TimeOfTag(tagB);
    return a != b ? a < b : tagA < tagB;
}

void LrcContent::SortRows()
{
    const auto before = [this](int a, int b) { return RowBefore(a, b); };
    if (!std::is_sorted(m_order.begin(), m_order.end(), before))
        std::sort(m_order.begin(), m_order.end(), before);
    for (std::size_t row = 0; row < m_order.size(); ++row) m_rowOf[std::size_t(m_order[row])] = int(row);
}

// One tag's time changed: it moves to its new row, the rows between shift by one.
void LrcContent::MoveRow(int tag)
{
    const auto before = [this](int a, int b) { return RowBefore(a, b); };
    const auto from = m_order.begin() + RowOfTag(tag);
    auto first = from;
    auto last = from + 1;
    if (first != m_order.begin() && before(tag, *(first - 1))) {
        const auto to = std::upper_bound(m_order.begin(), from, tag, before);
        std::rotate(to, from, from + 1);
        last = from + 1;
        first = to;
    } else if (from + 1 != m_order.end() && before(*(from + 1), tag)) {
        const auto to = std::lower_bound(from + 1, m_order.end(), tag, before);
        std::rotate(from, from + 1, to);
        first = from;
        last = to;
    }
    for (auto it = first; it != last; ++it) m_rowOf[std::size_t(*it)] = int(it - m_order.begin());
}

void LrcContent::UpdateBackwards()
{
    m_backwardCount = 0;
    int previous = -1;
    for (const LrcLineInfo& line : m_file.lines) {
        if (line.tagCount == 0) continue;
        const int first = int(line.firstTag);
        const bool backwards = previous >= 0 && TimeOfTag(first) < TimeOfTag(previous);
        m_backwards[std::size_t(first)] = backwards;
        m_backwardCount += backwards;
        previous = first;
    }
}
