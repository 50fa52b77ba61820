#include "tests/player/PulseHarness.h"

#include <algorithm>

namespace {

const CHeardPosition& NoiseSong()
{
    static const CHeardPosition song(CHeardPosition::DecodeMono(AudioFixture("noise.wav")));
    return song;
}

}  // namespace

void CStamps::Every(CPlayerHarness& player, const std::string& strWhen, int nEveryMs, int nCount)
{
    TakeStamps(m_stamps, [&] { return player.Position(); }, CPlayerHarness::Spin, strWhen, nEveryMs,
               nCount);
}

SErrors HeardErrors(const CMonitorRecorder& recorder, const std::vector<SStamp>& stamps)
{
    return HeardErrors(recorder, NoiseSong(), stamps);
}

void ExpectHeard(const SErrors& errors, std::size_t nStamps)
{
#if defined(__SANITIZE_THREAD__)
    // Under ThreadSanitizer every thread runs several times slower and the
    // recorder's deliveries come late: the stamps would tell its pace, not
    // the player's. The rest of each test still runs.
    (void)errors;
    (void)nStamps;
    return;
#endif
    // On a busy machine some deliveries come late and those stamps are not told;
    // a third of them still tells the player apart from one that is off.
    EXPECT_GE(errors.nCompared * 3, nStamps);
    EXPECT_GE(errors.nCompared, 3u);
    EXPECT_GE(errors.dMedian, kMedianBehindLimit);
    EXPECT_LE(errors.dMedian, CPulseServer::IsPipeWire() ? kPipeWireMedianAheadLimit : 0.0);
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
    return WaitForSound(recorder, CPlayerHarness::Spin, nTimeoutMs, 10);
}

double PlayingRate(CPlayerHarness& player, int nMs)
{
    struct SSample {
        SteadyTime when;
        double dPosition;
    };
    std::vector<SSample> samples;
    for (int nWaited = 0; nWaited <= nMs; nWaited += 25) {
        samples.push_back({std::chrono::steady_clock::now(), player.Position()});
        CPlayerHarness::Spin(25);
    }
    // The median slope over pairs at least 0.2 s apart: a moment's stall of a
    // busy machine moves few of them, and a server that reports in cycles
    // (PipeWire) moves each a cycle's length at most.
    std::vector<double> rates;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        for (std::size_t j = i + 1; j < samples.size(); ++j) {
            double dSpan = Seconds(samples[j].when - samples[i].when);
            if (dSpan < 0.2) continue;
            rates.push_back((samples[j].dPosition - samples[i].dPosition) / dSpan);
        }
    }
    std::sort(rates.begin(), rates.end());
    return rates[rates.size() / 2];
}

void PulsePlayerTest::SetUp()
{
    if (!CPulseServer::IsRunning()) GTEST_SKIP() << "needs the server of tests/pulse/with-pulse.sh";
}
