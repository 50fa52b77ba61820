// Opening, closing and the Edit menu: the unsaved-edits question, messages
// for files that can't be opened, the global offset and baking [offset:],
// snap of one line and the review of snap-all, lines out of order.

#include "files/FileRead.h"
#include "lrcplayer/ui/LyricDelegate.h"
#include "lrcplayer/ui/LyricTableModel.h"
#include "lrcplayer/ui/SnapReviewDialog.h"
#include "tests/lrcplayer/window/WindowFixture.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QStyleOptionViewItem>
#include <QTableView>

#include <algorithm>
#include <filesystem>

namespace {

using Answer = PlayerPrompts::UnsavedAnswer;
const QKeySequence kRight(Qt::Key_Right), kDown(Qt::Key_Down);

// Looks up the action by its object name among the window's children. If the name is missing, the
// failure is recorded with that name and only this helper returns; the calling test goes on.
void Trigger(PlayerWindow& window, const char* action)
{
    QAction* found = window.findChild<QAction*>(action);
    ASSERT_NE(found, nullptr) << action;
    found->trigger();
}

}  // namespace

// Adds nothing to WindowTest; it only gives these tests their own suite name.
class WindowFlow : public WindowTest {};

TEST_F(WindowFlow, ClosingWithUnsavedEditsAsks)
{
    struct Case {
        const char* name;
        Answer answer;
        bool closes;
        const char* file;
    };
    // The Save case expects the whole file rewritten, with its title tag and CRLF line ends kept
    // and only the nudged first time changed to 00:01.01.
    const Case cases[] = {
        {"cancel stays", Answer::Cancel, false, kFourLines},
        {"don't save closes", Answer::Discard, true, kFourLines},
        {"save writes and closes", Answer::Save, true,
         "[ti:keys]\r\n[00:01.01]one\r\n[00:02.50]two\r\n[00:04.00]three\r\n[00:05.20]four\r\n"},
    };
    // Each pass opens kFourLines afresh, so the file starts unedited. The count of 1 on every pass
    // holds only if each Open starts the prompts' count from zero.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerWindow& window = Open(kFourLines);
        Prompts().unsavedAnswer = c.answer;
        // A single nudge is enough to make the document modified, so close() has to ask.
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
    // Two nudges and two undos bring the document back to its unedited state, so closing has
    // nothing to ask about.
    Press({kRight, kRight, QKeySequence(Qt::CTRL | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Z)});
    window.close();
    EXPECT_EQ(Prompts().unsavedAsked, 0);
    EXPECT_FALSE(window.isVisible());
}

// Ctrl+O asks first too; an LRC chosen alone brings the song beside it.
TEST_F(WindowFlow, OpeningAnotherFileAsksAndFindsItsSong)
{
    Open(kFourLines);
    // The LRC's name differs in case from the song's ("Next.LRC" beside "next.mp3"), so finding
    // the song must match names regardless of case.
    m_dir.MakeFile("other/Next.LRC", "[00:00.50]next\r\n");
    std::filesystem::copy_file(GeneratedSong(), m_dir / "other/next.mp3");
    Prompts().openAnswer = {QString::fromStdString(m_dir / "other/Next.LRC")};
    // Edit first, so that each Ctrl+O below meets unsaved edits.
    Press(kRight);
    Prompts().unsavedAnswer = Answer::Cancel;
    Press(QKeySequence(Qt::CTRL | Qt::Key_O));
    EXPECT_EQ(Session().document().rowCount(), 4) << "cancel keeps the edited LRC";
    EXPECT_TRUE(Session().document().isModified());

    Prompts().unsavedAnswer = Answer::Discard;
    Press(QKeySequence(Qt::CTRL | Qt::Key_O));
    // With Discard the new one-line LRC replaces the edited one, and song.lrc on disk keeps its
    // original bytes.
    EXPECT_EQ(Session().document().rowCount(), 1);
    EXPECT_EQ(Session().songPath(), m_dir / "other/next.mp3");
    // "[*]" is Qt's placeholder for the window-modified mark in the title.
    EXPECT_EQ(Window().windowTitle(), QStringLiteral("Sonvale同步LRC歌词播放器 - next.mp3[*]"));
    EXPECT_EQ(Session().selectedRow(), 0);
    EXPECT_EQ(ReadLrc(), kFourLines);

    Prompts().openAnswer.clear();
    // An empty answer stands for a cancelled file dialog. There are three dialog starts for three
    // presses, so the file dialog is shown even on the press whose unsaved question was cancelled.
    Press(QKeySequence(Qt::CTRL | Qt::Key_O));
    const QString here = QString::fromStdString(m_dir.Path()), other = QString::fromStdString(m_dir / "other");
    EXPECT_EQ(Prompts().dialogStarts, QStringList({here, here, other})) << "the dialog starts beside the song";
}

// The song and its LRC chosen together, the LRC first.
TEST_F(WindowFlow, OpeningAnLrcAndItsSongInAnyOrder)
{
    Open(kFourLines, false);
    m_dir.MakeFile("pair/Song.LRC", "[00:00.50]next\r\n");
    std::filesystem::copy_file(GeneratedSong(), m_dir / "pair/Song.mp3");
    // The two paths are sorted by kind rather than by position, so the LRC can come first.
    Prompts().openAnswer = {QString::fromStdString(m_dir / "pair/Song.LRC"),
                            QString::fromStdString(m_dir / "pair/Song.mp3")};
    Press(QKeySequence(Qt::CTRL | Qt::Key_O));
    EXPECT_EQ(Session().songPath(), m_dir / "pair/Song.mp3");
    EXPECT_EQ(Session().document().path(), m_dir / "pair/Song.LRC");
    EXPECT_TRUE(Prompts().errors.isEmpty()) << Prompts().errors.join('\n').toStdString();
}

TEST_F(WindowFlow, FilesThatCantBeOpenedAreToldAndTheLrcStillShows)
{
    m_dir.MakeFile("song.lrc", kFourLines);
    Open(kFourLines, false);
    // The missing song is reported through the event loop, hence the wait. The LRC given with it
    // still loads all 4 rows.
    Window().openFiles({m_dir / "missing.mp3", LrcPath()});
    ASSERT_TRUE(WaitUntil([&] { return !Prompts().errors.isEmpty(); }));
    EXPECT_TRUE(Prompts().errors.last().contains(QStringLiteral("missing.mp3"))) << Prompts().errors.last().toStdString();
    EXPECT_TRUE(Prompts().errors.last().contains(CGstPlayer::failureText(CGstPlayer::EOpenFailure::NoSuchFile)));
    EXPECT_EQ(Session().document().rowCount(), 4);

    // An empty song path opens the LRC alone. A missing LRC is reported at once, without waiting,
    // and leaves the document with 0 rows.
    Window().openFiles({"", m_dir / "missing.lrc"});
    EXPECT_TRUE(Prompts().errors.last().startsWith(QStringLiteral("无法读取LRC文件")));
    EXPECT_EQ(Session().document().rowCount(), 0);

    // A file that is no LRC is told with its reason.
    m_dir.MakeFile("words.lrc", "just words\r\n");
    Window().openFiles({"", m_dir / "words.lrc"});
    EXPECT_TRUE(Prompts().errors.last().contains(QStringLiteral("没有时间标签"))) << Prompts().errors.last().toStdString();
}

TEST_F(WindowFlow, GlobalOffsetAndBakingTheOffsetTag)
{
    // Times() ignores the [offset:500] tag, so the global -200 ms turns 1000 and 2500 into 800 and
    // 2300.
    PlayerWindow& window = Open("[offset:500]\n[00:01.00]one\n[00:02.50]two\n");
    Prompts().offsetAnswer = -200;
    Trigger(window, "globalOffset");
    EXPECT_EQ(Times(), (std::vector<int>{800, 2300}));
    // Baking subtracts the tag's 500 from every time and writes the tag as 0: 800 becomes 300
    // (00:00.30) and 2300 becomes 1800 (00:01.80). After that there is nothing left to bake, so
    // the action is disabled.
    Trigger(window, "bakeOffset");
    EXPECT_EQ(Session().document().bytes(), "[offset:0]\n[00:00.30]one\n[00:01.80]two\n");
    EXPECT_FALSE(window.findChild<QAction*>("bakeOffset")->isEnabled());
    Prompts().offsetAnswer.reset();
    Trigger(window, "globalOffset");
    // The two undo steps are the offset and the bake; the cancelled third offset added none.
    EXPECT_EQ(Session().document().undoStack()->count(), 2) << "a cancelled offset changes nothing";
}

TEST_F(WindowFlow, LinesOutOfOrderAreMarkedAndCounted)
{
    // Rows are in time order, so 'two' (1000 ms) is row 0 even though in the file it follows 'one'
    // (3000 ms); that makes it the one line marked and counted.
    PlayerWindow& window = Open("[00:03.00]one\n[00:01.00]two\n[00:05.00]three\n");
    auto* label = window.findChild<QLabel*>("backwardStatus");
    EXPECT_TRUE(label->isVisible());
    EXPECT_TRUE(label->text().startsWith('1'));
    EXPECT_TRUE(window.model().index(0, 0).data(LyricTableModel::BackwardsRole).toBool()) << "'two', at row 0";
    // These presses carry the selected 'two' later, past 3000 ms, so it no longer precedes a line
    // ahead of it and the label hides.
    for (int i = 0; i < 21; ++i) Press(QKeySequence(Qt::SHIFT | Qt::Key_Right));
    EXPECT_FALSE(label->isVisible());
}

// The marked time shows whole with its ↑, also in bold as the line heard.
TEST_F(WindowFlow, AMarkedTimeShowsWholeWithItsMark)
{
    PlayerWindow& window = Open("[00:03.00]one\n[00:01.00]two\n[00:05.00]three\n");
    const QModelIndex time = window.model().index(0, LyricTableModel::TimeColumn);
    QStyleOptionViewItem option;
    option.font = window.lyricView()->font();
    option.fontMetrics = QFontMetrics(option.font);
    // The rect is the cell as laid out in the real view, so the check shows the time and its ↑ fit
    // the actual column width without being cut.
    option.rect = window.lyricView()->visualRect(time);
    EXPECT_EQ(LyricDelegate::shownText(option, time), QStringLiteral("00:01.00 ↑"));
    // Making the row the heard one switches it to bold; the expected text stays the same, so the
    // bold time must still fit.
    window.model().setHeardRow(0);
    EXPECT_EQ(LyricDelegate::shownText(option, time), QStringLiteral("00:01.00 ↑"));
}

TEST_F(WindowFlow, AFailedSaveSaysWhy)
{
    Open(kFourLines);
    Prompts().saveAsAnswer = QString::fromStdString(m_dir / "missing/song.lrc");
    // Save As points into a folder that doesn't exist. The failure is reported once and the edits
    // stay unsaved.
    Press({kRight, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)});
    ASSERT_EQ(Prompts().errors.size(), 1);
    EXPECT_TRUE(Prompts().errors[0].contains(QStringLiteral("文件夹不存在"))) << Prompts().errors[0].toStdString();
    EXPECT_TRUE(Session().document().isModified());
}

// S moves the line where snap-all (Shift+S) would put it.
TEST_F(WindowFlow, SnapMovesTheSelectedLineWhereSnapAllWould)
{
    OpenDemo();
    Press({kDown, kDown});
    const int before = Times()[2];
    // The line is followed by its tag rather than its row, because a snap can reorder rows.
    const int tag = Session().document().tagAtRow(2);
    std::optional<int> expected;
    for (const SnapProposal& p : Session().analyzer().proposeSnaps(Session().document().content())) {
        if (p.tag == tag) expected = p.newTimeMs;
    }
    ASSERT_TRUE(expected.has_value());
    Press(QKeySequence(Qt::Key_S));
    EXPECT_NE(Times()[2], before);
    EXPECT_EQ(Session().document().content().TimeOfTag(tag), *expected);
    // Row 1 is compared with tag 1's time to check that snapping one line left its neighbour
    // alone.
    EXPECT_EQ(Times()[1], Session().document().content().TimeOfTag(1)) << "other lines stay";
}

// S on the first line, moved off its start: no line before it bounds the
// move, the next line does.
TEST_F(WindowFlow, SnapMovesTheFirstLineToo)
{
    OpenDemo();
    Press({QKeySequence(Qt::SHIFT | Qt::Key_Right), QKeySequence(Qt::SHIFT | Qt::Key_Right)});
    const int before = Times()[0];
    // The first line has no lower bound, and the next line's time caps the move. The expected move
    // must exceed 1 ms, so that the tolerance below can't pass a line that never moved.
    const std::optional<int> expected = Session().analyzer().snapTime(before, BoundsBetween(std::nullopt, Times()[1]));
    ASSERT_TRUE(expected.has_value());
    ASSERT_GT(std::abs(*expected - before), 1);
    Press(QKeySequence(Qt::Key_S));
    EXPECT_NEAR(Times()[0], *expected, 1);
}

// An LRC opened alone after a song was analysed: nothing of that song is
// left to snap to, and S and Shift+S say so.
TEST_F(WindowFlow, ALoneLrcAfterASongSnapsToNothing)
{
    OpenDemo();
    ASSERT_FALSE(Session().analyzer().phraseStarts().empty());
    // The demo's LRC is copied into a folder with no song and opened without one, which should
    // drop the analysed song.
    m_dir.MakeFile("lone/lone.LRC", ReadWholeFile(m_dir / "demo.LRC").value_or(""));
    Window().openFiles({"", m_dir / "lone/lone.LRC"});
    // Gives any result queued by the stopped analysis time to arrive, so that a late snap target
    // would show in the times compared below.
    Spin(300);  // anything the stopped analysis would still say
    const std::vector<int> before = Times();
    ASSERT_GE(before.size(), 3u);
    bool reviewed = false;
    Prompts().onDialog = [&](QDialog&) {
        reviewed = true;
        return 0;
    };
    for (const QKeySequence& snap : {QKeySequence(Qt::Key_S), QKeySequence(Qt::SHIFT | Qt::Key_S)}) {
        Press({kDown, kDown, snap});
        EXPECT_EQ(Times(), before);
        EXPECT_TRUE(Window().statusBar()->currentMessage().startsWith(QStringLiteral("没有打开歌曲")))
            << Window().statusBar()->currentMessage().toStdString();
    }
    // Neither key may reach the review dialog when there is nothing to snap to.
    EXPECT_FALSE(reviewed);
}

// Shift+S lists every move, weakest first; they are applied one by one or all
// at once.
TEST_F(WindowFlow, SnapAllIsReviewedAndAppliedOneByOneOrAllAtOnce)
{
    OpenDemo();
    // The review is expected to list the proposals in this weakest-first order.
    const std::vector<SnapProposal> proposals = WeakestFirst(Session().snapProposals());
    ASSERT_GE(proposals.size(), 3u);
    int listed = 0;
    std::vector<int> numbers;
    Prompts().onDialog = [&](QDialog& dialog) {
        auto* review = qobject_cast<SnapReviewDialog*>(&dialog);
        EXPECT_NE(review, nullptr);
        const QAbstractItemModel* table = review->findChild<QTableView*>("proposals")->model();
        listed = table->rowCount();
        for (int i = 0; i < listed; ++i) numbers.push_back(table->index(i, 0).data().toInt());
        // Two clicks on applyOne apply the first two listed proposals, each as its own undo step
        // (hence the count of 2). The third proposal keeps its old time.
        review->findChild<QPushButton*>("applyOne")->click();
        review->findChild<QPushButton*>("applyOne")->click();
        return 0;
    };
    Press(QKeySequence(Qt::SHIFT | Qt::Key_S));
    EXPECT_EQ(listed, int(proposals.size()));
    std::vector<int> viewNumbers;
    // Rows are numbered from 1 in the view, so a proposal's number is its tag's current row plus
    // one.
    for (const SnapProposal& move : proposals) viewNumbers.push_back(Session().document().rowOfTag(move.tag) + 1);
    EXPECT_EQ(numbers, viewNumbers) << "weakest first, numbered as the lyric view numbers them";
    const LrcContent& content = Session().document().content();
    EXPECT_EQ(Session().document().undoStack()->count(), 2);
    EXPECT_EQ(content.TimeOfTag(proposals[0].tag), proposals[0].newTimeMs);
    EXPECT_EQ(content.TimeOfTag(proposals[1].tag), proposals[1].newTimeMs);
    EXPECT_EQ(content.TimeOfTag(proposals[2].tag), proposals[2].oldTimeMs);

    // Snap again: the moves not taken are listed and applied at once; the two
    // lines moved already stay where snap put them.
    const std::vector<SnapProposal> rest = Session().snapProposals();
    std::vector<int> restTags, notTaken;
    for (const SnapProposal& move : rest) restTags.push_back(move.tag);
    for (std::size_t i = 2; i < proposals.size(); ++i) notTaken.push_back(proposals[i].tag);
    std::sort(restTags.begin(), restTags.end());
    // Sorted on both sides, so only which tags are proposed is compared, not their order.
    std::sort(notTaken.begin(), notTaken.end());
    EXPECT_EQ(restTags, notTaken);
    Prompts().onDialog = [&](QDialog& dialog) {
        listed = dialog.findChild<QTableView*>("proposals")->model()->rowCount();
        // applyAll applies the whole list as a single undo step, taking the count from 2 to 3.
        dialog.findChild<QPushButton*>("applyAll")->click();
        return 0;
    };
    Press(QKeySequence(Qt::SHIFT | Qt::Key_S));
    EXPECT_EQ(listed, int(rest.size()));
    EXPECT_EQ(Session().document().undoStack()->count(), 3);
    for (const SnapProposal& move : rest) EXPECT_EQ(content.TimeOfTag(move.tag), move.newTimeMs);

    // A third time: every line sits where snap put it, none drifts further.
    const std::vector<int> snapped = Times();
    bool reviewed = false;
    Prompts().onDialog = [&](QDialog&) {
        reviewed = true;
        return 0;
    };
    // With every line already at its snap time there are no proposals, so the dialog never opens
    // and nothing changes.
    Press(QKeySequence(Qt::SHIFT | Qt::Key_S));
    EXPECT_FALSE(reviewed);
    EXPECT_EQ(Times(), snapped);
    EXPECT_EQ(Session().document().undoStack()->count(), 3);
}

// The view shows a moved time as a save writes it, every digit included.
TEST_F(WindowFlow, AMovedTimeShowsAsItIsWritten)
{
    // The first time has four fraction digits and the second has none.
    PlayerWindow& window = Open("[00:08.1234]one\n[00:09]two\n");
    Press({kRight, kDown, kRight});
    // A 10 ms nudge keeps all four digits: 8.1234 s becomes 8.1334 s.
    EXPECT_EQ(window.model().index(0, LyricTableModel::TimeColumn).data().toString(), QStringLiteral("00:08.1334"));
    // A time written without a fraction gains two digits once nudged: 9 s becomes 00:09.01.
    EXPECT_EQ(window.model().index(1, LyricTableModel::TimeColumn).data().toString(), QStringLiteral("00:09.01"));
}
