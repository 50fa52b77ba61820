#include "lrcplayer/fit/HeardStarts.h"

#include <algorithm>
#include <cmath>

namespace {

// A start weighs nothing up to this share of the song's starts below it, and
// 1 from the second share on: a line begins at one of the clearest starts (a
// song has some six starts a second, and a line begins at one of them every
// few seconds).
constexpr double kWeightlessQuantile = 0.75;
constexpr double kFullStrengthQuantile = 0.97;
// A start without a voiced pitch weighs this much of one with.
constexpr double kUnvoicedWeight = 0.35;

double Quantile(std::vector<double> values, double q)
{
    if (values.empty()) return 1.0;
    const auto at = values.begin() + std::ptrdiff_t(q * double(values.size() - 1));
    std::nth_element(values.begin(), at, values.end());
    return *at;
}

}  // namespace

HeardStarts::HeardStarts(const std::vector<PhraseStart>& starts)
{
    std::vector<double> strengths;
    for (const PhraseStart& s : starts) strengths.push_back(std::max(0.0, double(s.strength)));
    const double weightless = Quantile(strengths, kWeightlessQuantile);
    const double full = std::max(weightless + 1e-6, Quantile(strengths, kFullStrengthQuantile));
    std::vector<PhraseStart> sorted = starts;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const PhraseStart& a, const PhraseStart& b) { return a.timeMs < b.timeMs; });
    for (const PhraseStart& s : sorted) {
        const double voiced = kUnvoicedWeight + (1.0 - kUnvoicedWeight) * std::clamp(double(s.voiced), 0.0, 1.0);
        m_timesMs.push_back(s.timeMs);
        const double strength = std::clamp((double(s.strength) - weightless) / (full - weightless), 0.0, 1.0);
        m_weights.push_back(strength * voiced);
    }
}

double HeardStarts::At(double timeMs, int nearMs) const
{
    const auto first = std::lower_bound(m_timesMs.begin(), m_timesMs.end(), timeMs - nearMs);
    double best = 0;
    for (auto it = first; it != m_timesMs.end() && *it <= timeMs + nearMs; ++it) {
        const double closeness = 1.0 - std::abs(*it - timeMs) / nearMs;
        best = std::max(best, closeness * m_weights[std::size_t(it - m_timesMs.begin())]);
    }
    return best;
}

std::vector<float> HeardStarts::Sampled(int stepMs, int nearMs, long long durationMs) const
{
    std::vector<float> curve(std::size_t(durationMs / stepMs + 1), 0.0f);
    for (std::size_t i = 0; i < m_timesMs.size(); ++i) {
        const long from = std::max(0L, long(std::ceil((m_timesMs[i] - nearMs) / stepMs)));
        const long to = std::min(long(curve.size()) - 1, long((m_timesMs[i] + nearMs) / stepMs));
        for (long k = from; k <= to; ++k) {
            const double closeness = 1.0 - std::abs(double(k) * stepMs - m_timesMs[i]) / nearMs;
            curve[std::size_t(k)] = std::max(curve[std::size_t(k)], float(closeness * m_weights[i]));
        }
    }
    return curve;
}

double HeardStarts::NearestStrong(double timeMs, int nearMs, double leastWeight) const
{
    const auto first = std::lower_bound(m_timesMs.begin(), m_timesMs.end(), timeMs - nearMs);
    double nearest = -1, distance = nearMs + 1.0;
    for (auto it = first; it != m_timesMs.end() && *it <= timeMs + nearMs; ++it) {
        if (m_weights[std::size_t(it - m_timesMs.begin())] < leastWeight) continue;
        if (std::abs(*it - timeMs) < distance) {
            distance = std::abs(*it - timeMs);
            nearest = *it;
        }
    }
    return nearest;
}
