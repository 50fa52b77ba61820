#pragma once
// Snap: a line's time moved to the best phrase start near it. Taps come late,
// so the search looks mostly before the time: from 400 ms before it to 150 ms
// after it, never further. A line stays after the line before it and before
// the line after it, at least kSnapMinGapMs from each, so no two lines merge.

#include "lrcplayer/analysis/PhraseStarts.h"

#include <climits>
#include <optional>
#include <vector>

constexpr int kSnapEarliestMs = -400;
constexpr int kSnapLatestMs = 150;
constexpr int kSnapMinGapMs = 50;

// Where a line may land, whatever the song says: between its neighbours.
struct SnapBounds {
    int earliestMs = INT_MIN;
    int latestMs = INT_MAX;
};

// The bounds of a line between the times of the lines around it (none for
// the first or the last line), each kept kSnapMinGapMs away.
SnapBounds BoundsBetween(std::optional<int> previousMs, std::optional<int> nextMs);

// The best phrase start for a line timed at timeMs, within bounds, or nothing
// when the window holds none worth taking (the time then stays).
std::optional<int> SnapTime(const std::vector<PhraseStart>& starts, int timeMs, SnapBounds bounds = {});

// Snap for every line of an LRC: lrcplayer/analysis/SnapProposals.h.
