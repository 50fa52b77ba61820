// The main window as it looks in an offscreen grab: the skin behind every
// control, the blinking notice over the skin, the icon while minimized and the
// lyric display showing the line being sung.

#include "platform/PackedImage.h"
#include "tests/widget/DialogFixture.h"
#include "tests/widget/Pixels.h"

#include <QAbstractButton>

namespace {

const QColor kPanelFill(227, 241, 255);
const QColor kTitlePink(255, 0, 128);
constexpr int kNoticeTimer = 3;

QImage Skin() { return LoadPackedImage(":/bitmap/132").convertToFormat(QImage::Format_RGB32); }

// The rectangles of the window's visible controls.
std::vector<QRect> ControlRects(QWidget* window)
{
    std::vector<QRect> rects;
    for (QWidget* child : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->isVisible()) rects.push_back(child->geometry());
    return rects;
}

bool IsBare(const std::vector<QRect>& controls, int x, int y)
{
    return std::none_of(controls.begin(), controls.end(),
                        [&](const QRect& r) { return r.contains(x, y); });
}

// The box of the bare pixels of the window that are not the skin's.
QRect BareSkinDifference(QWidget* window)
{
    const QImage shown = GrabImage(window);
    const QImage skin = Skin();
    const std::vector<QRect> controls = ControlRects(window);
    return BoxOf(shown, shown.rect(), [&](int x, int y) {
        return shown.pixel(x, y) != skin.pixel(x, y) && IsBare(controls, x, y);
    });
}

// Every pixel of the notice is the skin's or a blend of it with `text`, and
// some of them are the text colour itself.
void ExpectNoticeInColor(CLyricSyncDlg& dlg, const QColor& text)
{
    const QRect notice = dlg.m_notice.GetSafeHwnd()->geometry();
    const QImage shown = GrabImage(dlg.GetSafeHwnd());
    const QImage skin = Skin();
    int inked = 0;
    int worst = 0;
    for (int y = notice.top(); y <= notice.bottom(); ++y) {
        for (int x = notice.left(); x <= notice.right(); ++x) {
            if (shown.pixel(x, y) == skin.pixel(x, y)) continue;
            ++inked;
            const int off = DistanceFromBlend(shown.pixelColor(x, y), skin.pixelColor(x, y), text);
            worst = std::max(worst, off);
        }
    }
    EXPECT_GT(inked, 200) << "the notice's text is drawn";
    EXPECT_LE(worst, 40) << "a pixel of the notice is neither skin nor text colour";
    EXPECT_TRUE(HasColor(shown, notice, text));
}

}  // namespace

TEST(WindowLook, SkinShowsUnscaledAtTheOriginWhereNoControlIs)
{
    RunDialog("", [&](CLyricSyncDlg& dlg) {
        QWidget* window = dlg.GetSafeHwnd();
        ASSERT_EQ(Skin().size(), window->size());
        const QRect differing = BareSkinDifference(window);
        EXPECT_TRUE(differing.isNull())
            << "bare pixels differ from the skin within " << differing.x() << "," << differing.y()
            << " " << differing.width() << "x" << differing.height();

        const QImage shown = GrabImage(window);
        const QPoint lowerPanel(520, 470);  // right of the row of path and line fields
        ASSERT_TRUE(IsBare(ControlRects(window), lowerPanel.x(), lowerPanel.y()));
        EXPECT_EQ(shown.pixelColor(lowerPanel), kPanelFill);
        EXPECT_TRUE(HasColor(shown, QRect(0, 0, 720, 37), kTitlePink)) << "the title is pink";
        dlg.EndDialog(IDCANCEL);
    });
}

// The skin frames the list and the player with a thin sunken edge just outside
// each: dark above and left, white below and right.
TEST(WindowLook, SunkenFramesSurroundTheListAndThePlayer)
{
    const QColor darkEdge(150, 158, 214);
    RunDialog("", [&](CLyricSyncDlg& dlg) {
        const QImage shown = GrabImage(dlg.GetSafeHwnd());
        struct Case {
            const char* name;
            int id;
        };
        const Case cases[] = {{"lyric list", IDC_LYRIC_LIST}, {"player", IDC_PLAYER}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const QRect r = dlg.GetDlgItemWidget(c.id)->geometry();
            const auto allOf = [&](const QRect& line, const QColor& color) {
                return InkBox(shown, line, color, 0).isNull();
            };
            const QRect above(r.left(), r.top() - 1, r.width(), 1);
            const QRect left(r.left() - 1, r.top(), 1, r.height());
            const QRect below(r.left(), r.bottom() + 1, r.width(), 1);
            const QRect right(r.right() + 1, r.top(), 1, r.height());
            EXPECT_TRUE(allOf(above, darkEdge)) << "top";
            EXPECT_TRUE(allOf(left, darkEdge)) << "left";
            EXPECT_TRUE(allOf(below, Qt::white)) << "bottom";
            EXPECT_TRUE(allOf(right, Qt::white)) << "right";
        }
        dlg.EndDialog(IDCANCEL);
    });
}

// The notice starts black; each blink tick turns it blue on an odd count of
// ticks of the process and red on an even one.
TEST(WindowLook, NoticeBlinksOverTheSkin)
{
    RunDialog("", [&](CLyricSyncDlg& dlg) {
        {
            SCOPED_TRACE("before the first tick");
            ExpectNoticeInColor(dlg, Qt::black);
        }
        for (int tick = 1; tick <= 3; ++tick) {
            SCOPED_TRACE("tick " + std::to_string(tick));
            ASSERT_TRUE(dlg.FireTimer(kNoticeTimer));
            QApplication::processEvents();
            const bool odd = s_nBlinkTicks % 2 == 1;
            ExpectNoticeInColor(dlg, odd ? QColor(0, 0, 255) : QColor(255, 0, 0));
        }
        dlg.EndDialog(IDCANCEL);
    });
}

TEST(WindowLook, MinimizeButtonMinimizesAndTheIconShowsInTheMiddle)
{
    RunDialog("", [&](CLyricSyncDlg& dlg) {
        QWidget* window = dlg.GetSafeHwnd();
        auto* button = qobject_cast<QAbstractButton*>(dlg.GetDlgItemWidget(IDC_MINIMIZE));
        ASSERT_NE(button, nullptr);
        button->click();
        QApplication::processEvents();
        EXPECT_TRUE(window->windowState() & Qt::WindowMinimized);
        EXPECT_FALSE(dlg.IsModalLoopEnded());

        const QRect icon = BareSkinDifference(window);
        ASSERT_FALSE(icon.isNull()) << "the icon is drawn";
        EXPECT_LE(icon.width(), 32);
        EXPECT_LE(icon.height(), 32);
        const QPoint offCentre = icon.center() - window->rect().center();
        EXPECT_LE(offCentre.manhattanLength(), 4) << "the icon is centred";
        dlg.EndDialog(IDCANCEL);
    });
}

TEST(WindowLook, LyricDisplayShowsTheSungLineInItsShowColor)
{
    const QColor showColor(205, 92, 92);
    const QColor foreColor(0, 128, 128);
    RunDialog("", [&](CLyricSyncDlg& dlg) {
        TempDir dir;
        dir.MakeFile("song.lrc", "[00:01.00]First line\r\n[00:04.00]Second line\r\n"
                                 "[00:09.00]Third line\r\n");
        dlg.m_lrcShow.LoadLrcFile(dir / "song.lrc");
        dlg.m_lrcShow.ShowClock("5.0");
        QApplication::processEvents();

        const QImage shown = GrabImage(dlg.m_lrcShow.GetSafeHwnd());
        const QRect sung = BoxOf(shown, shown.rect(), [&](int x, int y) {
            return ColorDistance(shown.pixelColor(x, y), showColor) <= 60;
        });
        ASSERT_FALSE(sung.isNull()) << "a line is in the show colour";
        const QRect above(0, 0, shown.width(), sung.top());
        const QRect below(0, sung.bottom() + 1, shown.width(), shown.height() - sung.bottom() - 1);
        EXPECT_TRUE(HasColor(shown, above, foreColor)) << "clock and line before: fore colour";
        EXPECT_TRUE(HasColor(shown, below, foreColor)) << "the line after: fore colour";
        EXPECT_EQ(shown.pixelColor(1, shown.height() - 2), QColor(Qt::white));
        dlg.EndDialog(IDCANCEL);
    });
}

// The window hands the window system its icon in every size drawn, so panels
// and switchers at any scale pick a sharp one.
TEST(WindowLook, WindowIconCarriesEverySize)
{
    RunDialog("", [&](CLyricSyncDlg& dlg) {
        QList<int> sides;
        for (const QSize& size : dlg.GetSafeHwnd()->windowIcon().availableSizes()) {
            EXPECT_EQ(size.width(), size.height());
            sides.push_back(size.width());
        }
        std::sort(sides.begin(), sides.end());
        EXPECT_EQ(sides, QList<int>({16, 24, 32, 48, 64, 128, 256}));
        dlg.EndDialog(IDCANCEL);
    });
}
