#include "lrcplayer/analysis/Snap.h"

#include <algorithm>

namespace {

// Below this a rise is no phrase start.
constexpr float kLeastStrength = 3.0f;
// A start after the tap is less likely than one before it.
constexpr float kAfterWeight = 0.7f;

float Weight(int offsetMs) { return offsetMs <= 0 ? 1.0f : kAfterWeight; }

}  // namespace

std::optional<int> SnapTime(const std::vector<PhraseStart>& starts, int timeMs)
{
    const auto first = std::lower_bound(starts.begin(), starts.end(), timeMs + kSnapEarliestMs,
                                        [](const PhraseStart& s, int ms) { return s.timeMs < ms; });
    std::optional<int> best;
    float bestScore = 0.0f;
    for (auto it = first; it != starts.end() && it->timeMs <= timeMs + kSnapLatestMs; ++it) {
        if (it->strength < kLeastStrength) continue;
        const float score = it->strength * Weight(it->timeMs - timeMs);
        if (!best || score > bestScore) {
            best = it->timeMs;
            bestScore = score;
        }
    }
    return best;
}
