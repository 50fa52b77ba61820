#include "lrcplayer/analysis/PhraseWeighing.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kSilenceDb = -90.0f;
// How far the rise may begin before the detected onset (which comes a little late)
// and after it.
constexpr int kEarliestRiseMs = 80;
constexpr int kLatestRiseMs = 40;
constexpr int kSameRiseMs = 60;
constexpr int kGapMs = 300;        // the stretch before a start
constexpr int kJustBeforeMs = 50;  // must be quiet at a phrase start
constexpr int kBodyMs = 250;       // the sound after a start
constexpr int kHoldMs = 300;       // how long a phrase holds at most, as weighed
constexpr int kLongestDipMs = 25;  // a shorter dip does not end a phrase
constexpr float kHeldAboveDb = 6.0f;  // a phrase holds this far above the stretch before
constexpr float kClearlyStronger = 1.15f;
constexpr float kRiseFraction = 0.4f;  // a rise begins where this much of it is reached

class Levels {
public:
    Levels(const std::vector<float>& envelope, int frameMs) : m_envelope(envelope), m_frameMs(frameMs) {}

    float At(long frame) const
    {
        return frame < 0 || frame >= long(m_envelope.size()) ? kSilenceDb : m_envelope[std::size_t(frame)];
    }
    long Frame(int ms) const { return long(std::floor(double(ms) / m_frameMs)); }
    int Ms(long frame) const { return int(frame * m_frameMs); }

    float Mean(int fromMs, int toMs) const
    {
        double sum = 0.0;
        long n = 0;
        for (long f = Frame(fromMs); f < Frame(toMs); ++f, ++n) sum += At(f);
        return n ? float(sum / double(n)) : kSilenceDb;
    }
    float Max(int fromMs, int toMs) const
    {
        float best = kSilenceDb;
        for (long f = Frame(fromMs); f < Frame(toMs); ++f) best = std::max(best, At(f));
        return best;
    }
    float Percentile(int fromMs, int toMs, float fraction) const
    {
        std::vector<float> values;
        for (long f = Frame(fromMs); f < Frame(toMs); ++f) values.push_back(At(f));
        if (values.empty()) return kSilenceDb;
        const auto nth = values.begin() + std::ptrdiff_t(fraction * float(values.size() - 1));
        std::nth_element(values.begin(), nth, values.end());
        return *nth;
    }
    // How long the sound from fromMs stays at level or above (dips shorter
    // than kLongestDipMs bridged), up to longestMs.
    int LoudRunMs(int fromMs, float level, int longestMs) const
    {
        const long first = Frame(fromMs);
        const long last = Frame(fromMs + longestMs);
        const long longestDip = Frame(kLongestDipMs);
        long end = first;
        for (long f = first; f < last && f - end <= longestDip; ++f) {
            if (At(f) >= level) end = f + 1;
        }
        return Ms(end - first);
    }

private:
    const std::vector<float>& m_envelope;
    int m_frameMs;
};

// The frame where the sound around onsetMs first stands above threshold:
// back through the run of loud frames it is in, or ahead to the first one.
long RiseFrame(const Levels& levels, int onsetMs, float threshold)
{
    long frame = levels.Frame(onsetMs);
    const long latest = levels.Frame(onsetMs + kLatestRiseMs);
    while (levels.At(frame) < threshold && frame < latest) ++frame;
    if (levels.At(frame) < threshold) return levels.Frame(onsetMs);
    const long earliest = levels.Frame(onsetMs - kEarliestRiseMs);
    while (frame > earliest && levels.At(frame - 1) >= threshold) --frame;
    return frame;
}

// Where the rise at an onset begins, and how clearly a phrase starts there:
// the rise of the sound after it over the stretch before it (its usual level,
// and nothing loud just before), times how much of the next moments hold it.
struct Weighed {
    int startMs;
    float rise;  // dB
    float hold;  // 0..1
};

Weighed Weigh(const Levels& levels, int onsetMs)
{
    const float before = levels.Percentile(onsetMs - kJustBeforeMs - kGapMs, onsetMs - kJustBeforeMs, 0.5f);
    const float body = levels.Mean(onsetMs, onsetMs + kBodyMs);
    const float riseLevel = before + kRiseFraction * std::max(body - before, kHeldAboveDb);
    const int startMs = levels.Ms(RiseFrame(levels, onsetMs, riseLevel));
    const float quiet = std::max(levels.Percentile(startMs - kGapMs, startMs - 10, 0.5f),
                                 levels.Max(startMs - kJustBeforeMs, startMs));
    const float rise = levels.Mean(startMs, startMs + kBodyMs) - quiet;
    const float hold = float(levels.LoudRunMs(startMs, quiet + std::min(rise / 2, kHeldAboveDb), kHoldMs)) / kHoldMs;
    return {startMs, std::max(0.0f, rise), hold};
}

// One rise may be reported twice, a few frames apart: the clearer one stays,
// the earlier one when they are about as clear.
}  // namespace

std::vector<PhraseStart> MergeNearby(const std::vector<PhraseStart>& starts)
{
    std::vector<PhraseStart> merged;
    for (const PhraseStart& start : starts) {
        if (merged.empty() || start.timeMs - merged.back().timeMs >= kSameRiseMs) {
            merged.push_back(start);
        } else if (start.strength > merged.back().strength * kClearlyStronger) {
            merged.back() = start;
        }
    }
    return merged;
}

std::vector<PhraseStart> WeighOnsets(const std::vector<float>& envelope, int frameMs,
                                     const std::vector<int>& onsetsMs)
{
    std::vector<Onset> onsets;
    for (int ms : onsetsMs) onsets.push_back({ms, 1.0f});
    return WeighSharpOnsets(envelope, frameMs, onsets);
}

std::vector<PhraseStart> WeighSharpOnsets(const std::vector<float>& envelope, int frameMs,
                                          const std::vector<Onset>& onsets)
{
    const Levels levels(envelope, frameMs);
    std::vector<PhraseStart> starts;
    starts.reserve(onsets.size());
    for (const Onset& onset : onsets) {
        const Weighed weighed = Weigh(levels, onset.timeMs);
        const float sharp = std::clamp(onset.sharpness - 1.0f, 0.0f, kSharpestCounted);
        starts.push_back({weighed.startMs, weighed.rise * weighed.hold + kSharpnessWeight * sharp});
    }
    std::sort(starts.begin(), starts.end(), [](const PhraseStart& a, const PhraseStart& b) { return a.timeMs < b.timeMs; });
    return MergeNearby(starts);
}
