// A program's start: GStreamer starts after the window's first frame, and a
// song opened before then, with a seek and a play, waits for it.

#include "components/player/GstPlayer.h"
#include "components/player/GstStartup.h"
#include "tests/player/PlayerHarness.h"

#include <QEvent>
#include <QWidget>

#include <memory>

namespace {

// Notes a widget's first paint among what the player said.
class CPaintNotes : public QObject {
public:
    explicit CPaintNotes(CWatchedPlayer& player) : m_player(player) {}

protected:
    bool eventFilter(QObject*, QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::Paint && !m_player.Said("painted")) m_player.Note("painted");
        return false;
    }

private:
    CWatchedPlayer& m_player;
};

// Until a window paints (or half a second passes) GStreamer does not start:
// nothing takes the processor from the first frame. A player that went in the
// meantime leaves nothing behind to run.
TEST(GstStartup, TheSongOpensAfterTheFirstFrameWithWhatWasAskedMeanwhile)
{
    StartGstInBackground();
    auto pGone = std::make_unique<CWatchedPlayer>();
    (*pGone)->open(AudioFixture("tone.wav"));
    CWatchedPlayer player;
    player->open(AudioFixture("tone.wav"));  // opens in a moment once GStreamer runs
    player->seek(0.5);
    player->play();
    EXPECT_TRUE(player->isOpening());
    EXPECT_EQ(player->position(), 0.5);
    EXPECT_FALSE(player.WaitFor("opened", 250)) << "GStreamer started before any frame";
    pGone.reset();

    CPaintNotes paints(player);
    QWidget window;
    window.installEventFilter(&paints);
    window.resize(200, 100);
    window.show();
    ASSERT_TRUE(player.WaitFor("Playing"));
    EXPECT_EQ(player.SaidSoFar(), (std::vector<std::string>{"painted", "opened", "Playing"}));
    EXPECT_GE(player->position(), 0.5);
}

}  // namespace
