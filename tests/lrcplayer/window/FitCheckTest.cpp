// 对齐检查 (F) in the window, on the demo song: its true line starts shifted
// by a known offset are proposed back, shown in the lane while the review is
// open, and applied as one step that undo takes back whole; a file that fits
// proposes nothing, and another song's lyric is told so, with no apply.

#include "lrcplayer/document/TagTime.h"
#include "lrcplayer/ui/FitReviewDialog.h"
#include "lrcplayer/ui/WaveformLane.h"
#include "tests/lrcplayer/DemoTimes.h"
#include "tests/lrcplayer/window/WindowFixture.h"

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

#include <cstdlib>

namespace {

const std::vector<int>& DemoTruth()
{
    static const std::vector<int> truth = ReadDemoTimesMs(SAMPLES_DIR "/demo.times");
    return truth;
}

std::string Tag(int ms) { return "[" + MillisecondClockText(ms) + "]"; }

// The demo's lines tagged at their true starts plus tagShiftMs, after a
// header; the third line's two words tagged 600 ms apart.
std::string DemoLrc(int tagShiftMs, const std::string& header = "[ti:demo]\n")
{
    std::string lrc = header;
    for (std::size_t i = 0; i < DemoTruth().size(); ++i) {
        const int ms = DemoTruth()[i] + tagShiftMs;
        lrc += Tag(ms) + (i == 2 ? "<" + MillisecondClockText(ms) + ">Walk <" + MillisecondClockText(ms + 600) + ">with\n"
                                 : "line\n");
    }
    return lrc;
}

// What the review showed, and the lane behind it.
struct Shown {
    QString intro;
    int moves = -1;
    bool applyOffered = false;
    bool oneByOneOffered = false;
    std::vector<WaveformLane::ProposedPlace> places;
};

}  // namespace

class FitCheck : public WindowTest {
protected:
    // Presses F; the review, when it opens, is looked at, then applied or closed.
    Shown Check(bool apply)
    {
        Shown shown;
        Prompts().onDialog = [&](QDialog& dialog) {
            auto* review = qobject_cast<FitReviewDialog*>(&dialog);
            EXPECT_NE(review, nullptr);
            if (!review) return int(QDialog::Rejected);
            for (const QLabel* label : review->findChildren<QLabel*>()) shown.intro += label->text();
            shown.moves = review->remaining();
            auto* applyAll = review->findChild<QPushButton*>(QStringLiteral("applyAll"));
            shown.applyOffered = !applyAll->isHidden() && applyAll->isEnabled();
            shown.oneByOneOffered = !review->findChild<QPushButton*>(QStringLiteral("applyOne"))->isHidden();
            shown.places = Window().lane()->proposedPlaces();
            if (!apply) return int(QDialog::Rejected);
            applyAll->click();
            return int(QDialog::Accepted);
        };
        Press(QKeySequence(Qt::Key_F));
        return shown;
    }

    void ExpectHeardAtTruth(const char* when)
    {
        SCOPED_TRACE(when);
        ASSERT_EQ(Session().document().rowCount(), int(DemoTruth().size()));
        for (int row = 0; row < int(DemoTruth().size()); ++row)
            EXPECT_NEAR(Session().heardMs(row), DemoTruth()[std::size_t(row)], 50) << "line " << row + 1;
    }
};

// Every line heard 2 s late (tagged 2.5 s late under [offset:500]): the fit
// finds the lines 2 s early, shows each line's new place in the lane, and
// moves them as heard (the offset kept, the words with their line) in one
// step; undo puts back every byte, redo the fit.
TEST_F(FitCheck, AShiftedFileIsMovedBackInOneStepThatUndoTakesBack)
{
    OpenDemo(DemoLrc(2500, "[ti:demo]\n[offset:500]\n"));
    const std::string shifted = Session().document().bytes();
    const Shown shown = Check(true);

    const QRegularExpressionMatch offset = QRegularExpression(QStringLiteral("偏移 −(\\d+\\.\\d+) 秒")).match(shown.intro);
    ASSERT_TRUE(offset.hasMatch()) << shown.intro.toStdString();
    EXPECT_NEAR(offset.captured(1).toDouble(), 2.0, 0.05);
    EXPECT_TRUE(shown.applyOffered);
    EXPECT_FALSE(shown.oneByOneOffered) << "the moves go together";
    EXPECT_EQ(shown.moves, int(DemoTruth().size()));
    ASSERT_EQ(int(shown.places.size()), shown.moves);
    for (const WaveformLane::ProposedPlace& place : shown.places) {
        const int row = Session().document().rowOfTag(place.tag);
        EXPECT_NEAR(place.heardMs, DemoTruth()[std::size_t(row)], 50) << "the lane's place of line " << row + 1;
    }
    EXPECT_TRUE(Window().lane()->proposedPlaces().empty()) << "gone once applied";

    ExpectHeardAtTruth("fitted");
    EXPECT_EQ(Session().document().offsetMs(), 500);
    const std::vector<LrcWord> words = Session().document().words(2);
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(*words[0].startMs, Session().document().timeMs(2));
    EXPECT_EQ(*words[1].startMs - *words[0].startMs, 600) << "the words moved with their line";
    EXPECT_EQ(Session().document().undoStack()->count(), 1);

    const std::string fitted = Session().document().bytes();
    Press(QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(Session().document().bytes(), shifted);
    Press(QKeySequence(Qt::CTRL | Qt::Key_Y));
    EXPECT_EQ(Session().document().bytes(), fitted);
}

// Closing the review moves nothing and takes the ghosts out of the lane.
TEST_F(FitCheck, ClosingTheReviewMovesNothing)
{
    OpenDemo(DemoLrc(1500));
    const std::string before = Session().document().bytes();
    const Shown shown = Check(false);
    EXPECT_GT(shown.moves, 0);
    EXPECT_FALSE(shown.places.empty());
    EXPECT_TRUE(Window().lane()->proposedPlaces().empty());
    EXPECT_EQ(Session().document().bytes(), before);
    EXPECT_EQ(Session().document().undoStack()->count(), 0);
}

// A file that fits, and another song's lines on the demo: the review says
// which, proposes nothing and offers no apply.
TEST_F(FitCheck, AFileThatFitsOrIsNotThisSongsProposesNothing)
{
    const struct {
        const char* what;
        std::string lrc;
        const char* says;
    } files[] = {
        {"fits", DemoLrc(0), "无需移动"},
        {"another song's",
         "[00:01.30]a\n[00:02.10]b\n[00:05.90]c\n[00:09.70]d\n[00:10.20]e\n[00:13.10]f\n[00:17.00]g\n[00:20.10]h\n"
         "[00:21.40]i\n[00:25.10]j\n[00:28.20]k\n",
         "不是这首歌的歌词"},
    };
    OpenDemo();
    for (const auto& file : files) {
        SCOPED_TRACE(file.what);
        m_dir.MakeFile("demo.LRC", file.lrc);
        ASSERT_TRUE(Window().openFiles({m_dir / "demo.mp3", m_dir / "demo.LRC"}));
        ASSERT_TRUE(WaitUntil([this] { return Session().analyzer().isDone(); }, 20000));
        const Shown shown = Check(true);
        EXPECT_TRUE(shown.intro.contains(QString::fromUtf8(file.says))) << shown.intro.toStdString();
        EXPECT_EQ(shown.moves, 0);
        EXPECT_FALSE(shown.applyOffered);
        EXPECT_TRUE(shown.places.empty());
        EXPECT_FALSE(Session().document().isModified());
    }
}
