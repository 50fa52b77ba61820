/*
 * Compares position stamps with what a monitor recording shows was heard, and measures recordings.
 * TakeStamps records each click time, the position read and when the read returned. HeardErrors
 * shifts each click back by the monitor lead and finds the recording sample there. It drops stamps
 * whose nearby deliveries came late or whose read was slow, asks the song what position that
 * sample holds, and summarises the differences. EndsInSound, SoundLevel and ToneFrequency share
 * one loudness threshold on the mean absolute sample to decide what counts as sound.
 */
#include "tests/pulse/StampCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

namespace {

// Compared with MeanMagnitude's result, in sample units.
constexpr double kLoudLevel = 1000.0;  // mean magnitude of a stretch of sound

double MeanMagnitude(const int16_t* p, std::size_t n)
{
    double dSum = 0.0;
    // Taking abs of an int lets -32768 give 32768.
    for (std::size_t i = 0; i < n; ++i) dSum += std::abs(int(p[i]));
    // An empty range gives 0 instead of dividing by zero.
    return n ? dSum / double(n) : 0.0;
}

}  // namespace

double Seconds(std::chrono::steady_clock::duration duration)
{
    return std::chrono::duration<double>(duration).count();
}

void TakeStamps(std::vector<SStamp>& stamps, const std::function<double()>& position,
                const EventRunner& runEvents, const std::string& strWhen, int nEveryMs,
                int nCount)
{
    for (int i = 0; i < nCount; ++i) {
        // Events run only between stamps, so nCount stamps span (nCount - 1) * nEveryMs and the
        // first is taken at once.
        if (i > 0) runEvents(nEveryMs);
        // The clock is read before the position and again after it, so readBy - when is how long
        // the read took.
        SteadyTime when = std::chrono::steady_clock::now();
        double dPosition = position();
        stamps.push_back({when, dPosition, strWhen, std::chrono::steady_clock::now()});
    }
}

SErrors HeardErrors(const CMonitorRecorder& recorder, const CHeardPosition& song,
                    const std::vector<SStamp>& stamps, bool bQuiet, double dMonitorLead)
{
    // The lead, given in seconds, becomes clock ticks so it can be subtracted from each click.
    auto lead = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(dMonitorLead));
    constexpr double kLateDelivery = 0.010;
    constexpr double kSlowRead = 0.005;  // a stamp read over longer has no one moment
    std::vector<int16_t> samples = recorder.Samples();
    std::vector<double> errors;
    SErrors result;
    for (const SStamp& stamp : stamps) {
        std::optional<long> nSample = recorder.SampleAt(stamp.when - lead);
        std::optional<double> lateness = recorder.LatenessNear(stamp.when - lead);
        std::optional<double> heard;
        // E.g. a read that took 7 ms exceeds kSlowRead's 5 ms, so that stamp is left out.
        bool bReadAtOnce = Seconds(stamp.readBy - stamp.when) <= kSlowRead;
        // All four conditions must hold; if any fails, heard stays empty and the stamp is reported
        // as not told.
        if (nSample && lateness && *lateness <= kLateDelivery && bReadAtOnce) {
            heard = song.At(samples, *nSample, stamp.dPosition);
        }
        if (!heard) {
            if (bQuiet) continue;
            // With no lateness known, value_or prints -1000 ms.
            std::printf("%-28s stamp %8.3f  not told (deliveries up to %.0f ms late, read in %.0f ms)\n",
                        stamp.strWhen.c_str(), stamp.dPosition, lateness.value_or(-1.0) * 1e3,
                        Seconds(stamp.readBy - stamp.when) * 1e3);
            continue;
        }
        // Positive means the stamp ran ahead of what was heard; negative means it was behind.
        double dError = stamp.dPosition - *heard;
        if (!bQuiet) {
            std::printf("%-28s stamp %8.3f  heard %8.3f  %+7.1f ms\n", stamp.strWhen.c_str(),
                        stamp.dPosition, *heard, dError * 1e3);
        }
        errors.push_back(dError);
    }
    // With nothing compared, the result keeps its defaults: nCompared 0, and dWorstAhead -1 below
    // dWorstBehind 0.
    if (errors.empty()) return result;
    // After sorting ascending, front is the furthest behind and back the furthest ahead.
    std::sort(errors.begin(), errors.end());
    result.nCompared = errors.size();
    result.dWorstBehind = errors.front();
    result.dWorstAhead = errors.back();
    // For even counts this takes the upper middle: 4 errors give index 2.
    result.dMedian = errors[errors.size() / 2];
    // Index ceil(n / 10), capped at the last: 25 errors give index 3, 5 give 1, 1 gives 0.
    result.dNinetiethBehind = errors[std::min(errors.size() - 1, (errors.size() + 9) / 10)];
    if (bQuiet) return result;
    std::printf("%zu of %zu stamps told: median %+.1f ms, from %+.1f to %+.1f ms\n", errors.size(),
                stamps.size(), result.dMedian * 1e3, result.dWorstBehind * 1e3,
                result.dWorstAhead * 1e3);
    return result;
}

bool EndsInSound(const CMonitorRecorder& recorder)
{
    std::vector<int16_t> samples = LastSamples(recorder, 0.01);
    // A recording shorter than 441 samples never ends in sound.
    return samples.size() >= 441 && MeanMagnitude(samples.data(), samples.size()) > kLoudLevel;
}

bool WaitForSound(const CMonitorRecorder& recorder, const EventRunner& runEvents, int nTimeoutMs,
                  int nStepMs)
{
    // Sound is checked before any wait. With timeout 100 and step 30, events run at 0, 30, 60 and
    // 90, and the check at 120 returns false.
    for (int nWaited = 0; !EndsInSound(recorder); nWaited += nStepMs) {
        if (nWaited >= nTimeoutMs) return false;
        runEvents(nStepMs);
    }
    return true;
}

std::vector<int16_t> LastSamples(const CMonitorRecorder& recorder, double dSeconds)
{
    std::vector<int16_t> samples = recorder.Samples();
    // Truncates; asking for more than was recorded keeps the whole recording.
    auto nWanted = static_cast<std::size_t>(dSeconds * CMonitorRecorder::kRate);
    std::size_t nKeep = std::min(samples.size(), nWanted);
    // nKeep never exceeds the size, so the start iterator stays in range.
    return {samples.end() - static_cast<long>(nKeep), samples.end()};
}

double Rms(const std::vector<int16_t>& samples)
{
    double dSum = 0.0;
    // Squares are summed in double so large samples cannot overflow.
    for (int16_t s : samples) dSum += double(s) * s;
    return samples.empty() ? 0.0 : std::sqrt(dSum / double(samples.size()));
}

double SoundLevel(const std::vector<int16_t>& samples)
{
    constexpr std::size_t kBlock = 441;
    std::vector<int16_t> sound;
    // Only whole 441-sample blocks are looked at, so a short tail is left out; if every block is
    // quiet, Rms of the empty vector gives 0.
    for (std::size_t i = 0; i + kBlock <= samples.size(); i += kBlock) {
        if (MeanMagnitude(&samples[i], kBlock) >= kLoudLevel) {
            auto first = samples.begin() + long(i);
            sound.insert(sound.end(), first, first + long(kBlock));
        }
    }
    return Rms(sound);
}

// The tone's frequency in each 50 ms stretch of steady sound, from the first
// to the last rise through zero (placed between samples), and the median of
// those: on a busy machine the server may run dry for a moment, and a stretch
// with such a gap, or with a splice of the slowed-down song, is no pitch.
double ToneFrequency(const std::vector<int16_t>& samples)
{
    // kRate / 20 samples make one 50 ms stretch.
    constexpr std::size_t kStretch = CMonitorRecorder::kRate / 20;
    auto loud = [&](std::size_t i) { return MeanMagnitude(&samples[i], kStretch) >= kLoudLevel; };
    std::vector<double> frequencies;
    // Starts one stretch in and stops one stretch early so both neighbours exist; since i is at
    // least kStretch, samples[j - 1] is always valid.
    for (std::size_t i = kStretch; i + 2 * kStretch <= samples.size(); i += kStretch) {
        // A stretch counts only when it and both neighbours are loud, so stretches next to a gap
        // are skipped.
        if (!loud(i - kStretch) || !loud(i) || !loud(i + kStretch)) continue;
        double dFirst = -1.0, dLast = -1.0;
        int nRises = 0;
        for (std::size_t j = i; j < i + kStretch; ++j) {
            // Only upward crossings count: the previous sample negative and this one zero or more.
            if (samples[j - 1] >= 0 || samples[j] < 0) continue;
            // Linear interpolation of the crossing: -100 at sample 10 and 300 at 11 give 10 +
            // (-100) / (-400) = 10.25.
            double dAt = double(j - 1) + double(samples[j - 1]) / (double(samples[j - 1]) - samples[j]);
            if (nRises++ == 0) dFirst = dAt;
            dLast = dAt;
        }
        // nRises - 1 whole periods lie between the first and last rise; e.g. 5 rises 400 samples
        // apart give 4 * kRate / 400 Hz.
        if (nRises >= 2) frequencies.push_back((nRises - 1) * double(CMonitorRecorder::kRate) / (dLast - dFirst));
    }
    // Fewer than 10 usable stretches mean no pitch, reported as 0.
    if (frequencies.size() < 10) return 0.0;
    auto middle = frequencies.begin() + long(frequencies.size() / 2);
    // nth_element puts the median at middle without a full sort; for even counts it is the upper
    // middle.
    std::nth_element(frequencies.begin(), middle, frequencies.end());
    return *middle;
}

