// The word, snap and fit commands that hear the song: what they say without one,
// the review of every line's placed words, and snap's memory of where it put
// lines, which belongs to one song and one LRC.

#include "lrcplayer/ui/WordReviewDialog.h"
#include "tests/lrcplayer/window/WindowFixture.h"

#include <QDialog>
#include <QStatusBar>
#include <QTableWidget>

namespace {

const char* const kTranslated = "[ti:x]\n[00:01.00]four  鸟儿在唱\n[00:03.00]a b c d e f g h i j k l\n[00:03.50]x\n";

}  // namespace

class WordCommands : public WindowTest {
protected:
    bool WaitForAnalysis()
    {
        return WaitUntil([this] { return Session().analyzer().isDone(); }, 20000);
    }
};

// Without a song every one of them says so, and none edits anything.
TEST_F(WordCommands, WithoutASongEachSaysThereIsNone)
{
    const struct {
        const char* what;
        QKeySequence keys;
    } commands[] = {
        {"place the line's words", QKeySequence(Qt::CTRL | Qt::Key_W)},
        {"place every line's words", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_W)},
        {"snap the line", QKeySequence(Qt::Key_S)},
        {"snap every line", QKeySequence(Qt::SHIFT | Qt::Key_S)},
        {"check the fit", QKeySequence(Qt::Key_F)},
    };
    Open(kFourLines, false);
    for (const auto& command : commands) {
        SCOPED_TRACE(command.what);
        Window().statusBar()->clearMessage();
        Press(command.keys);
        EXPECT_TRUE(Window().statusBar()->currentMessage().startsWith(QStringLiteral("没有打开歌曲")))
            << Window().statusBar()->currentMessage().toStdString();
        EXPECT_FALSE(Session().document().isModified());
    }
}

// The review numbers lines as the lyric view does (not by file line), shows a
// translation whole beside its one time, and says how sure each placing is,
// the weakest first and marked: here the first and last lines' one sung word
// starts with the line, while a tone has fewer onsets in half a second than
// the second line's twelve words, which are spread by guess.
TEST_F(WordCommands, TheReviewListsLinesAsTheViewWithHowSureEachIs)
{
    Open(kTranslated);
    ASSERT_TRUE(WaitForAnalysis());
    QStringList numbers, sureness, words;
    Prompts().onDialog = [&](QDialog& dialog) {
        auto* table = dialog.findChild<QTableWidget*>(QStringLiteral("lines"));
        if (!table) return int(QDialog::Rejected);
        for (int row = 0; row < table->rowCount(); ++row) {
            numbers << table->item(row, 0)->text();
            sureness << table->item(row, 2)->text();
            words << table->item(row, 3)->text();
        }
        return int(QDialog::Rejected);
    };
    Press(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_W));
    EXPECT_EQ(numbers, (QStringList{"2", "1", "3"}));
    ASSERT_EQ(sureness.size(), 3);
    EXPECT_TRUE(sureness[0].startsWith(QStringLiteral("弱 "))) << sureness[0].toStdString();
    EXPECT_EQ(sureness[1], QStringLiteral("100%"));
    ASSERT_EQ(words.size(), 3);
    EXPECT_TRUE(words[1].startsWith(QStringLiteral("four 00:01.000 · 鸟儿在唱 "))) << words[1].toStdString();
}

// Snap leaves a line where it put it; another LRC or another song starts
// with nothing placed.
TEST_F(WordCommands, SnapForgetsWhereItPutLinesWhenAnotherSongOrLrcOpens)
{
    OpenDemo();
    const auto snapAll = [this] {
        Prompts().onDialog = [](QDialog&) { return int(QDialog::Rejected); };
        Press(QKeySequence(Qt::SHIFT | Qt::Key_S));
        return !Session().snapPlacements().empty();
    };
    const std::string song = m_dir / "demo.mp3", lrc = m_dir / "demo.LRC";
    ASSERT_TRUE(snapAll());
    ASSERT_TRUE(Window().openFiles({song, lrc}));
    ASSERT_TRUE(WaitUntil([this] { return Session().analyzer().isDone(); }, 20000));
    ASSERT_TRUE(snapAll());
    Session().openSong(song);
    EXPECT_TRUE(Session().snapPlacements().empty()) << "another song";
    ASSERT_TRUE(WaitUntil([this] { return Session().analyzer().isDone(); }, 20000));
    ASSERT_TRUE(snapAll());
    EXPECT_EQ(Session().openLrc(lrc), QString());
    EXPECT_TRUE(Session().snapPlacements().empty()) << "another LRC";
}
