// The order in which the container learns of the player's states: a state is
// delivered only while it still holds, and a play asked for before the
// container has seen the open event waits for the open handler.

#include "components/player/GstPlayerControl.h"
#include "tests/player/PlayerHarness.h"

namespace {

// The dialog pauses in its open handler. "开始" clicked when the file is open
// but before the open event reaches the dialog must not leave a Playing
// behind the handler's pause: the dialog would start a pass on a paused
// player, and every stamp would be 00:00.000.
TEST_F(PlayerTest, PlayBeforeTheOpenEventWaitsForTheOpenHandler)
{
    CPlayerHarness& player = Player();  // autoStart on, as the dialog has it
    player.Site().m_onEvent = [&](DISPID id, long) {
        if (id == wmp::OpenStateChange) player.Pause();
    };
    QObject::connect(&player.Gst().Player(), &CGstPlayer::opened, [&] { player.Play(); });
    player.PutURL(AudioFixture("song.wma"));
    ASSERT_TRUE(player.WaitForOpen());
    ASSERT_TRUE(player.WaitForPlayState(wmp::Paused));
    CPlayerHarness::Spin(500);
    EXPECT_FALSE(player.HasEvent(wmp::PlayStateChange, wmp::Playing));
    EXPECT_EQ(player.Position(), 0.0);
}

// A pause that comes while Playing is on its way to the container overtakes it.
TEST_F(PlayerTest, APlayingThatAPauseOvertookIsNeverDelivered)
{
    CPlayerHarness& player = OpenPaused("song.wma");
    QObject::connect(&player.Gst().Player(), &CGstPlayer::playStateChanged,
                     [&](CGstPlayer::EPlayState eState) {
                         if (eState == CGstPlayer::EPlayState::Playing) player.Pause();
                     });
    player.Play();
    ASSERT_TRUE(player.WaitForPlayState(wmp::Paused));
    CPlayerHarness::Spin(300);
    EXPECT_FALSE(player.HasEvent(wmp::PlayStateChange, wmp::Playing));
}

}  // namespace
