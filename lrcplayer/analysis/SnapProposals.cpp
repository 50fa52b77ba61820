#include "lrcplayer/analysis/SnapProposals.h"

#include "lrcplayer/analysis/Snap.h"
#include "lrcplayer/analysis/Syllables.h"

#include <algorithm>
#include <climits>

namespace {

// The least a sung syllable takes: a line of n syllables leaves the next line
// at least n times this after it.
constexpr int kShortestSyllableMs = 100;

int ClampToInt(long long ms) { return int(std::clamp<long long>(ms, INT_MIN, INT_MAX)); }

// Where each occurrence meets the song: its time less the offset.
std::vector<int> HeardTimes(const LrcContent& content)
{
    std::vector<int> heard;
    for (int tag = 0; tag < content.Count(); ++tag) heard.push_back(content.HeardMsOfTag(tag));
    return heard;
}

bool StillPlaced(const LrcContent& content, const SnapPlacements& placed, int tag)
{
    const auto it = placed.find(tag);
    return it != placed.end() && content.TimeOfTag(tag) == it->second;
}

// The heard times of the lines that are still taps.
std::vector<int> Taps(const LrcContent& content, const std::vector<int>& heard, const SnapPlacements& placed)
{
    std::vector<int> taps;
    for (int tag = 0; tag < content.Count(); ++tag) {
        if (!StillPlaced(content, placed, tag)) taps.push_back(heard[std::size_t(tag)]);
    }
    return taps;
}

struct SnappedRow {
    int tag;
    int oldMs;
    int newMs;
    std::optional<SnapChoice> choice;
    int syllables;  // of its text
};

// Every row snapped in time order, each line kept after the one before; at
// paceMs a syllable, each line is expected where the line before ends.
std::vector<SnappedRow> SnapRows(const LrcContent& content, const std::vector<PhraseStart>& starts,
                                 const std::vector<int>& heard, const SnapPlacements& placed, int lag,
                                 std::optional<int> paceMs)
{
    const int offset = content.OffsetMs().value_or(0);
    std::vector<SnappedRow> rows;
    std::optional<int> previousMs;  // the line before in time, as snapped
    int previousSyllables = 0;
    for (int row = 0; row < content.Count(); ++row) {
        const int tag = content.TagAtRow(row);
        const int oldMs = content.TimeOfTag(tag);
        const int previousSung = previousSyllables * kShortestSyllableMs;
        const long long earliest = previousMs ? (long long)*previousMs + std::max(kSnapMinGapMs, previousSung) : 0;
        SnapBounds bounds;
        bounds.earliestMs = ClampToInt(earliest - offset);
        if (row + 1 < content.Count()) bounds.latestMs = ClampToInt((long long)heard[std::size_t(content.TagAtRow(row + 1))] - kSnapMinGapMs);
        std::optional<int> expectedMs;
        if (previousMs && paceMs) expectedMs = ClampToInt((long long)*previousMs - offset + (long long)previousSyllables * *paceMs);
        std::optional<SnapChoice> choice;
        if (!StillPlaced(content, placed, tag)) {
            choice = SnapAtLag(starts, heard[std::size_t(tag)], lag, bounds, expectedMs);
        }
        long long wantedMs = choice ? (long long)choice->timeMs + offset : oldMs;
        if (previousMs) wantedMs = std::max<long long>(wantedMs, (long long)*previousMs + kSnapMinGapMs);
        const int newMs = content.TimeForTag(tag, wantedMs);
        previousMs = newMs;
        previousSyllables = CountSyllables(content.LineText(content.LineOfTag(tag)));
        rows.push_back({tag, oldMs, newMs, choice, previousSyllables});
    }
    return rows;
}

// The song's pace, from the lines a first snap placed on starts it heard.
std::optional<int> PaceOf(const std::vector<SnappedRow>& rows)
{
    std::vector<PlacedLine> lines;
    for (const SnappedRow& row : rows) {
        const bool heard = row.choice && row.choice->heard;
        lines.push_back({row.newMs, heard ? std::optional<float>(row.choice->confidence) : std::nullopt, row.syllables});
    }
    return PaceOfSong(lines);
}

// Every line of the file snapped: the lag learned from the lines that are
// still taps, then the pace from a first pass.
std::vector<SnappedRow> SnapAll(const LrcContent& content, const std::vector<PhraseStart>& starts,
                                const SnapPlacements& placed)
{
    const std::vector<int> heard = HeardTimes(content);
    const int lag = FileTapLag(starts, Taps(content, heard, placed));
    std::vector<SnappedRow> rows = SnapRows(content, starts, heard, placed, lag, std::nullopt);
    if (const std::optional<int> pace = PaceOf(rows)) rows = SnapRows(content, starts, heard, placed, lag, pace);
    return rows;
}

}  // namespace

std::optional<SnapProposal> ProposeSnapOf(const LrcContent& content, const std::vector<PhraseStart>& starts,
                                          const SnapPlacements& placed, int tag)
{
    SnapPlacements others = placed;
    others.erase(tag);
    for (const SnappedRow& row : SnapAll(content, starts, others)) {
        if (row.tag != tag) continue;
        const int at = content.RowOfTag(tag);
        std::optional<int> previousMs, nextMs;
        if (at > 0) previousMs = content.TimeOfTag(content.TagAtRow(at - 1));
        if (at + 1 < content.Count()) nextMs = content.TimeOfTag(content.TagAtRow(at + 1));
        const SnapBounds bounds = BoundsBetween(previousMs, nextMs);
        const int newMs = content.TimeForTag(tag, std::clamp(row.newMs, std::min(bounds.earliestMs, row.oldMs),
                                                              std::max(bounds.latestMs, row.oldMs)));
        if (newMs == row.oldMs) return std::nullopt;
        return SnapProposal{tag, content.LineOfTag(tag) + 1, row.oldMs, newMs, row.choice ? row.choice->confidence : 0.0f};
    }
    return std::nullopt;
}

std::vector<SnapProposal> ProposeSnaps(const LrcContent& content, const std::vector<PhraseStart>& starts,
                                       const SnapPlacements& placed)
{
    const std::vector<SnappedRow> rows = SnapAll(content, starts, placed);
    std::vector<SnapProposal> proposals;
    for (const SnappedRow& row : rows) {
        if (row.newMs == row.oldMs) continue;
        proposals.push_back({row.tag, content.LineOfTag(row.tag) + 1, row.oldMs, row.newMs,
                             row.choice ? row.choice->confidence : 0.0f});
    }
    std::sort(proposals.begin(), proposals.end(), [](const SnapProposal& a, const SnapProposal& b) { return a.tag < b.tag; });
    return proposals;
}
