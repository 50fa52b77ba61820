// Seeks and plays asked for while a file opens wait for it, and nothing of a
// file comes after another replaced it; from a seek to its landing the
// position is the seek's target.

#include "components/player/GstPlayer.h"
#include "components/player/GstPlayerControl.h"
#include "tests/player/PlayerHarness.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

struct SOpeningCase {
    const char* pszName;
    std::function<void(CGstPlayer&)> meanwhile;  // right after open()
    double dMeanwhile;  // position() then
    bool bPlays;
    double dOpensAt;  // -1: at the end
};

const SOpeningCase kOpeningCases[] = {
    {"a seek", [](CGstPlayer& p) { p.seek(1.5); }, 1.5, false, 1.5},
    {"a seek past the end", [](CGstPlayer& p) { p.seek(99.0); }, 99.0, false, -1.0},
    {"a seek and a play",
     [](CGstPlayer& p) {
         p.seek(1.5);
         p.play();
     },
     1.5, true, 1.5},
    {"a play, then a pause",
     [](CGstPlayer& p) {
         p.play();
         p.pause();
     },
     0.0, false, 0.0},
    {"a seek and a play, then a stop",
     [](CGstPlayer& p) {
         p.seek(1.5);
         p.play();
         p.stop();
     },
     0.0, false, 0.0},
};

// A user who clicks the waveform or presses play as soon as the window shows
// the song (its analysis may know the length before the player does).
TEST(GstPlayerOpening, ASeekAndAPlayAskedForWhileTheFileOpensWaitForIt)
{
    for (const SOpeningCase& c : kOpeningCases) {
        SCOPED_TRACE(c.pszName);
        CWatchedPlayer player;
        player->open(AudioFixture("song.wma"));
        c.meanwhile(*player);
        EXPECT_EQ(player->position(), c.dMeanwhile);
        ASSERT_TRUE(player.WaitFor("opened"));
        EXPECT_EQ(player.SaidSoFar().front(), "opened") << "nothing is said of a file before it opens";
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(player.WaitFor("Playing", c.bPlays ? 3000 : 300), c.bPlays);
        double dOpensAt = c.dOpensAt < 0 ? player->duration() : c.dOpensAt;
        double dRun = c.bPlays ? clock.elapsed() / 1000.0 + 0.05 : 0.0;
        EXPECT_GE(player->position(), dOpensAt - 0.02);
        EXPECT_LE(player->position(), dOpensAt + 0.02 + dRun);
    }
}

struct SReplacedCase {
    const char* pszName;
    std::function<void(CGstPlayer&)> replace;  // right after open()
    std::vector<std::string> said;
};

const SReplacedCase kReplacedCases[] = {
    {"a missing file, then a song", [](CGstPlayer& p) { p.open(AudioFixture("song.wma")); },
     {"opened"}},
    {"a missing file, then closed", [](CGstPlayer& p) { p.close(); }, {}},
    {"a missing file, then another", [](CGstPlayer& p) { p.open("/nonexistent/other.mp3"); },
     {"openFailed"}},
};

TEST(GstPlayerOpening, NothingComesOfAFileAfterAnotherReplacedIt)
{
    for (const SReplacedCase& c : kReplacedCases) {
        SCOPED_TRACE(c.pszName);
        CWatchedPlayer player;
        player->open("/nonexistent/song.mp3");
        c.replace(*player);
        // A song that opens may take a while (longer on a slow or busy
        // machine); what would come after it comes within a moment.
        if (!c.said.empty()) player.WaitFor(c.said.back(), 5000);
        player.WaitFor("never", 500);
        EXPECT_EQ(player.SaidSoFar(), c.said);
    }
}

struct SHeldCase {
    const char* pszName;
    bool bPlaying;
    double dFrom;
    double dTo;
};

const SHeldCase kHeldCases[] = {
    {"paused, forward", false, 0.0, 2.0},
    {"paused, backward", false, 2.5, 0.5},
    {"playing, backward", true, 1.2, 0.3},
    {"playing, forward", true, 0.3, 2.0},
    {"playing, a step back", true, 1.0, 0.9},
};

// Read at once and all along the way, the position is the target: never the
// place the seek left, nor a mix of the two.
TEST_F(PlayerTest, ThePositionIsTheSeeksTargetFromTheSeekOn)
{
    for (const SHeldCase& c : kHeldCases) {
        SCOPED_TRACE(c.pszName);
        CPlayerHarness player(kNoAutoStart);
        player.PutURL(AudioFixture("song.wma"));
        ASSERT_TRUE(player.WaitForOpen());
        if (c.bPlaying) {
            player.Play();
            ASSERT_TRUE(player.WaitForPlayState(wmp::Playing));
            QElapsedTimer wait;
            wait.start();
            while (player.Position() < c.dFrom && wait.elapsed() < 3000) CPlayerHarness::Spin(5);
        } else {
            player.PutPosition(c.dFrom);
            CPlayerHarness::Spin(200);
        }
        QElapsedTimer clock;
        clock.start();
        player.PutPosition(c.dTo);
        EXPECT_EQ(player.Position(), c.dTo) << "right after the seek";
        while (clock.elapsed() < 300) {
            double dRun = c.bPlaying ? clock.elapsed() / 1000.0 + 0.05 : 0.0;
            double dPosition = player.Position();
            ASSERT_GE(dPosition, c.dTo - 0.02) << "at " << clock.elapsed() << " ms";
            ASSERT_LE(dPosition, c.dTo + 0.02 + dRun) << "at " << clock.elapsed() << " ms";
            QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        }
    }
}

}  // namespace
