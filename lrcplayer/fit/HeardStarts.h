#pragma once
// How clearly the song has a phrase begin near a moment: 1 on a clear,
// voiced start, falling to 0 at nearMs from it. The fit lays the file's lines
// on this and counts how many are heard.

#include "lrcplayer/analysis/PhraseStarts.h"

#include <vector>

class HeardStarts {
public:
    explicit HeardStarts(const std::vector<PhraseStart>& starts);

    // 0..1 at timeMs, with starts counted up to nearMs away.
    double At(double timeMs, int nearMs) const;
    // The same every stepMs from 0 to durationMs, for scanning offsets.
    std::vector<float> Sampled(int stepMs, int nearMs, long long durationMs) const;
    // The start nearest to timeMs within nearMs whose weight is at least
    // leastWeight; a negative time when there is none.
    double NearestStrong(double timeMs, int nearMs, double leastWeight) const;

private:
    std::vector<double> m_timesMs;  // in order
    std::vector<double> m_weights;  // 0..1, by start
};
