// The player's own transport bar: its buttons drive the player, its slider
// seeks without fighting the user's drag, its clock reads m:ss / m:ss.

#include "components/player/GstTransportBar.h"
#include "tests/player/PlayerHarness.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QSlider>
#include <QToolButton>

#include <functional>

namespace {

TEST(TransportTimeText, ReadsMinutesAndWholeSeconds)
{
    struct {
        double dPosition, dDuration;
        const char* pszText;
    } const cases[] = {
        {0.0, 0.0, "0:00 / 0:00"},
        {59.999, 60.0, "0:59 / 1:00"},
        {61.5, 3599.9, "1:01 / 59:59"},
        {-0.5, 4000.0, "0:00 / 66:40"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TransportTimeText(c.dPosition, c.dDuration).toStdString(), c.pszText);
    }
}

TEST_F(PlayerTest, PlayPauseButtonPlaysAndPausesWithEvents)
{
    CPlayerHarness& player = OpenPaused("song.wma");
    // One button, found under the host by its object name, toggles: each click is checked by the
    // play state event it brings.
    auto* pButton = player.Host().findChild<QToolButton*>("playPause");
    ASSERT_NE(pButton, nullptr);
    pButton->click();
    EXPECT_TRUE(player.WaitForPlayState(wmp::Playing));
    pButton->click();
    EXPECT_TRUE(player.WaitForPlayState(wmp::Paused));
}

TEST_F(PlayerTest, SliderSeeksOnReleaseAndIsNotMovedWhileDragged)
{
    // Player() has autoStart on, so the song plays without a Play call.
    CPlayerHarness& player = Player();
    player.PutURL(AudioFixture("headerless.mp3"));
    ASSERT_TRUE(player.WaitForPlayState(wmp::Playing));
    auto* pSlider = player.Host().findChild<QSlider*>("position");
    ASSERT_NE(pSlider, nullptr);

    // While the slider is held down, setValue moves only the slider: 400 ms of playing neither
    // pulls it back from 2000 nor seeks, so the position stays under 1 s.
    pSlider->setSliderDown(true);
    pSlider->setValue(2000);
    CPlayerHarness::Spin(400);
    EXPECT_EQ(pSlider->value(), 2000);
    EXPECT_LT(player.Position(), 1.0);

    // Releasing seeks to the slider's value in milliseconds: 2000 lands at 2.0 s, and the 100 ms
    // spin plays it on to under 2.2 s.
    pSlider->setSliderDown(false);
    CPlayerHarness::Spin(100);
    EXPECT_GE(player.Position(), 2.0);
    EXPECT_LT(player.Position(), 2.2);
}

struct SBarTimeCase {
    const char* pszName;
    std::function<void(CPlayerHarness&)> action;
    const char* pszTime;  // the bar's time at once after it
};

// "another song" is about 3 s long, yet the bar reads 0:00 / 0:00 at once: the old song's 0:03
// does not linger.
const SBarTimeCase kBarTimeCases[] = {
    {"a stop", [](CPlayerHarness& player) { player.Stop(); }, "0:00 / 0:03"},
    {"no song", [](CPlayerHarness& player) { player.PutURL(""); }, "0:00 / 0:00"},
    {"another song", [](CPlayerHarness& player) { player.PutURL(AudioFixture("headerless.mp3")); },
     "0:00 / 0:00"},
};

// The bar's time changes with the player at once, not at the next tick of a
// timer that runs only while playing.
TEST_F(PlayerTest, TheBarsTimeFollowsAStopAndANewSong)
{
    for (const SBarTimeCase& c : kBarTimeCases) {
        SCOPED_TRACE(c.pszName);
        CPlayerHarness player(kNoAutoStart);
        player.PutURL(AudioFixture("song.wma"));
        ASSERT_TRUE(player.WaitForOpen());
        player.Play();
        ASSERT_TRUE(player.WaitForPlayState(wmp::Playing));
        auto* pTime = player.Bar<QLabel>("time");
        ASSERT_NE(pTime, nullptr);
        QElapsedTimer clock;
        clock.start();
        while (pTime->text() != "0:01 / 0:03" && clock.elapsed() < 3000) CPlayerHarness::Spin(10);
        ASSERT_EQ(pTime->text().toStdString(), "0:01 / 0:03");
        c.action(player);
        // Read with no spin after the action, so a bar that changes only on a later timer tick
        // fails here.
        EXPECT_EQ(pTime->text().toStdString(), c.pszTime);
    }
}

}  // namespace
