// The player's own transport bar: its buttons drive the player, its slider
// seeks without fighting the user's drag, its clock reads m:ss / m:ss.

#include "components/player/GstTransportBar.h"
#include "tests/player/PlayerHarness.h"

#include <QSlider>
#include <QToolButton>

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
    auto* pButton = player.Host().findChild<QToolButton*>("playPause");
    ASSERT_NE(pButton, nullptr);
    pButton->click();
    EXPECT_TRUE(player.WaitForPlayState(wmp::Playing));
    pButton->click();
    EXPECT_TRUE(player.WaitForPlayState(wmp::Paused));
}

TEST_F(PlayerTest, SliderSeeksOnReleaseAndIsNotMovedWhileDragged)
{
    CPlayerHarness& player = Player();
    player.PutURL(AudioFixture("headerless.mp3"));
    ASSERT_TRUE(player.WaitForPlayState(wmp::Playing));
    auto* pSlider = player.Host().findChild<QSlider*>("position");
    ASSERT_NE(pSlider, nullptr);

    pSlider->setSliderDown(true);
    pSlider->setValue(2000);
    CPlayerHarness::Spin(400);
    EXPECT_EQ(pSlider->value(), 2000);
    EXPECT_LT(player.Position(), 1.0);

    pSlider->setSliderDown(false);
    CPlayerHarness::Spin(100);
    EXPECT_GE(player.Position(), 2.0);
    EXPECT_LT(player.Position(), 2.2);
}

}  // namespace
