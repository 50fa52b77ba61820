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

void PulsePlayerTest::SetUp()
{
    if (!CPulseServer::IsRunning()) GTEST_SKIP() << "needs the server of tests/pulse/with-pulse.sh";
}
