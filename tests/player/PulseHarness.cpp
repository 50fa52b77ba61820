#include "tests/player/PulseHarness.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace {

constexpr double kLoudLevel = 1000.0;  // mean magnitude of a stretch of sound

const CHeardPosition& NoiseSong()
{
    static const CHeardPosition song(CHeardPosition::DecodeMono(AudioFixture("noise.wav")));
    return song;
}

double MeanMagnitude(const int16_t* p, std::size_t n)
{
    double dSum = 0.0;
    for (std::size_t i = 0; i < n; ++i) dSum += std::abs(int(p[i]));
    return n ? dSum / double(n) : 0.0;
}

}  // namespace

double Seconds(std::chrono::steady_clock::duration duration)
{
    return std::chrono::duration<double>(duration).count();
}

void CStamps::Take(CPlayerHarness& player, const std::string& strWhen)
{
    SteadyTime when = std::chrono::steady_clock::now();
    m_stamps.push_back({when, player.Position(), strWhen});
}

void CStamps::Every(CPlayerHarness& player, const std::string& strWhen, int nEveryMs, int nCount)
{
    for (int i = 0; i < nCount; ++i) {
        if (i > 0) CPlayerHarness::Spin(nEveryMs);
        Take(player, strWhen);
    }
}

SErrors HeardErrors(const CMonitorRecorder& recorder, const std::vector<SStamp>& stamps)
{
    constexpr double kLateDelivery = 0.010;
    std::vector<int16_t> samples = recorder.Samples();
    std::vector<double> errors;
    SErrors result;
    for (const SStamp& stamp : stamps) {
        std::optional<long> nSample = recorder.SampleAt(stamp.when);
        std::optional<double> lateness = recorder.LatenessNear(stamp.when);
        std::optional<double> heard;
        if (nSample && lateness && *lateness <= kLateDelivery) {
            heard = NoiseSong().At(samples, *nSample, stamp.dPosition);
        }
        if (!heard) {
            std::printf("%-28s stamp %8.3f  not told (deliveries up to %.0f ms late)\n",
                        stamp.strWhen.c_str(), stamp.dPosition, lateness.value_or(-1.0) * 1e3);
            continue;
        }
        double dError = stamp.dPosition - *heard;
        std::printf("%-28s stamp %8.3f  heard %8.3f  %+7.1f ms\n", stamp.strWhen.c_str(),
                    stamp.dPosition, *heard, dError * 1e3);
        errors.push_back(dError);
    }
    if (errors.empty()) return result;
    std::sort(errors.begin(), errors.end());
    result.nCompared = errors.size();
    result.dWorstBehind = errors.front();
    result.dWorstAhead = errors.back();
    result.dMedian = errors[errors.size() / 2];
    result.dNinetiethBehind = errors[errors.size() / 10];
    std::printf("%zu of %zu stamps told: median %+.1f ms, from %+.1f to %+.1f ms\n", errors.size(),
                stamps.size(), result.dMedian * 1e3, result.dWorstBehind * 1e3,
                result.dWorstAhead * 1e3);
    return result;
}

void ExpectHeard(const SErrors& errors, std::size_t nStamps)
{
    // On a busy machine some deliveries come late and those stamps are not told.
    EXPECT_GE(errors.nCompared * 2, nStamps);
    EXPECT_GE(errors.dMedian, kMedianBehindLimit);
    EXPECT_LE(errors.dMedian, 0.0);
    EXPECT_GE(errors.dNinetiethBehind, kBehindLimit);
    EXPECT_GE(errors.dWorstBehind, kWorstBehindLimit);
    EXPECT_LE(errors.dWorstAhead, kAheadLimit);
}

bool WaitFor(const std::function<bool()>& done, int nTimeoutMs)
{
    for (int nWaited = 0; !done(); nWaited += 10) {
        if (nWaited >= nTimeoutMs) return false;
        CPlayerHarness::Spin(10);
    }
    return true;
}

bool WaitForSound(const CMonitorRecorder& recorder, int nTimeoutMs)
{
    return WaitFor([&] {
        std::vector<int16_t> samples = LastSamples(recorder, 0.01);
        return samples.size() >= 441 && MeanMagnitude(samples.data(), samples.size()) > kLoudLevel;
    }, nTimeoutMs);
}

std::vector<int16_t> LastSamples(const CMonitorRecorder& recorder, double dSeconds)
{
    std::vector<int16_t> samples = recorder.Samples();
    auto nKeep = std::min(samples.size(), static_cast<std::size_t>(dSeconds * CMonitorRecorder::kRate));
    return {samples.end() - static_cast<long>(nKeep), samples.end()};
}

double Rms(const std::vector<int16_t>& samples)
{
    double dSum = 0.0;
    for (int16_t s : samples) dSum += double(s) * s;
    return samples.empty() ? 0.0 : std::sqrt(dSum / double(samples.size()));
}

// Counts the rises through zero in stretches of steady sound only: on a busy
// machine the server may run dry for a moment, and its silence is no pitch.
double ToneFrequency(const std::vector<int16_t>& samples)
{
    constexpr std::size_t kBlock = 441;
    auto loud = [&](std::size_t i) { return MeanMagnitude(&samples[i], kBlock) >= kLoudLevel; };
    int nRises = 0;
    std::size_t nCounted = 0;
    for (std::size_t i = kBlock; i + 2 * kBlock <= samples.size(); i += kBlock) {
        if (!loud(i - kBlock) || !loud(i) || !loud(i + kBlock)) continue;
        for (std::size_t j = i; j < i + kBlock; ++j) nRises += samples[j - 1] < 0 && samples[j] >= 0;
        nCounted += kBlock;
    }
    return nCounted < 20 * kBlock ? 0.0 : nRises / (double(nCounted) / CMonitorRecorder::kRate);
}

double PlayingRate(CPlayerHarness& player, int nMs)
{
    std::vector<double> rates;
    double dLast = player.Position();
    SteadyTime last = std::chrono::steady_clock::now();
    for (int nWaited = 0; nWaited < nMs; nWaited += 50) {
        CPlayerHarness::Spin(50);
        double dNow = player.Position();
        SteadyTime now = std::chrono::steady_clock::now();
        rates.push_back((dNow - dLast) / Seconds(now - last));
        dLast = dNow;
        last = now;
    }
    std::sort(rates.begin(), rates.end());
    return rates[rates.size() / 2];
}

CSinkChoice::CSinkChoice(const char* pszSink)
{
    if (const char* pszPrevious = std::getenv("LYRICSYNC_AUDIO_SINK")) m_previous = pszPrevious;
    if (pszSink) {
        setenv("LYRICSYNC_AUDIO_SINK", pszSink, 1);
    } else {
        unsetenv("LYRICSYNC_AUDIO_SINK");
    }
}

CSinkChoice::~CSinkChoice()
{
    if (m_previous) {
        setenv("LYRICSYNC_AUDIO_SINK", m_previous->c_str(), 1);
    } else {
        unsetenv("LYRICSYNC_AUDIO_SINK");
    }
}

void PulsePlayerTest::SetUp()
{
    if (!CPulseServer::IsRunning()) GTEST_SKIP() << "needs the server of tests/pulse/with-pulse.sh";
}
