// Opening, closing and the Edit menu: the unsaved-edits question, messages
// for files that can't be opened, the global offset and baking [offset:],
// snap of one line and the review of snap-all, lines out of order.

#include "lrcplayer/ui/LyricTableModel.h"
#include "lrcplayer/ui/SnapReviewDialog.h"
#include "tests/lrcplayer/window/WindowFixture.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

namespace {

using Answer = PlayerPrompts::UnsavedAnswer;
const QKeySequence kRight(Qt::Key_Right), kDown(Qt::Key_Down);

void Trigger(PlayerWindow& window, const char* action)
{
    QAction* found = window.findChild<QAction*>(action);
    ASSERT_NE(found, nullptr) << action;
    found->trigger();
}

}  // namespace

class WindowFlow : public WindowTest {};

TEST_F(WindowFlow, ClosingWithUnsavedEditsAsks)
{
    struct Case {
        const char* name;
        Answer answer;
        bool closes;
        const char* file;
    };
    const Case cases[] = {
        {"cancel stays", Answer::Cancel, false, kFourLines},
        {"don't save closes", Answer::Discard, true, kFourLines},
        {"save writes and closes", Answer::Save, true,
         "[ti:keys]\r\n[00:01.01]one\r\n[00:02.50]two\r\n[00:04.00]three\r\n[00:05.20]four\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerWindow& window = Open(kFourLines);
        Prompts().unsavedAnswer = c.answer;
        Press(kRight);
        window.close();
        EXPECT_EQ(Prompts().unsavedAsked, 1);
        EXPECT_EQ(window.isVisible(), !c.closes);
        EXPECT_EQ(ReadLrc(), c.file);
    }
}

TEST_F(WindowFlow, ClosingUneditedOrSavedAsksNothing)
{
    PlayerWindow& window = Open(kFourLines);
    Press({kRight, kRight, QKeySequence(Qt::CTRL | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Z)});
    window.close();
    EXPECT_EQ(Prompts().unsavedAsked, 0);
    EXPECT_FALSE(window.isVisible());
}

// Ctrl+O asks first too; an LRC chosen alone brings the song beside it.
TEST_F(WindowFlow, OpeningAnotherFileAsksAndFindsItsSong)
{
    Open(kFourLines);
    m_dir.MakeFile("other/Next.LRC", "[00:00.50]next\r\n");
    std::filesystem::copy_file(GeneratedSong(), m_dir / "other/next.mp3");
    Prompts().openAnswer = {QString::fromStdString(m_dir / "other/Next.LRC")};
    Press(kRight);
    Prompts().unsavedAnswer = Answer::Cancel;
    Press(QKeySequence(Qt::CTRL | Qt::Key_O));
    EXPECT_EQ(Session().document().rowCount(), 4) << "cancel keeps the edited LRC";
    EXPECT_TRUE(Session().document().isModified());

    Prompts().unsavedAnswer = Answer::Discard;
    Press(QKeySequence(Qt::CTRL | Qt::Key_O));
    EXPECT_EQ(Session().document().rowCount(), 1);
    EXPECT_EQ(Session().songPath(), m_dir / "other/next.mp3");
    EXPECT_EQ(Window().windowTitle(), QStringLiteral("Sonvale同步LRC歌词播放器 - next.mp3[*]"));
    EXPECT_EQ(Session().selectedRow(), 0);
    EXPECT_EQ(ReadLrc(), kFourLines);
}

TEST_F(WindowFlow, FilesThatCantBeOpenedAreToldAndTheLrcStillShows)
{
    m_dir.MakeFile("song.lrc", kFourLines);
    Open(kFourLines, false);
    Window().openFiles({m_dir / "missing.mp3", LrcPath()});
    ASSERT_TRUE(WaitUntil([&] { return !Prompts().errors.isEmpty(); }));
    EXPECT_TRUE(Prompts().errors.last().contains(QStringLiteral("missing.mp3"))) << Prompts().errors.last().toStdString();
    EXPECT_TRUE(Prompts().errors.last().contains(CGstPlayer::failureText(CGstPlayer::EOpenFailure::NoSuchFile)));
    EXPECT_EQ(Session().document().rowCount(), 4);

    Window().openFiles({"", m_dir / "missing.lrc"});
    EXPECT_TRUE(Prompts().errors.last().startsWith(QStringLiteral("无法读取LRC文件")));
    EXPECT_EQ(Session().document().rowCount(), 0);
}

TEST_F(WindowFlow, GlobalOffsetAndBakingTheOffsetTag)
{
    PlayerWindow& window = Open("[offset:500]\n[00:01.00]one\n[00:02.50]two\n");
    Prompts().offsetAnswer = -200;
    Trigger(window, "globalOffset");
    EXPECT_EQ(Times(), (std::vector<int>{800, 2300}));
    Trigger(window, "bakeOffset");
    EXPECT_EQ(Session().document().bytes(), "[offset:0]\n[00:00.30]one\n[00:01.80]two\n");
    EXPECT_FALSE(window.findChild<QAction*>("bakeOffset")->isEnabled());
    Prompts().offsetAnswer.reset();
    Trigger(window, "globalOffset");
    EXPECT_EQ(Session().document().undoStack()->count(), 2) << "a cancelled offset changes nothing";
}

TEST_F(WindowFlow, LinesOutOfOrderAreMarkedAndCounted)
{
    PlayerWindow& window = Open("[00:03.00]one\n[00:01.00]two\n[00:05.00]three\n");
    auto* label = window.findChild<QLabel*>("backwardStatus");
    EXPECT_TRUE(label->isVisible());
    EXPECT_TRUE(label->text().startsWith('1'));
    EXPECT_TRUE(window.model().index(0, 0).data(LyricTableModel::BackwardsRole).toBool()) << "'two', at row 0";
    for (int i = 0; i < 21; ++i) Press(QKeySequence(Qt::SHIFT | Qt::Key_Right));
    EXPECT_FALSE(label->isVisible());
}

// S moves the line to the phrase start the analysis found near it.
TEST_F(WindowFlow, SnapMovesTheSelectedLineToItsPhraseStart)
{
    OpenDemo();
    Press({kDown, kDown});
    const int before = Times()[2];
    const std::optional<int> expected = Session().analyzer().snapTime(before);
    ASSERT_TRUE(expected.has_value());
    Press(QKeySequence(Qt::Key_S));
    EXPECT_NE(Times()[2], before);
    EXPECT_NEAR(Times()[2], *expected, 1);
    EXPECT_EQ(Times()[1], Session().document().content().TimeOfTag(1)) << "other lines stay";
}

// Shift+S lists every move; they are applied one by one or all at once.
TEST_F(WindowFlow, SnapAllIsReviewedAndAppliedOneByOneOrAllAtOnce)
{
    OpenDemo();
    const std::vector<SnapProposal> proposals = Session().snapProposals();
    ASSERT_GE(proposals.size(), 3u);
    int listed = 0;
    Prompts().onDialog = [&](QDialog& dialog) {
        auto* review = qobject_cast<SnapReviewDialog*>(&dialog);
        EXPECT_NE(review, nullptr);
        listed = review->findChild<QTableView*>("proposals")->model()->rowCount();
        review->findChild<QPushButton*>("applyOne")->click();
        review->findChild<QPushButton*>("applyOne")->click();
        return 0;
    };
    Press(QKeySequence(Qt::SHIFT | Qt::Key_S));
    EXPECT_EQ(listed, int(proposals.size()));
    const LrcContent& content = Session().document().content();
    EXPECT_EQ(Session().document().undoStack()->count(), 2);
    EXPECT_EQ(content.TimeOfTag(proposals[0].tag), proposals[0].newTimeMs);
    EXPECT_EQ(content.TimeOfTag(proposals[1].tag), proposals[1].newTimeMs);
    EXPECT_EQ(content.TimeOfTag(proposals[2].tag), proposals[2].oldTimeMs);

    // Snap again: what it proposes now is listed and applied at once. That is
    // the moves not taken, and a line moved by the learned lag alone moves by
    // it again (the lines not yet snapped still teach the same lag).
    const std::vector<SnapProposal> rest = Session().snapProposals();
    ASSERT_GE(rest.size(), proposals.size() - 2);
    Prompts().onDialog = [&](QDialog& dialog) {
        listed = dialog.findChild<QTableView*>("proposals")->model()->rowCount();
        dialog.findChild<QPushButton*>("applyAll")->click();
        return 0;
    };
    Press(QKeySequence(Qt::SHIFT | Qt::Key_S));
    EXPECT_EQ(listed, int(rest.size()));
    EXPECT_EQ(Session().document().undoStack()->count(), 3);
    for (const SnapProposal& move : rest) EXPECT_EQ(content.TimeOfTag(move.tag), move.newTimeMs);
}
