#include "lrcplayer/analysis/Snap.h"

#include <algorithm>
#include <climits>

namespace {

// Below this a rise is no phrase start.
constexpr float kLeastStrength = 3.0f;
// A start after the tap is less likely than one before it.
constexpr float kAfterWeight = 0.7f;

float Weight(int offsetMs) { return offsetMs <= 0 ? 1.0f : kAfterWeight; }

}  // namespace

SnapBounds BoundsBetween(std::optional<int> previousMs, std::optional<int> nextMs)
{
    SnapBounds bounds;
    if (previousMs) bounds.earliestMs = int(std::min<long long>(INT_MAX, (long long)*previousMs + kSnapMinGapMs));
    if (nextMs) bounds.latestMs = int(std::max<long long>(INT_MIN, (long long)*nextMs - kSnapMinGapMs));
    return bounds;
}

std::optional<int> SnapTime(const std::vector<PhraseStart>& starts, int timeMs, SnapBounds bounds)
{
    const long long earliest = std::max<long long>((long long)timeMs + kSnapEarliestMs, bounds.earliestMs);
    const long long latest = std::min<long long>((long long)timeMs + kSnapLatestMs, bounds.latestMs);
    const auto first = std::lower_bound(starts.begin(), starts.end(), earliest,
                                        [](const PhraseStart& s, long long ms) { return s.timeMs < ms; });
    std::optional<int> best;
    float bestScore = 0.0f;
    for (auto it = first; it != starts.end() && it->timeMs <= latest; ++it) {
        if (it->strength < kLeastStrength) continue;
        const float score = it->strength * Weight(it->timeMs - timeMs);
        if (!best || score > bestScore) {
            best = it->timeMs;
            bestScore = score;
        }
    }
    return best;
}
