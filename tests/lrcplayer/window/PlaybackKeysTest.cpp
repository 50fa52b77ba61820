// The keys that drive the song, on the real window with the real GStreamer
// player playing a generated song on the silent real-time sink: play and
// pause, Enter while playing, speed, replay, Home; and the highlight that
// follows the position heard.

#include "lrcplayer/ui/LyricTableModel.h"
#include "lrcplayer/ui/TransportBar.h"
#include "tests/lrcplayer/window/WindowFixture.h"

#include <QApplication>
#include <QComboBox>

namespace {

using State = CGstPlayer::EPlayState;
const QKeySequence kSpace(Qt::Key_Space), kDown(Qt::Key_Down), kEnter(Qt::Key_Return);

}  // namespace

class PlaybackKeys : public WindowTest {
protected:
    bool WaitForState(State state)
    {
        return WaitUntil([&] { return Session().player().playState() == state; });
    }
    // Plays from ms and waits until the position has passed untilMs.
    void PlayThrough(int fromMs, int untilMs)
    {
        Session().seekMs(fromMs);
        Press(kSpace);
        ASSERT_TRUE(WaitForState(State::Playing));
        ASSERT_TRUE(WaitUntil([&] { return Session().positionMs() >= untilMs; }));
    }
};

TEST_F(PlaybackKeys, SpacePlaysAndPauses)
{
    Open(kFourLines);
    Press(kSpace);
    EXPECT_TRUE(WaitForState(State::Playing));
    Spin(200);
    Press(kSpace);
    EXPECT_EQ(Session().player().playState(), State::Paused);
    EXPECT_GT(Session().positionMs(), 100);
}

// Enter sets the selected line to the position heard at the press and
// selects the line after it, as often as the user taps.
TEST_F(PlaybackKeys, EnterWhilePlayingTimesTheLineAndSelectsTheNext)
{
    Open(kFourLines);
    Press({kDown});
    PlayThrough(1800, 2000);
    const int before = Session().positionMs();
    Press(kEnter);
    const int after = Session().positionMs();
    const int stamped = Session().document().timeMs(Session().document().rowOfTag(1));
    EXPECT_GE(stamped, before / 10 * 10);
    EXPECT_LE(stamped, (after + 9) / 10 * 10);
    EXPECT_EQ(SelectedText(), QStringLiteral("three"));

    Spin(100);
    Press(kEnter);
    EXPECT_EQ(SelectedText(), QStringLiteral("four"));
    const int second = Session().document().timeMs(Session().document().rowOfTag(2));
    EXPECT_GT(second, stamped) << "'three' now begins after 'two'";
    EXPECT_LT(second, 4000);
}

TEST_F(PlaybackKeys, EnterWhilePausedChangesNothing)
{
    Open(kFourLines);
    Session().seekMs(3000);
    Press(kEnter);
    EXPECT_EQ(Times(), (std::vector<int>{1000, 2500, 4000, 5200}));
    EXPECT_EQ(SelectedText(), QStringLiteral("one"));
}

TEST_F(PlaybackKeys, BracketsStepTheSpeedThePlayerPlaysAt)
{
    struct Case {
        const char* name;
        const char* keys;
        double rate;
    };
    const Case cases[] = {
        {"slower", "[", 0.75},
        {"slowest", "[[[[[", 0.25},
        {"back up", "[[]", 0.75},
        {"never past normal", "]]", 1.0},
        {"up from the slowest", "[[[]", 0.5},
    };
    Open(kFourLines);
    auto* speedBox = Window().transport()->findChild<QComboBox*>("speed");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session().setSpeed(1.0);
        for (const char* key = c.keys; *key; ++key)
            Press(QKeySequence(*key == '[' ? Qt::Key_BracketLeft : Qt::Key_BracketRight));
        EXPECT_DOUBLE_EQ(Session().player().rate(), c.rate);
        EXPECT_DOUBLE_EQ(speedBox->currentData().toDouble(), c.rate);
    }
}

// R seeks 2 s before the selected line (not before the song) and plays.
TEST_F(PlaybackKeys, ReplayPlaysFromTwoSecondsBeforeTheLine)
{
    struct Case {
        int downs;
        int fromMs;
    };
    Open(kFourLines);
    for (const Case& c : {Case{2, 2000}, Case{0, 0}, Case{3, 3200}}) {
        SCOPED_TRACE(c.fromMs);
        Session().player().pause();
        Session().seekMs(5500);
        Session().selectRow(0);
        for (int i = 0; i < c.downs; ++i) Press(kDown);
        Press(QKeySequence(Qt::Key_R));
        const int landed = Session().positionMs();
        EXPECT_GE(landed, c.fromMs);
        EXPECT_LT(landed, c.fromMs + 300);
        EXPECT_TRUE(WaitForState(State::Playing));
        EXPECT_TRUE(WaitUntil([&] { return Session().positionMs() > c.fromMs + 100; }));
    }
}

TEST_F(PlaybackKeys, HomeGoesToTheStartAndTheFirstLine)
{
    Open(kFourLines);
    Press({kDown, kDown});
    PlayThrough(3000, 3200);
    Press(QKeySequence(Qt::Key_Home));
    EXPECT_LT(Session().positionMs(), 200);
    EXPECT_EQ(SelectedText(), QStringLiteral("one"));
}

// As each line's start is heard, it is the highlighted line by the next
// time the window has run its frame (a display frame at most).
TEST_F(PlaybackKeys, TheHighlightFollowsThePositionHeard)
{
    PlayerWindow& window = Open(kFourLines);
    LyricTableModel& model = window.model();
    EXPECT_EQ(model.heardRow(), -1);
    PlayThrough(2300, 2300);
    EXPECT_EQ(model.heardRow(), 0);
    for (int row : {1, 2, 3}) {
        SCOPED_TRACE(row);
        const int start = Session().heardMs(row);
        ASSERT_TRUE(WaitUntil([&] { return Session().positionMs() >= start + PlayerWindow::kFrameMs; }));
        QApplication::processEvents();  // the frames that came due meanwhile
        EXPECT_EQ(model.heardRow(), row);
    }
    Press(kSpace);
    Session().seekMs(1500);
    Spin(50);
    EXPECT_EQ(model.heardRow(), 0) << "paused, a seek moves the highlight too";
}
