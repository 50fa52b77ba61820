#pragma once
// Snap: a line's time moved to the best phrase start near it. Taps come late,
// so the search looks mostly before the time: from 400 ms before it to 150 ms
// after it, never further.

#include "lrcplayer/analysis/PhraseStarts.h"

#include <optional>
#include <vector>

constexpr int kSnapEarliestMs = -400;
constexpr int kSnapLatestMs = 150;

// The best phrase start for a line timed at timeMs, or nothing when the
// window holds none worth taking (the time then stays).
std::optional<int> SnapTime(const std::vector<PhraseStart>& starts, int timeMs);

// Snap for every line of an LRC: lrcplayer/analysis/SnapProposals.h.
