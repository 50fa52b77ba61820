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
std::vector<int> HeardTimes(const LrcContent& content, int offset)
{
    std::vector<int> heard;
    for (int tag = 0; tag < content.Count(); ++tag) {
        heard.push_back(ClampToInt((long long)content.TimeOfTag(tag) - offset));
    }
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
                                 const std::vector<int>& heard, const SnapPlacements& placed, std::optional<int> lag,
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
        const std::optional<SnapChoice> choice = StillPlaced(content, placed, tag)
                                                     ? std::nullopt
                                                     : ChooseSnap(starts, heard[std::size_t(tag)], lag, bounds, expectedMs);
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

}  // namespace

std::vector<SnapProposal> ProposeSnaps(const LrcContent& content, const std::vector<PhraseStart>& starts,
                                       const SnapPlacements& placed)
{
    const std::vector<int> heard = HeardTimes(content, content.OffsetMs().value_or(0));
    const std::optional<int> lag = LearnTapLag(starts, Taps(content, heard, placed));
    std::vector<SnappedRow> rows = SnapRows(content, starts, heard, placed, lag, std::nullopt);
    if (const std::optional<int> pace = PaceOf(rows)) rows = SnapRows(content, starts, heard, placed, lag, pace);
    std::vector<SnapProposal> proposals;
    for (const SnappedRow& row : rows) {
        if (row.newMs == row.oldMs) continue;
        proposals.push_back({row.tag, content.LineOfTag(row.tag) + 1, row.oldMs, row.newMs,
                             row.choice ? row.choice->confidence : 0.0f});
    }
    std::sort(proposals.begin(), proposals.end(), [](const SnapProposal& a, const SnapProposal& b) { return a.tag < b.tag; });
    return proposals;
}
