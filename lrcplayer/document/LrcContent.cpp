/*
 * Keeps the read bytes and their parse fixed and records edits beside them: times by tag, the time
 * order in m_order with its inverse m_rowOf, replaced bodies by line and the offset value.
 * SetTimes keeps rows and backwards marks current after each change; Bytes copies the original and
 * splices new text only over spans whose value changed.
 */
#include "lrcplayer/document/LrcContent.h"

#include "lrcplayer/document/TagTime.h"

#include <algorithm>
#include <climits>
#include <numeric>

namespace {

// Appends the original bytes up to `to`, then `replacement`, and moves the
// cursor past the replaced span.
void Splice(std::string& out, std::string_view original, std::size_t& cursor, LrcSpan span,
            std::string_view replacement)
{
    // Spans must come in increasing byte order, cursor never past span.begin, or the wrong bytes
    // are copied.
    out.append(original.substr(cursor, span.begin - cursor));
    out.append(replacement);
    cursor = span.end;
}

}  // namespace

LrcContent::LrcContent() : LrcContent(std::string()) {}

// m_file is parsed from m_bytes, declared before it; its spans point into m_bytes, which never
// changes afterwards.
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
            // An unchanged tag is not spliced; its bytes go out with the next splice or the tail.
            if (m_times[t] == tag.timeMs) continue;
            Splice(out, m_bytes, cursor, tag.span, EncodeLrcText(m_file, TagText(int(t))));
        }
        if (line.idTag >= 0 && line.idTag == m_offsetTag && m_offsetValue)
            Splice(out, m_bytes, cursor, m_file.idTags[std::size_t(m_offsetTag)].value, *m_offsetValue);
        if (m_bodies[i]) {
            // A stored body rewrites the whole text span, word tags included, so the per-word loop
            // is skipped.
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

std::string LrcContent::TagText(int tag) const
{
    const LrcTimeTag& read = m_file.timeTags[std::size_t(tag)];
    const std::string written = SpanBytes(m_file, m_bytes, read.span);
    // An unmoved tag returns its bytes exactly; a moved one is formatted in the form it was
    // written.
    return TimeOfTag(tag) == read.timeMs ? written : FormatTimeTag(read, TimeOfTag(tag), written);
}

int LrcContent::RowAtTime(int ms) const
{
    // upper_bound finds the first row later than ms: times 1000, 2000, 2000, 3000 and ms 2000 give
    // row 2; ms 500 gives -1.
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

void LrcContent::SetTimes(const std::vector<TagTime>& times)
{
    for (const TagTime& change : times) m_times[std::size_t(change.tag)] = TimeForTag(change.tag, change.timeMs);
    // One change rotates a single row; several, or none, re-sort, skipped when already sorted.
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
    // A stored value is in the file's encoding, so it is decoded before reading.
    if (m_offsetValue) return OffsetValueMs(DecodeLrcText(m_file, *m_offsetValue));
    return OffsetValueMs(SpanBytes(m_file, m_bytes, m_file.idTags[std::size_t(m_offsetTag)].value));
}

void LrcContent::FindOffsetTag()
{
    for (std::size_t i = 0; i < m_file.idTags.size(); ++i) {
        const LrcIdTag& tag = m_file.idTags[i];
        // Only an offset tag whose value reads as a number counts; without one m_offsetTag stays
        // -1 and OffsetMs is empty.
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
    // Ties go by tag index, a total order on which sort and the binary searches agree.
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
    // Only this tag is out of place: it rotates up before the first row it precedes, or down
    // before the first row not before it.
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
    // Only rows between the old and new place renumber: A 1000, B 2000, C 3000 with B set to 3500
    // become A, C, B, renumbering rows 1 and 2.
    for (auto it = first; it != last; ++it) m_rowOf[std::size_t(*it)] = int(it - m_order.begin());
}

void LrcContent::UpdateBackwards()
{
    m_backwardCount = 0;
    int previous = -1;
    for (const LrcLineInfo& line : m_file.lines) {
        if (line.tagCount == 0) continue;
        const int first = int(line.firstTag);
        // Only each timed line's first tag is compared, with the previous timed line's first tag;
        // other tags stay 0.
        const bool backwards = previous >= 0 && TimeOfTag(first) < TimeOfTag(previous);
        m_backwards[std::size_t(first)] = backwards;
        m_backwardCount += backwards;
        previous = first;
    }
}

int LrcContent::HeardMsOfTag(int tag) const
{
    // In long long, clamped to int: tag 2000 with offset 500 gives 1500, with -300 gives 2300; tag
    // 100 with offset 500 gives -400.
    const long long heard = (long long)TimeOfTag(tag) - m_offsetMs.value_or(0);
    return int(std::clamp<long long>(heard, INT_MIN, INT_MAX));
}
