// The word features in the real window: the word strip's keys, words tapped
// while the real player plays, words placed by themselves on the demo, and
// the heard line filling word by word.

#include "lrcplayer/ui/LyricTableModel.h"
#include "lrcplayer/ui/PlayerLook.h"
#include "lrcplayer/ui/WordEditor.h"
#include "lrcplayer/ui/WordReviewDialog.h"
#include "lrcplayer/ui/WordStrip.h"
#include "tests/lrcplayer/DemoTimes.h"
#include "tests/lrcplayer/window/WindowFixture.h"
#include "tests/widget/Pixels.h"

#include <QApplication>
#include <QDialog>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QUndoStack>

#include <algorithm>
#include <cmath>

namespace {

using State = CGstPlayer::EPlayState;
const QKeySequence kW(Qt::Key_W), kDown(Qt::Key_Down), kSpace(Qt::Key_Space), kEscape(Qt::Key_Escape);
const QKeySequence kLeft(Qt::Key_Left), kRight(Qt::Key_Right);
const QKeySequence kAltLeft(Qt::ALT | Qt::Key_Left), kAltRight(Qt::ALT | Qt::Key_Right);
const QKeySequence kAltDown(Qt::ALT | Qt::Key_Down);

const char* const kTagged =
    "[00:01.00]<00:01.00>one <00:01.40>two <00:01.80>three<00:02.20>\n"
    "[00:03.00]four five six\n"
    "[00:05.00]seven\n";

}  // namespace

class Words : public WindowTest {
protected:
    WordStrip& Strip() { return *Window().wordStrip(); }
    std::string Line(int n)  // the file's line n, from 1
    {
        const std::string lrc = ReadLrcNow();
        std::size_t begin = 0;
        for (int i = 1; i < n; ++i) begin = lrc.find('\n', begin) + 1;
        return lrc.substr(begin, lrc.find('\n', begin) - begin);
    }
    std::string ReadLrcNow() { return Session().document().bytes(); }
    bool WaitForState(State state)
    {
        return WaitUntil([&] { return Session().player().playState() == state; });
    }
};

// With the strip open its keys are its own: Left/Right choose a word,
// Alt+Left/Right moves it 10 ms and Alt+Down 100 ms, Escape and W close it;
// closed, the arrows nudge the line again.
TEST_F(Words, TheStripKeysChooseAndMoveWordsAndClose)
{
    Open(kTagged, false);
    Press(kW);
    ASSERT_TRUE(Strip().isVisible());
    EXPECT_TRUE(Strip().hasFocus());
    ASSERT_EQ(Strip().line().words.size(), 3u);

    const struct {
        const char* what;
        std::vector<QKeySequence> keys;
        int selected;
        std::string line;
    } steps[] = {
        {"the next word", {kRight}, 1, "[00:01.00]<00:01.00>one <00:01.40>two <00:01.80>three<00:02.20>"},
        {"10 ms later", {kAltRight}, 1, "[00:01.00]<00:01.00>one <00:01.41>two <00:01.80>three<00:02.20>"},
        {"100 ms later", {kAltDown}, 1, "[00:01.00]<00:01.00>one <00:01.51>two <00:01.80>three<00:02.20>"},
        {"stops at the next word", {kAltDown, kAltDown, kAltDown}, 1,
         "[00:01.00]<00:01.00>one <00:01.80>two <00:01.80>three<00:02.20>"},
        {"the first word: not before the line", {kLeft, kLeft, kAltLeft}, 0,
         "[00:01.00]<00:01.00>one <00:01.80>two <00:01.80>three<00:02.20>"},
        {"past the last word stays on it", {kRight, kRight, kRight, kAltLeft}, 2,
         "[00:01.00]<00:01.00>one <00:01.80>two <00:01.80>three<00:02.20>"},
        {"the first word later", {kLeft, kLeft, kAltRight}, 0,
         "[00:01.00]<00:01.01>one <00:01.80>two <00:01.80>three<00:02.20>"},
        {"undone", {QKeySequence(Qt::CTRL | Qt::Key_Z)}, 0,
         "[00:01.00]<00:01.00>one <00:01.80>two <00:01.80>three<00:02.20>"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        Press(step.keys);
        EXPECT_EQ(Strip().selectedWord(), step.selected);
        EXPECT_EQ(Line(1), step.line);
    }
    Press(kEscape);
    EXPECT_FALSE(Strip().isVisible());
    Press(kLeft);
    EXPECT_EQ(Line(1), "[00:00.99]<00:00.99>one <00:01.79>two <00:01.79>three<00:02.19>") << "the line with its words";
    Press(kW);
    EXPECT_TRUE(Strip().isVisible());
    Press(kW);
    EXPECT_FALSE(Strip().isVisible());
}

// A line without word tags shows its words where they are likely sung; moving
// one gives every word of the line its tag, in one step.
TEST_F(Words, MovingAWordOfAnUntaggedLineTagsEveryWord)
{
    Open(kTagged, false);
    Press({kDown, kW});
    ASSERT_EQ(Strip().line().words.size(), 3u);
    EXPECT_EQ(Strip().line().words[0].startMs, 3000);
    Press({kRight, kAltRight});
    const std::string line = Line(2);
    EXPECT_EQ(line.rfind("[00:03.00]<00:03.00>four <00:03.", 0), 0u) << line;
    EXPECT_NE(line.find(">five <"), std::string::npos) << line;
    EXPECT_NE(line.find(">six"), std::string::npos) << line;
    EXPECT_EQ(Session().document().undoStack()->count(), 1);
    EXPECT_EQ(Strip().selectedWord(), 1) << "the selection stays on its word";
}

// A word of an untagged line dragged before the words ahead of it: they make
// way, each 10 ms before the next, and the line's time keeps the first.
TEST_F(Words, DraggingAWordOfAnUntaggedLineEarlierKeepsTheTagsInOrder)
{
    Open(kTagged, false);
    Press({kDown, kW});
    ASSERT_EQ(Strip().line().words.size(), 3u);
    ASSERT_GT(Strip().line().words[1].startMs, 3200) << "guessed after where the last word goes";
    const int y = Strip().height() / 2;
    const QPoint from(int(std::lround(Strip().xOfMs(Strip().line().words[2].startMs))), y);
    const QPoint to(int(std::lround(Strip().xOfMs(3200))), y);
    QTest::mousePress(&Strip(), Qt::LeftButton, {}, from);
    QTest::mouseRelease(&Strip(), Qt::LeftButton, {}, to);
    const std::vector<LrcWord> words = Session().document().words(1);
    ASSERT_EQ(words.size(), 4u) << Line(2);
    EXPECT_TRUE(words[3].isEnd);
    const int six = *words[2].startMs;
    EXPECT_NEAR(six, 3200, 20);
    EXPECT_EQ(*words[1].startMs, six - 10) << Line(2);
    EXPECT_EQ(*words[0].startMs, 3000) << Line(2);
}

// Enter held on the last sung word before a translation: the release is where
// the singing ends, so the translation's tag (which lights it) goes there,
// later than it was, and no end tag comes between the two texts.
TEST_F(Words, AHeldEnterBeforeATranslationMovesItsTagToTheRelease)
{
    Open("[00:03.00]<00:03.00>birds <00:04.00>in <00:04.50>the <00:04.80>trees  <00:05.20>鸟儿在树上歌唱\n");
    Press(kW);
    Press({kRight, kRight, kRight});
    ASSERT_EQ(Strip().selectedWord(), 3);
    Session().seekMs(4850);
    Press(kSpace);
    ASSERT_TRUE(WaitForState(State::Playing));
    ASSERT_TRUE(WaitUntil([&] { return Session().positionMs() >= 4900; }));
    QWidget* strip = &Strip();
    QTest::keyPress(strip, Qt::Key_Return);
    ASSERT_TRUE(WaitUntil([&] { return Session().positionMs() >= 5450; }));
    const int releasedBefore = Session().positionMs();
    QTest::keyRelease(strip, Qt::Key_Return);
    const int releasedAfter = Session().positionMs();
    Press(kSpace);

    const std::vector<LrcWord> words = Session().document().words(0);
    ASSERT_EQ(words.size(), 5u) << Line(1);
    EXPECT_FALSE(words[4].isEnd);
    EXPECT_EQ(words[4].text, QStringLiteral("鸟儿在树上歌唱"));
    EXPECT_GE(*words[4].startMs, releasedBefore / 10 * 10) << Line(1);
    EXPECT_LE(*words[4].startMs, (releasedAfter + 9) / 10 * 10) << Line(1);
    EXPECT_NE(Line(1).find("trees  <"), std::string::npos) << Line(1);
    Session().document().undoStack()->undo();
    EXPECT_EQ(*Session().document().words(0)[4].startMs, 5200) << "the release is one step";
}

// Enter while playing starts the chosen word at the position heard and
// chooses the next; a press held past 150 ms ends the word at its release.
TEST_F(Words, EnterTapsWordsAtThePositionHeardAndAHeldEnterEndsOne)
{
    Open(kTagged);
    Press(kW);
    Session().seekMs(1000);
    Press(kSpace);
    ASSERT_TRUE(WaitForState(State::Playing));
    ASSERT_TRUE(WaitUntil([&] { return Session().positionMs() >= 1100; }));
    QWidget* strip = &Strip();
    std::vector<int> before, after;
    for (int word = 0; word < 2; ++word) {
        Spin(120);
        before.push_back(Session().positionMs());
        QTest::keyClick(strip, Qt::Key_Return);
        after.push_back(Session().positionMs());
        QApplication::processEvents();
    }
    Spin(50);
    const int heldFrom = Session().positionMs();
    QTest::keyPress(strip, Qt::Key_Return);
    Spin(300);
    const int releasedBefore = Session().positionMs();
    QTest::keyRelease(strip, Qt::Key_Return);
    const int releasedAfter = Session().positionMs();
    Press(kSpace);

    const std::vector<LrcWord> words = Session().document().words(0);
    ASSERT_EQ(words.size(), 4u);
    for (int word = 0; word < 2; ++word) {
        SCOPED_TRACE(word);
        EXPECT_GE(*words[std::size_t(word)].startMs, before[std::size_t(word)] / 10 * 10);
        EXPECT_LE(*words[std::size_t(word)].startMs, (after[std::size_t(word)] + 9) / 10 * 10);
    }
    EXPECT_GE(*words[2].startMs, heldFrom / 10 * 10);
    EXPECT_TRUE(words[3].isEnd);
    EXPECT_GE(*words[3].startMs, releasedBefore / 10 * 10);
    EXPECT_LE(*words[3].startMs, (releasedAfter + 9) / 10 * 10);
}

TEST_F(Words, AQuickEnterEndsNoWordAndEnterWhilePausedChangesNothing)
{
    Open("[00:01.00]<00:01.00>one <00:01.40>two\n[00:03.00]x\n");
    Press(kW);
    Session().seekMs(1200);
    const std::string before = ReadLrcNow();
    Press(QKeySequence(Qt::Key_Return));
    EXPECT_EQ(ReadLrcNow(), before) << "paused";
    EXPECT_TRUE(Window().statusBar()->currentMessage().contains(QStringLiteral("播放时"))) << "says to play first";
    Press(kSpace);
    ASSERT_TRUE(WaitForState(State::Playing));
    ASSERT_TRUE(WaitUntil([&] { return Session().positionMs() >= 1500; }));
    Press({kRight, QKeySequence(Qt::Key_Return)});
    Press(kSpace);
    const std::vector<LrcWord> words = Session().document().words(0);
    ASSERT_EQ(words.size(), 2u) << "no end tag";
    EXPECT_GE(*words[1].startMs, 1500);
}

// Ctrl+W places the selected line's words on the demo's syllables; Ctrl+Shift+W
// lists every line without word tags and applies them all as one step.
TEST_F(Words, PlacingWordsOnTheDemoOneLineAndThenAll)
{
    OpenDemo();
    Press({kDown, QKeySequence(Qt::CTRL | Qt::Key_W)});
    const int row = Session().selectedRow();
    EXPECT_TRUE(Session().document().hasWordTags(row));
    EXPECT_EQ(Session().document().undoStack()->count(), 1);

    int listed = 0;
    Prompts().onDialog = [&](QDialog& dialog) {
        auto* table = dialog.findChild<QTableWidget*>(QStringLiteral("lines"));
        listed = table ? table->rowCount() : -1;
        if (auto* review = dynamic_cast<WordReviewDialog*>(&dialog)) review->applyAll();
        return int(QDialog::Accepted);
    };
    Press(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_W));
    EXPECT_EQ(listed, 8) << "the demo's 9 timed lines but the one placed";
    for (int r = 0; r < Session().document().rowCount(); ++r) EXPECT_TRUE(Session().document().hasWordTags(r)) << r;
    EXPECT_EQ(Session().document().undoStack()->count(), 2);
    Session().document().undoStack()->undo();
    EXPECT_FALSE(Session().document().hasWordTags(row + 1));
}

// Drawn to the syllables the analysis heard, the words of the demo's lines
// (at their true starts) land near where they are sung; spread at a usual
// pace alone, half of them would be 100 ms off or more.
TEST_F(Words, PlacedWordsLandOnTheSyllablesHeard)
{
    OpenDemo();
    const std::vector<int> lines = ReadDemoTimesMs(SAMPLES_DIR "/demo.times");
    const std::vector<std::vector<int>> truths = ReadDemoWordsMs(SAMPLES_DIR "/demo.words");
    ASSERT_EQ(lines.size(), truths.size());
    LrcDocument& document = Session().document();
    for (int r = 0; r < int(lines.size()); ++r) document.setTime(r, lines[std::size_t(r)]);
    Prompts().onDialog = [&](QDialog& dialog) {
        if (auto* review = dynamic_cast<WordReviewDialog*>(&dialog)) review->applyAll();
        return int(QDialog::Accepted);
    };
    Press(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_W));
    std::vector<int> errors;
    for (int r = 0; r < int(truths.size()); ++r) {
        const std::vector<LrcWord> words = document.words(r);
        for (std::size_t k = 1; k < truths[std::size_t(r)].size() && k < words.size(); ++k)
            errors.push_back(std::abs(*words[k].startMs - truths[std::size_t(r)][k]));
    }
    ASSERT_GT(errors.size(), 30u);
    std::sort(errors.begin(), errors.end());
    EXPECT_LE(errors[errors.size() / 2], 50) << "the median";
    EXPECT_LE(errors[errors.size() * 4 / 5], 100) << "four in five";
}

// The heard line with word tags fills with the highlight word by word: at
// 1.6 s, halfway through "two", "one" and half of "two" are teal, "three" is not.
TEST_F(Words, TheHeardLineFillsWordByWord)
{
    Open("[00:01.00]<00:01.00>one <00:01.40>two <00:01.80>three<00:02.20>\n[00:03.00]whole line\n", false);
    Session().selectRow(1);
    Window().model().setHeardRow(0);
    Window().model().setHeardPosition(1600);
    QApplication::processEvents();
    QTableView* view = Window().lyricView();
    const QRect cell = view->visualRect(Window().model().index(0, LyricTableModel::TextColumn));
    const QRect area(view->viewport()->mapTo(&Window(), cell.topLeft()), cell.size());
    QFont heardFont = view->font();
    heardFont.setBold(true);  // the heard line's
    const QFontMetrics metrics(heardFont);
    const int sungX = area.left() + 6 + metrics.horizontalAdvance(QStringLiteral("one t"));
    const int halfX = area.left() + 6 + metrics.horizontalAdvance(QStringLiteral("one tw"));
    const int unsungX = area.left() + 6 + metrics.horizontalAdvance(QStringLiteral("one two t"));
    const QImage shot = GrabImage(&Window());
    EXPECT_TRUE(HasColor(shot, QRect(area.left() + 2, area.top() + 2, 4, area.height() - 4), look::kHeardFill, 6));
    EXPECT_TRUE(HasColor(shot, QRect(sungX - 3, area.top() + 2, 2, area.height() - 4), look::kHeardFill, 6));
    EXPECT_FALSE(HasColor(shot, QRect(halfX + 1, area.top() + 2, 2, area.height() - 4), look::kHeardFill, 6))
        << "the rest of \"two\" is not sung yet";
    EXPECT_FALSE(HasColor(shot, QRect(unsungX, area.top() + 2, 20, area.height() - 4), look::kHeardFill, 6));
    EXPECT_TRUE(HasColor(shot, QRect(unsungX, area.top() + 2, 20, area.height() - 4), look::kPanelFill, 6));
    // The number and the time of the heard line are teal whole, as before.
    const QRect time = view->visualRect(Window().model().index(0, LyricTableModel::TimeColumn));
    const QRect timeArea(view->viewport()->mapTo(&Window(), time.topLeft()), time.size());
    EXPECT_FALSE(HasColor(shot, timeArea.adjusted(2, 2, -2, -2), look::kPanelFill, 6));

    // A line without word tags lights whole.
    Window().model().setHeardRow(1);
    Window().model().setHeardPosition(3100);
    QApplication::processEvents();
    const QRect whole = view->visualRect(Window().model().index(1, LyricTableModel::TextColumn));
    const QRect wholeArea(view->viewport()->mapTo(&Window(), whole.topLeft()), whole.size());
    const QImage second = GrabImage(&Window());
    EXPECT_TRUE(HasColor(second, QRect(wholeArea.right() - 30, wholeArea.top() + 2, 20, 10), look::kHeardFill, 6));
}

// Every word has a block inside the strip with its label; a word before its
// line or before a word ahead of it is marked as the lyric view marks a line
// that goes backwards, in red.
TEST_F(Words, TheStripShowsEveryWordAndMarksThoseOutOfOrder)
{
    const struct {
        const char* what;
        const char* lrc;
        std::vector<QString> labels;
    } cases[] = {
        {"in order", "[00:01.00]<00:01.00>one <00:01.40>two\n[00:04.00]x\n", {"one", "two"}},
        {"a word before the one ahead of it", "[00:01.00]<00:01.00>one <00:02.00>two <00:01.50>three <00:02.50>four\n[00:04.00]x\n",
         {"one", "two", "three ↑", "four"}},
        {"a word before its line's time", "[00:02.00]<00:01.00>one <00:02.50>two\n[00:04.00]x\n", {"one ↑", "two"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Open(c.lrc, false);
        Press(kW);
        QApplication::processEvents();
        ASSERT_EQ(Strip().line().words.size(), c.labels.size());
        const QImage shot = GrabImage(&Strip());
        for (int k = 0; k < int(c.labels.size()); ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(Strip().wordLabel(k), c.labels[std::size_t(k)]);
            const bool marked = c.labels[std::size_t(k)].endsWith(QStringLiteral("↑"));
            EXPECT_EQ(Strip().isOutOfOrder(k), marked);
            const QRect block = Strip().wordBlock(k).toAlignedRect();
            EXPECT_TRUE(Strip().rect().contains(block)) << block.x() << " " << block.width();
            EXPECT_GE(block.width(), Strip().fontMetrics().horizontalAdvance(Strip().wordLabel(k)));
            const QRect label(block.left() + 3, block.top() + 2, Strip().fontMetrics().horizontalAdvance(c.labels[std::size_t(k)]), block.height() - 4);
            EXPECT_TRUE(HasColor(shot, label, marked ? look::kBackwards : look::kLineText, 60)) << "its label is drawn";
        }
    }
}

// The strip lights the word being heard, and only that one.
TEST_F(Words, TheStripLightsTheWordBeingHeard)
{
    Open(kTagged, false);
    Press(kW);
    Strip().setPlayhead(1500);  // in "two"
    QApplication::processEvents();
    const QImage shot = GrabImage(&Strip());
    const auto block = [&](int word) {
        const int left = int(Strip().xOfMs(Strip().line().words[std::size_t(word)].startMs)) + 4;
        const int right = word + 1 < int(Strip().line().words.size())
                              ? int(Strip().xOfMs(Strip().line().words[std::size_t(word) + 1].startMs)) - 4
                              : int(Strip().xOfMs(*Strip().line().endTagMs)) - 4;
        return QRect(left, Strip().height() / 2, std::max(2, right - left), 4);
    };
    EXPECT_FALSE(HasColor(shot, block(0), look::kHeardFill, 6));
    EXPECT_TRUE(HasColor(shot, block(1), look::kHeardFill, 6));
    EXPECT_FALSE(HasColor(shot, block(2), look::kHeardFill, 6));
}

// A word's start dragged in the strip moves that word, one step, on release.
TEST_F(Words, DraggingAWordsMarkerMovesIt)
{
    Open(kTagged, false);
    Press(kW);
    QApplication::processEvents();
    const int y = Strip().height() / 2;
    const QPoint from(int(Strip().xOfMs(1400)), y);
    const QPoint to(int(Strip().xOfMs(1600)), y);
    QTest::mousePress(&Strip(), Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, to, Strip().mapToGlobal(to), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(&Strip(), &move);
    QTest::mouseRelease(&Strip(), Qt::LeftButton, {}, to);
    const std::vector<LrcWord> words = Session().document().words(0);
    ASSERT_EQ(words.size(), 4u);
    EXPECT_NEAR(*words[1].startMs, 1600, 20);
    EXPECT_EQ(*words[0].startMs, 1000);
    EXPECT_EQ(*words[2].startMs, 1800);
    EXPECT_EQ(Strip().selectedWord(), 1);
    EXPECT_EQ(Session().document().undoStack()->count(), 1);
}

// R in the strip replays from 1 s before the line.
TEST_F(Words, RInTheStripReplaysFromASecondBeforeTheLine)
{
    Open("[00:00.50]a\n[00:03.00]b c\n");
    Press({kDown, kW, QKeySequence(Qt::Key_R)});
    ASSERT_TRUE(WaitForState(State::Playing));
    const int position = Session().positionMs();
    EXPECT_GE(position, 2000);
    EXPECT_LT(position, 2900) << "before the line";
    Press(kSpace);
}
