/*
 * Measures, frame by frame, how periodic the voice's spectrum is and at what period, then scores
 * how newly a pitch begins at a given time. MeasureVoicing squares each frame's band magnitudes
 * into power and inverse-transforms them into an autocorrelation. Each lag is divided by lag 0 and
 * by the window's own autocorrelation, and the shortest clear peak is taken as the period.
 * PitchBeginning reads the resulting Voicing, weighing periodicity by energy after a time against
 * the same pitch just before it.
 */
#include "lrcplayer/analysis/VoicedPitch.h"

#include "lrcplayer/analysis/FftwPlan.h"

#include <algorithm>
#include <cmath>
#include <thread>

namespace {

constexpr double kLowestPitchHz = 80.0;
constexpr double kHighestPitchHz = 1000.0;
// The window's own autocorrelation falls towards long periods; dividing by it
// is capped, so that noise at long lags is not blown up past this.
constexpr double kLeastWindowShare = 0.5;
constexpr float kQuietFloor = 1e-12f;
// What is weighed before and after a start.
constexpr int kAfterFromMs = 16;
constexpr int kAfterToMs = 112;
constexpr int kBeforeFromMs = 160;
constexpr int kBeforeToMs = 24;
// Two periods this close (as a share) are the same pitch.
constexpr float kSamePitch = 0.06f;
// A peak this close to the highest counts as the period.
constexpr float kNearBestPeak = 0.9f;

// The Hann window's autocorrelation at each lag, as a share of lag 0.
std::vector<double> WindowAutocorrelation(int size, int longestLag)
{
    // This is the same Hann shape as the analysis window, so its autocorrelation can be divided
    // out of the measured one.
    std::vector<double> window(std::size_t(size), 0.0);
    for (int i = 0; i < size; ++i) window[std::size_t(i)] = 0.5 - 0.5 * std::cos(2 * M_PI * i / size);
    std::vector<double> shares(std::size_t(longestLag) + 1, 0.0);
    double zero = 0.0;
    for (int i = 0; i < size; ++i) zero += window[std::size_t(i)] * window[std::size_t(i)];
    for (int lag = 0; lag <= longestLag; ++lag) {
        double sum = 0.0;
        for (int i = 0; i + lag < size; ++i) sum += window[std::size_t(i)] * window[std::size_t(i + lag)];
        // With the floor at 0.5, dividing by a share can at most double a lag's value.
        shares[std::size_t(lag)] = std::max(kLeastWindowShare, sum / zero);
    }
    return shares;
}

float MeanOver(const std::vector<float>& values, long from, long to)
{
    from = std::max(0L, from);
    to = std::min(long(values.size()), to);
    if (to <= from) return 0.0f;
    double sum = 0.0;
    for (long f = from; f < to; ++f) sum += values[std::size_t(f)];
    return float(sum / double(to - from));
}

// The shortest lag whose autocorrelation peaks near the highest peak's: a
// pitch is periodic at twice its period too, and the window's correction
// makes the longer lag look as good.
std::pair<int, float> ShortestClearPeriod(const std::vector<float>& shares, int shortestLag, int longestLag)
{
    const auto first = shares.begin() + shortestLag, last = shares.begin() + longestLag + 1;
    const float best = *std::max_element(first, last);
    for (int lag = shortestLag; lag <= longestLag; ++lag) {
        const float here = shares[std::size_t(lag)];
        const bool peak = (lag == shortestLag || here >= shares[std::size_t(lag) - 1]) && here >= shares[std::size_t(lag) + 1];
        if (peak && here >= kNearBestPeak * best) return {lag, here};
    }
    // Reached when no local peak comes within 0.9 of the best, for example when shares still rise
    // at the longest lag; the highest lag value is then taken.
    return {int(std::max_element(first, last) - shares.begin()), best};
}

// The period of the most periodic frame in [from, to).
float PeriodOfClearestFrame(const Voicing& voicing, long from, long to)
{
    from = std::max(0L, from);
    to = std::min(long(voicing.periodicity.size()), to);
    if (to <= from) return 0.0f;
    const auto first = voicing.periodicity.begin();
    const auto clearest = std::max_element(first + from, first + to);
    return voicing.periodMs[std::size_t(clearest - first)];
}

}  // namespace

Voicing MeasureVoicing(const std::vector<float>& spectrum, std::size_t frames, int bins, int lowBin, int fftSize,
                       int sampleRate, int frameMs)
{
    // At 44100 Hz the lags run from floor(44.1) = 44 up to ceil(551.25) = 552 samples, unless half
    // the transform size is smaller.
    const int shortestLag = int(std::floor(sampleRate / kHighestPitchHz));
    const int longestLag = std::min(fftSize / 2, int(std::ceil(sampleRate / kLowestPitchHz)));
    const std::vector<double> windowShare = WindowAutocorrelation(fftSize, longestLag);
    Voicing voicing{frameMs, std::vector<float>(frames, 0.0f), std::vector<float>(frames, 0.0f),
                    std::vector<float>(frames, 0.0f)};
    const auto measure = [&](std::size_t first, std::size_t last) {
        InverseRealFft fft(fftSize);
        // Holds two slots past longestLag, because the peak test reads lag + 1.
        std::vector<float> lagShares(std::size_t(longestLag) + 2, 0.0f);
        for (std::size_t f = first; f < last; ++f) {
            std::fill(fft.Spectrum(), fft.Spectrum() + fft.SpectrumSize(), 0.0f);
            for (int b = 0; b < bins; ++b) {
                const float m = spectrum[f * std::size_t(bins) + std::size_t(b)];
                fft.Spectrum()[lowBin + b] = m * m;
            }
            const float* r = fft.Run();
            voicing.energy[f] = std::max(0.0f, r[0]);
            // Near-silent frames keep periodicity and period at 0, so later weighing by energy
            // ignores them.
            if (r[0] <= kQuietFloor) continue;
            for (int lag = shortestLag; lag <= longestLag + 1; ++lag) {
                lagShares[std::size_t(lag)] = float(r[lag] / r[0] / windowShare[std::size_t(std::min(lag, longestLag))]);
            }
            const auto [bestLag, best] = ShortestClearPeriod(lagShares, shortestLag, longestLag);
            // Capped at 1 because the window correction can lift a share above lag 0's.
            voicing.periodicity[f] = std::min(1.0f, best);
            // For example, lag 100 at 44100 Hz is about 2.27 ms.
            voicing.periodMs[f] = float(bestLag) * 1000.0f / float(sampleRate);
        }
    };
    // Each half writes only its own frames of voicing and has its own transform and lag buffer.
    std::thread second([&] { measure(frames / 2, frames); });
    measure(0, frames / 2);
    second.join();
    return voicing;
}

float PitchBeginning(const Voicing& voicing, int timeMs)
{
    if (voicing.frameMs <= 0 || voicing.periodicity.empty()) return 0.0f;
    const long n = long(voicing.periodicity.size());
    const long at = timeMs / voicing.frameMs;
    // With 8 ms frames, the after-window is frames at+2 to at+14 and the before-window is at-20 to
    // at-3.
    const long afterFrom = std::max(0L, at + kAfterFromMs / voicing.frameMs);
    const long afterTo = std::min(n, at + kAfterToMs / voicing.frameMs);
    const long beforeFrom = std::max(0L, at - kBeforeFromMs / voicing.frameMs);
    const long beforeTo = std::min(n, at - kBeforeToMs / voicing.frameMs);
    // A time at or past the song's end has no frames after it and scores 0.
    if (afterTo <= afterFrom) return 0.0f;
    const float periodAfter = PeriodOfClearestFrame(voicing, afterFrom, afterTo);
    double periodicAfter = 0.0, periodicBefore = 0.0;
    for (long f = afterFrom; f < afterTo; ++f) periodicAfter += double(voicing.periodicity[std::size_t(f)]) * voicing.energy[std::size_t(f)];
    for (long f = beforeFrom; f < beforeTo; ++f) {
        const float period = voicing.periodMs[std::size_t(f)];
        // Only frames before the time that sound the same pitch, within 6% of the period, count
        // against the start.
        if (std::abs(period - periodAfter) > kSamePitch * periodAfter) continue;
        periodicBefore += double(voicing.periodicity[std::size_t(f)]) * voicing.energy[std::size_t(f)];
    }
    periodicAfter /= double(afterTo - afterFrom);
    // An empty before-window leaves periodicBefore at 0, so the start counts as fully new.
    if (beforeTo > beforeFrom) periodicBefore /= double(beforeTo - beforeFrom);
    if (periodicAfter <= 0.0) return 0.0f;
    // With 0.2 before and 0.8 after, fresh is 1 − 0.25 = 0.75; this is then scaled by how periodic
    // the after-window is.
    const float fresh = float(std::clamp(1.0 - periodicBefore / periodicAfter, 0.0, 1.0));
    return fresh * MeanOver(voicing.periodicity, afterFrom, afterTo);
}
