// The window draws its own look whatever the desktop: the same pixels under a
// dark desktop's style and palette, teal for the line heard, the light
// panels of the timing tool's family.

#include "lrcplayer/ui/LyricTableModel.h"
#include "lrcplayer/ui/PlayerLook.h"
#include "tests/lrcplayer/window/WindowFixture.h"
#include "tests/widget/DarkDesktop.h"
#include "tests/widget/Pixels.h"

#include <QApplication>
#include <QMenuBar>
#include <QPalette>
#include <QStyleFactory>
#include <QTableView>

class Look : public WindowTest {
protected:
    // The window on an LRC whose first line is heard at the start, the second selected.
    QImage Grab()
    {
        PlayerWindow& window = Open("[00:00.00]heard line\n[00:02.00]selected line\n[00:04.00]third\n", false);
        Session().selectRow(1);
        QApplication::processEvents();
        return GrabImage(&window);
    }
};

TEST_F(Look, TheWindowLooksTheSameUnderADarkDesktop)
{
    const QImage own = Grab();
    SetDarkDesktop();
    const QImage dark = Grab();
    ApplyPlayerLook();
    const QImage restored = Grab();

    ASSERT_FALSE(own.isNull());
    EXPECT_NE(own, dark) << "the dark desktop reaches a window that does not set its look";
    EXPECT_EQ(own.size(), restored.size());
    EXPECT_TRUE(own == restored) << "the window's own look differs under a dark desktop";
}

TEST_F(Look, HeardLineIsTealSelectedLavenderPanelsLight)
{
    Grab();
    QTableView* view = Window().lyricView();
    const auto rowArea = [&](int row) {
        const QRect cell = view->visualRect(Window().model().index(row, LyricTableModel::TextColumn));
        return QRect(view->viewport()->mapTo(&Window(), cell.topLeft()), cell.size());
    };
    const QImage shot = GrabImage(&Window());
    EXPECT_TRUE(HasColor(shot, rowArea(0), look::kHeardFill, 6));
    EXPECT_TRUE(HasColor(shot, rowArea(1), look::kSelectedFill, 6));
    EXPECT_TRUE(HasColor(shot, rowArea(2), look::kPanelFill, 6));
    EXPECT_TRUE(HasColor(shot, QRect(0, Window().menuBar()->height(), 8, 40), look::kBackgroundTop, 12));
}
