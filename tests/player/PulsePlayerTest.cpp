// The player through a real PulseAudio server (with-pulse.sh): what reaches the
// server's null sink is recorded from its monitor while the test stamps, and
// each stamp is compared with the song position of the audio that had reached
// the server at that moment.

#include "components/player/GstPlayerControl.h"
#include "tests/player/PulseHarness.h"

#include <QComboBox>
#include <QSlider>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <vector>

namespace {

struct SLateServerCase {
    const char* pszName;
    const char* pszSink;  // LYRICSYNC_AUDIO_SINK, or null for the program's own choice
    bool bHeard;          // true: the stamps are the sound heard; false: they lead it
};

// GStreamer's pulsesink guesses the server's time and leads the sound while a
// server that started late has not played yet: the reason our sink exists.
// The day it stops leading, its row fails and our sink can be reconsidered.
// (PipeWire's null sink plays a new stream at once: no late start to lead.)
const SLateServerCase kLateServerCases[] = {
    {"our PulseAudio output", nullptr, true},
    {"GStreamer's pulsesink", "pulsesink", false},
};
constexpr double kPulseSinkLeadAtLeast = 0.05;

std::vector<SStamp> StampsAtTheStart(const std::vector<SStamp>& stamps)
{
    std::vector<SStamp> atStart;
    std::copy_if(stamps.begin(), stamps.end(), std::back_inserter(atStart),
                 [](const SStamp& stamp) { return stamp.dPosition < 0.001; });
    return atStart;
}

TEST_F(PulsePlayerTest, StampsAreTheAudioHeardFromTheFirstMillisecond)
{
    for (const SLateServerCase& c : kLateServerCases) {
        SCOPED_TRACE(c.pszName);
        if (!c.bHeard && CPulseServer::IsPipeWire()) continue;
        CSinkChoice sink(c.pszSink);
        // A server that has just started plays the first sound 1-2 s late.
        CPulseServer::Kill();
        ASSERT_TRUE(CPulseServer::Restart(true));
        CPlayerHarness player(kNoAutoStart);
        player.PutURL(AudioFixture("noise.wav"));
        ASSERT_TRUE(player.WaitForOpen());
        CMonitorRecorder recorder;
        ASSERT_TRUE(recorder.Start());
        CStamps stamps;
        player.Play();
        stamps.Every(player, "first 2.5 s after play", 100, 25);
        player.Pause();
        ASSERT_TRUE(player.WaitForPlayState(wmp::Paused));
        stamps.Every(player, "paused", 200, 2);
        player.Play();
        stamps.Every(player, "first second after resume", 100, 10);
        player.PutPosition(12.0);
        CPlayerHarness::Spin(50);
        stamps.Every(player, "first second after a seek", 100, 10);
        CPlayerHarness::Spin(300);
        recorder.Stop();

        SErrors errors = HeardErrors(recorder, stamps.All());
        if (c.bHeard) {
            ExpectHeard(errors, stamps.All().size());
            // Held at the start until the song sounds, and then its very start is
            // heard: a server that drops the first sound it takes (PipeWire's
            // first cycle) leaves these as far behind as what it dropped.
            SErrors atStart = HeardErrors(recorder, StampsAtTheStart(stamps.All()));
            EXPECT_GE(atStart.dWorstBehind, kBehindLimit);
        } else {
            EXPECT_GE(errors.dWorstAhead, kPulseSinkLeadAtLeast);
        }
    }
}

struct SDeathCase {
    const char* pszName;
    const char* pszSink;    // LYRICSYNC_AUDIO_SINK, or null for the program's own choice
    double dMaxLag;         // behind the song in real time while silent
    double dMaxLead;        // ahead of it
    double dMaxRejoinLag;   // behind it once the server is back and heard (ours: the
                            // new server's sound joins within milliseconds of where
                            // the song is; a busy machine may hold the writer a moment)
    bool bHeardAfterwards;  // whether stamps are checked against the sound heard
    int nSoundBackMs;       // how long the sound may take to come back once the server is
};

// GStreamer's pulsesink fails when its server dies: the player moves to the
// silent sink (a new pipeline, a moment's gap, from where pulsesink's clock
// said, which runs on for a moment after the server died), and back once the
// server is there again. Our PulseAudio output plays on by itself.
const SDeathCase kDeathCases[] = {
    {"our PulseAudio output", nullptr, 0.03, 0.03, 0.1, true, 4000},
    // pulsesink comes back by the player's retry, a new pipeline and its own
    // connection: 1.5 s at rest, more on a busy machine.
    {"GStreamer's pulsesink", "pulsesink", 0.3, 0.3, 1.0, false, 8000},
};

TEST_F(PulsePlayerTest, TheSongPlaysOnWhenTheSoundServerDiesAndComesBack)
{
    for (const SDeathCase& c : kDeathCases) {
        SCOPED_TRACE(c.pszName);
        CSinkChoice sink(c.pszSink);
        CPlayerHarness player(kNoAutoStart);
        player.PutURL(AudioFixture("noise.wav"));
        ASSERT_TRUE(player.WaitForOpen());
        CMonitorRecorder before;
        ASSERT_TRUE(before.Start());
        player.Play();
        ASSERT_TRUE(WaitForSound(before, 4000));
        CStamps playing;
        playing.Every(player, "before the server dies", 100, 10);

        CPulseServer::Kill();
        before.Stop();
        // From where it was, the song goes on in real time.
        const SStamp& last = playing.All().back();
        CStamps silent;
        silent.Every(player, "while the server is gone", 100, 10);
        for (const SStamp& stamp : silent.All()) {
            double dLag = stamp.dPosition - (last.dPosition + Seconds(stamp.when - last.when));
            EXPECT_GE(dLag, -c.dMaxLag);
            EXPECT_LE(dLag, c.dMaxLead);
        }
        if (c.bHeardAfterwards) {
            ExpectHeard(HeardErrors(before, playing.All()), playing.All().size());
        }
        EXPECT_EQ(player.BarStatus().toStdString(), "声音输出已断开");
        EXPECT_FALSE(player.HasEvent(wmp::PlayStateChange, wmp::Stopped));

        // The transport keeps working without a server.
        player.Pause();
        ASSERT_TRUE(player.WaitForPlayState(wmp::Paused));
        double dHeld = player.Position();
        CPlayerHarness::Spin(300);
        EXPECT_NEAR(player.Position(), dHeld, 0.001);
        player.Play();
        ASSERT_TRUE(player.WaitForPlayState(wmp::Playing));
        CPlayerHarness::Spin(300);
        EXPECT_GT(player.Position(), dHeld + 0.2);

        // The song goes on in real time while the server comes back and
        // until its sound joins: stamps never freeze.
        CStamps resumed;
        resumed.Every(player, "silent, before the restart", 0, 1);
        ASSERT_TRUE(CPulseServer::Restart());
        CMonitorRecorder after;
        ASSERT_TRUE(after.Start());
        EXPECT_TRUE(WaitFor([&] { return player.BarStatus().isEmpty(); }, 4000));
        ASSERT_TRUE(WaitForSound(after, c.nSoundBackMs));
        CStamps back;
        back.Every(player, "the server back", 100, 20);
        const SStamp& lastSilent = resumed.All().back();
        for (const SStamp& stamp : back.All()) {
            double dLag =
                lastSilent.dPosition + Seconds(stamp.when - lastSilent.when) - stamp.dPosition;
            EXPECT_LE(dLag, c.dMaxRejoinLag) << stamp.dPosition;
        }
        CPlayerHarness::Spin(300);
        after.Stop();
        if (c.bHeardAfterwards) ExpectHeard(HeardErrors(after, back.All()), back.All().size());
        EXPECT_FALSE(player.HasEvent(wmp::PlayStateChange, wmp::Stopped));
        EXPECT_EQ(player.PlayStates().back(), wmp::Playing);
    }
}

// The bar's rate choice, before playback: the song runs at that rate and a
// 1 kHz tone stays at 1 kHz.
TEST_F(PulsePlayerTest, RateChoiceSlowsTheSongAndKeepsThePitch)
{
    struct {
        int nIndex;
        double dRate;
    } const cases[] = {{0, 1.0}, {1, 0.75}, {2, 0.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dRate);
        CPlayerHarness player(kNoAutoStart);
        player.PutURL(AudioFixture("tone.wav"));
        ASSERT_TRUE(player.WaitForOpen());
        auto* pRate = player.Bar<QComboBox>("rate");
        ASSERT_NE(pRate, nullptr);
        pRate->setCurrentIndex(c.nIndex);
        emit pRate->activated(c.nIndex);
        CMonitorRecorder recorder;
        ASSERT_TRUE(recorder.Start());
        player.Play();
        ASSERT_TRUE(WaitForSound(recorder, 4000));
        CPlayerHarness::Spin(100);
        double dRate = PlayingRate(player, 1000);
        recorder.Stop();
        EXPECT_NEAR(dRate, c.dRate, 0.03);
        EXPECT_NEAR(ToneFrequency(recorder.Samples()), 1000.0, 10.0);
    }
}

TEST_F(PulsePlayerTest, VolumeSliderReachesTheSoundEvenBeforeASongIsOpen)
{
    CPlayerHarness& player = Player(kNoAutoStart);
    auto* pVolume = player.Bar<QSlider>("volume");
    ASSERT_NE(pVolume, nullptr);
    pVolume->setValue(25);
    player.PutURL(AudioFixture("noise.wav"));
    ASSERT_TRUE(player.WaitForOpen());
    double dSongLevel = Rms(CHeardPosition::DecodeMono(AudioFixture("noise.wav")));
    CMonitorRecorder recorder;
    ASSERT_TRUE(recorder.Start());
    player.Play();
    ASSERT_TRUE(WaitForSound(recorder, 4000));
    CPlayerHarness::Spin(400);
    double dQuarter = SoundLevel(LastSamples(recorder, 0.2)) / dSongLevel;
    pVolume->setValue(100);
    CPlayerHarness::Spin(700);
    double dFull = SoundLevel(LastSamples(recorder, 0.2)) / dSongLevel;
    recorder.Stop();
    EXPECT_NEAR(dQuarter / dFull, 0.25, 0.02);
    // PipeWire's channel mixing changes the level of white noise on its way to
    // the monitor; PulseAudio's leaves it.
    if (!CPulseServer::IsPipeWire()) {
        EXPECT_NEAR(dFull, 1.0, 0.05);
    }
}

}  // namespace
