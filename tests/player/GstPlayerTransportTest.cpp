// Play, pause, stop, seek and rate, checked against the position being heard.

#include "components/player/GstPlayerControl.h"
#include "tests/player/LateSink.h"
#include "tests/player/PlayerHarness.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

TEST_F(PlayerTest, AutoStartPlaysOnceOpen)
{
    CPlayerHarness& player = Player();
    player.PutURL(AudioFixture("headerless.mp3"));
    ASSERT_TRUE(player.WaitForOpen());
    EXPECT_TRUE(player.WaitForPlayState(wmp::Playing));
}

struct SHoldCase {
    const char* pszName;
    void (CPlayerHarness::*hold)();
    long nState;
};

const SHoldCase kHoldCases[] = {
    {"pause", &CPlayerHarness::Pause, wmp::Paused},
    {"stop", &CPlayerHarness::Stop, wmp::Stopped},
};

TEST_F(PlayerTest, OpenHandlerThatHoldsThePlayerPreventsAutoStart)
{
    for (const SHoldCase& c : kHoldCases) {
        SCOPED_TRACE(c.pszName);
        CPlayerHarness player;
        player.Site().m_onEvent = [&](DISPID id, long) {
            if (id == wmp::OpenStateChange) (player.*c.hold)();
        };
        player.PutURL(AudioFixture("song.wma"));
        ASSERT_TRUE(player.WaitForPlayState(c.nState));
        CPlayerHarness::Spin(300);
        EXPECT_FALSE(player.HasEvent(wmp::PlayStateChange, wmp::Playing));
        EXPECT_EQ(player.Position(), 0.0);
    }
}

// Song time against the wall clock over 1 s. On a busy machine the sink may
// report a little behind for a moment (never ahead), so each end of the run is
// read as the furthest ahead of its samples. Through a sound server the
// position is the sound heard: when a busy machine starves the server for a
// moment the sound, and with it the position, falls behind the clock for good,
// so there the run may lose a few tens of milliseconds (a rate that does not
// reach the pipeline loses 250 ms or more).
TEST_F(PlayerTest, PositionFollowsTheClockInSongTime)
{
    const double dTolerance = std::getenv("LYRICSYNC_TEST_PULSE") ? 0.08 : 0.015;
    for (double dRate : {1.0, 0.75, 0.5}) {
        SCOPED_TRACE(dRate);
        CPlayerHarness player({{"autoStart", false}, {"rate", dRate}});
        player.PutURL(AudioFixture("headerless.mp3"));
        ASSERT_TRUE(player.WaitForOpen());
        EXPECT_NEAR(player.Duration(), 3.0, 0.05);
        player.Play();
        ASSERT_TRUE(player.WaitForPlayState(wmp::Playing));
        QElapsedTimer clock;
        clock.start();
        std::vector<double> offsets;  // song time minus rate times wall time
        double dLast = 0.0;
        while (clock.elapsed() < 1000) {
            double dPosition = player.Position();
            ASSERT_GE(dPosition, dLast);
            dLast = dPosition;
            offsets.push_back(dPosition - dRate * clock.nsecsElapsed() / 1e9);
            CPlayerHarness::Spin(5);
        }
        ASSERT_GT(offsets.size(), 40u);
        std::size_t nEdge = offsets.size() / 5;
        double dFirst = *std::max_element(offsets.begin(), offsets.begin() + nEdge);
        double dLastOffset = *std::max_element(offsets.end() - nEdge, offsets.end());
        EXPECT_LE(dLastOffset, dFirst + 0.015);  // never ahead
        EXPECT_NEAR(dLastOffset, dFirst, dTolerance);
    }
}

TEST_F(PlayerTest, PauseHoldsThePositionAndPlayGoesOnFromIt)
{
    CPlayerHarness& player = OpenPaused("song.wma");
    player.Play();
    ASSERT_TRUE(player.WaitForPlayState(wmp::Playing));
    CPlayerHarness::Spin(300);
    player.Pause();
    ASSERT_TRUE(player.WaitForPlayState(wmp::Paused));
    double dHeld = player.Position();
    // The sound starts a moment after Playing: up to 50 ms later through
    // PipeWire, where a new stream starts with silence.
    EXPECT_GT(dHeld, 0.2);
    CPlayerHarness::Spin(300);
    EXPECT_NEAR(player.Position(), dHeld, 0.001);
    player.Play();
    ASSERT_TRUE(player.WaitForPlayState(wmp::Playing));
    double dResumed = player.Position();
    EXPECT_GE(dResumed, dHeld - 0.001);
    EXPECT_LT(dResumed, dHeld + 0.1);
}

TEST_F(PlayerTest, StopRewindsAndPlayStartsFromZero)
{
    CPlayerHarness& player = OpenPaused("header.mp3");
    player.Play();
    ASSERT_TRUE(player.WaitForPlayState(wmp::Playing));
    CPlayerHarness::Spin(300);
    player.Stop();
    ASSERT_TRUE(player.WaitForPlayState(wmp::Stopped));
    EXPECT_EQ(player.Position(), 0.0);
    QElapsedTimer clock;
    clock.start();
    player.Play();
    ASSERT_TRUE(player.WaitForPlayState(wmp::Playing));
    double dPosition = player.Position();
    EXPECT_LT(dPosition, clock.nsecsElapsed() / 1e9 + 0.005);
}

TEST_F(PlayerTest, EndOfMediaStopsAndRewinds)
{
    CPlayerHarness& player = OpenPaused("song.wma");
    player.PutPosition(player.Duration() - 0.2);
    player.Play();
    ASSERT_TRUE(player.WaitForPlayState(wmp::Playing));
    ASSERT_TRUE(player.WaitForPlayState(kMediaEnded, 1000));
    ASSERT_TRUE(player.WaitForPlayState(wmp::Stopped, 1000));
    EXPECT_EQ(player.Position(), 0.0);
    player.Play();
    EXPECT_TRUE(player.WaitForPlayState(wmp::Playing));
}

struct SSeekCase {
    const char* pszFile;
    bool bPlaying;
    double dTarget;
    double dExpected;  // negative: the duration
};

const SSeekCase kSeekCases[] = {
    {"headerless.mp3", false, 1.234, 1.234},
    {"song.wma", false, 2.5, 2.5},
    {"song.wma", false, -5.0, 0.0},
    {"header.mp3", false, 99.0, -1.0},
    {"song.wma", false, 99.0, -1.0},
    {"headerless.mp3", true, 0.5, 0.5},
    {"song.wma", true, 2.0, 2.0},
};

TEST_F(PlayerTest, SeekLandsOnItsTargetClampedToTheMedia)
{
    for (const SSeekCase& c : kSeekCases) {
        SCOPED_TRACE(std::string(c.pszFile) + (c.bPlaying ? " playing to " : " paused to ") +
                     std::to_string(c.dTarget));
        CPlayerHarness player(kNoAutoStart);
        player.PutURL(AudioFixture(c.pszFile));
        ASSERT_TRUE(player.WaitForOpen());
        if (c.bPlaying) {
            player.Play();
            ASSERT_TRUE(player.WaitForPlayState(wmp::Playing));
        }
        double dExpected = c.dExpected < 0 ? player.Duration() : c.dExpected;
        QElapsedTimer clock;
        clock.start();
        player.PutPosition(c.dTarget);
        CPlayerHarness::Spin(100);
        // Playing on from the target for as long as the spin took (longer on a busy machine).
        double dSlack = c.bPlaying ? clock.elapsed() / 1000.0 + 0.05 : 0.0;
        EXPECT_GE(player.Position(), dExpected - 0.02);
        EXPECT_LE(player.Position(), dExpected + 0.02 + dSlack);
    }
}

}  // namespace

namespace {

struct SLatePlayCase {
    const char* pszName;
    std::function<void(CPlayerHarness&)> before;
};

// Play right after these reaches the pipeline's playing state only later, and
// PlayStateChange(3) comes then.
const SLatePlayCase kLatePlayCases[] = {
    {"right after the open", [](CPlayerHarness&) {}},
    {"right after a seek", [](CPlayerHarness& player) { player.PutPosition(1.5); }},
    {"right after a stop",
     [](CPlayerHarness& player) {
         player.Play();
         ASSERT_TRUE(player.WaitForPlayState(wmp::Playing));
         player.Stop();
         ASSERT_TRUE(player.WaitForPlayState(wmp::Stopped));
     }},
};

TEST_F(PlayerTest, PlayingIsRaisedWhenThePipelineGetsThereLater)
{
    for (const SLatePlayCase& c : kLatePlayCases) {
        SCOPED_TRACE(c.pszName);
        CPlayerHarness player(kNoAutoStart);
        player.PutURL(AudioFixture("song.wma"));
        ASSERT_TRUE(player.WaitForOpen());
        c.before(player);
        player.Play();
        EXPECT_TRUE(player.WaitForPlayState(wmp::Playing));
    }
}

// Seeks and rate changes go on playing: no Stopped comes of them.
TEST_F(PlayerTest, StoppedComesOnlyWhenPlaybackStops)
{
    CPlayerHarness& player = OpenPaused("song.wma");
    player.Play();
    ASSERT_TRUE(player.WaitForPlayState(wmp::Playing));
    player.PutPosition(1.5);
    player.Gst().PutRate(0.75);
    player.PutPosition(0.5);
    player.Gst().PutRate(1.0);
    CPlayerHarness::Spin(400);
    EXPECT_FALSE(player.HasEvent(wmp::PlayStateChange, wmp::Stopped));
    EXPECT_EQ(player.PlayStates().back(), wmp::Playing);
    EXPECT_GT(player.Position(), 0.6);
    player.Stop();
    EXPECT_TRUE(player.WaitForPlayState(wmp::Stopped));
}

// Every second buffer reaches the silent sink 14 ms after its time, as on a
// machine whose streaming thread does not get the processor in time: the sink
// reports no further than the buffer it has, yet the position keeps up with
// the clock.
// Read every few milliseconds, or as fast as a busy loop reads it (the lag
// then grows by less than a millisecond between two readings).
TEST_F(PlayerTest, PositionKeepsUpWhenTheSinkGetsItsSoundLate)
{
    RegisterLateBuffersElement();
    CSinkChoice lateSink("latebuffers ! fakesink sync=true");
    for (int nPauseUs : {3000, 200}) {
        SCOPED_TRACE(nPauseUs);
        CPlayerHarness& player = OpenPaused("headerless.mp3");
        player.Play();
        ASSERT_TRUE(player.WaitForPlayState(wmp::Playing));
        CPlayerHarness::Spin(100);
        QElapsedTimer clock;
        clock.start();
        std::vector<double> offsets;  // song time minus wall time
        int nReads = 0;
        while (clock.elapsed() < 1000) {
            // A reading the machine kept this thread from finishing at once has
            // no one wall time to compare with.
            double dBefore = clock.nsecsElapsed() / 1e9;
            double dPosition = player.Position();
            double dAfter = clock.nsecsElapsed() / 1e9;
            ++nReads;
            if (dAfter - dBefore < 0.001) offsets.push_back(dPosition - (dBefore + dAfter) / 2);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            QThread::usleep(nPauseUs);
        }
        ASSERT_GT(offsets.size(), static_cast<size_t>(nReads / 2));
        double dAhead = *std::max_element(offsets.begin(), offsets.end());
        double dBehind = *std::min_element(offsets.begin(), offsets.end());
        EXPECT_LT(dAhead - dBehind, 0.006);
    }
}

}  // namespace
