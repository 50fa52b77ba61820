// The waveform lane with the mouse: a click seeks, a drag of a line's marker
// moves the line (one edit, on release), Ctrl+wheel and +/- zoom.

#include "lrcplayer/ui/WaveformLane.h"
#include "tests/lrcplayer/window/WindowFixture.h"

#include <QTest>
#include <QWheelEvent>

#include <cmath>

namespace {

constexpr int kWaveY = 60;  // below the markers' flags

QPoint At(WaveformLane* lane, int ms) { return {int(std::lround(lane->xOfMs(ms))), kWaveY}; }

}  // namespace

class Lane : public WindowTest {};

TEST_F(Lane, AClickSeeksThere)
{
    WaveformLane* lane = Open(kFourLines).lane();
    QTest::mouseClick(lane, Qt::LeftButton, {}, At(lane, 3300));
    EXPECT_NEAR(Session().positionMs(), 3300, lane->msPerPixel() + 1);
    EXPECT_EQ(Times(), (std::vector<int>{1000, 2500, 4000, 5200}));
}

TEST_F(Lane, DraggingAMarkerMovesItsLineInOneEdit)
{
    WaveformLane* lane = Open(kFourLines).lane();
    const QPoint from = At(lane, 2500) + QPoint(2, 0);  // within grabbing distance of the line
    const QPoint to = At(lane, 3000);
    QTest::mousePress(lane, Qt::LeftButton, {}, from);
    for (int x = from.x(); x <= to.x(); x += 10) QTest::mouseMove(lane, QPoint(x, kWaveY));
    QTest::mouseMove(lane, to);
    EXPECT_EQ(Times()[1], 2500) << "nothing moves before the release";
    QTest::mouseRelease(lane, Qt::LeftButton, {}, to);
    EXPECT_NEAR(Times()[1], 3000, lane->msPerPixel());
    EXPECT_EQ(SelectedText(), QStringLiteral("two"));
    EXPECT_EQ(Session().document().undoStack()->count(), 1);
    EXPECT_EQ(Session().positionMs(), 0) << "a drag does not seek";
    Session().document().undoStack()->undo();
    EXPECT_EQ(Times()[1], 2500);
}

TEST_F(Lane, CtrlWheelAndPlusMinusZoom)
{
    WaveformLane* lane = Open(kFourLines).lane();
    const double start = lane->msPerPixel();
    const QPoint anchor = At(lane, 2000);
    QWheelEvent in(anchor, lane->mapToGlobal(anchor), {}, QPoint(0, 360), Qt::NoButton, Qt::ControlModifier,
                   Qt::NoScrollPhase, false);
    QApplication::sendEvent(lane, &in);
    EXPECT_LT(lane->msPerPixel(), start);
    EXPECT_NEAR(lane->msAtX(anchor.x()), 2000, lane->msPerPixel()) << "the time under the pointer stays";
    const double zoomed = lane->msPerPixel();
    Press(QKeySequence(Qt::Key_Minus));
    EXPECT_GT(lane->msPerPixel(), zoomed);
    Press(QKeySequence(Qt::Key_Plus));
    EXPECT_DOUBLE_EQ(lane->msPerPixel(), zoomed);
}

// Zoomed in, the lane shows a part of the song: the selected line's marker is
// brought into view, and Home brings the lane back to the start.
TEST_F(Lane, FollowsTheSelectedLineAndHome)
{
    WaveformLane* lane = Open(kFourLines).lane();
    for (int i = 0; i < 3; ++i) Press(QKeySequence(Qt::Key_Plus));
    ASSERT_LT(lane->width() * lane->msPerPixel(), 1500) << "zoomed in: the lane shows less than the gaps";
    const auto inView = [lane](int ms) { return lane->xOfMs(ms) >= 0 && lane->xOfMs(ms) <= lane->width(); };
    const QKeySequence up(Qt::Key_Up), down(Qt::Key_Down);
    for (const QKeySequence& key : {down, down, down, up, up, up}) {
        Press(key);
        EXPECT_TRUE(inView(Times()[std::size_t(Session().selectedRow())])) << "row " << Session().selectedRow();
    }
    ASSERT_GT(lane->leftMs(), 0);
    Press(QKeySequence(Qt::Key_Home));
    EXPECT_EQ(lane->leftMs(), 0);
    EXPECT_EQ(Session().selectedRow(), 0);
}
