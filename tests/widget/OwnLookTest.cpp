// The window is a skin: it, the player's bar and the message boxes look the
// same under a dark desktop, the bar's icons are the program's own, the small
// buttons' captions fit, and message boxes answer in Chinese.

#include "components/player/GstTransportBar.h"
#include "platform/Look.h"
#include "tests/widget/DialogFixture.h"
#include "tests/widget/DarkDesktop.h"
#include "tests/widget/Pixels.h"

#include <QAbstractButton>
#include <QIcon>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTimer>
#include <QToolButton>

#include <memory>

namespace {

// An icon theme like a dark desktop's: light media icons.
class CLightIconTheme {
public:
    CLightIconTheme()
    {
        m_dir.MakeFolder("light/16x16");
        m_dir.MakeFile("light/index.theme",
                       "[Icon Theme]\nName=light\nDirectories=16x16\n[16x16]\nSize=16\nType=Fixed\n");
        QImage light(16, 16, QImage::Format_ARGB32);
        light.fill(QColor(235, 235, 235));
        for (const char* name : {"media-playback-start", "media-playback-pause", "media-playback-stop"})
            light.save(QString::fromStdString(m_dir / ("light/16x16/" + std::string(name) + ".png")));
        QIcon::setThemeSearchPaths({QString::fromStdString(m_dir.Path())});
        QIcon::setThemeName(QStringLiteral("light"));
    }
    ~CLightIconTheme() { QIcon::setThemeName(QString()); }

private:
    TempDir m_dir;
};


// The window with lines loaded, the second one selected.
QImage GrabWindow()
{
    QImage shot;
    RunDialog("", [&](CLyricSyncDlg& dlg) {
        LoadLines(dlg, {"one", "two", "three", "four", "five", "six"});
        dlg.m_lyricList.SetCurSel(1);
        dlg.m_editAudioPath.SetWindowText("/music/song.mp3");
        dlg.m_editTextPath.SetWindowText("/music/song.txt");
        QApplication::processEvents();
        shot = GrabImage(dlg.GetSafeHwnd());
        dlg.EndDialog(IDCANCEL);
    });
    return shot;
}

// The real player's bar at its place in the window's size, media open.
QImage GrabTransportBar(bool bPlaying)
{
    CGstTransportBar bar(nullptr, STransportActions{});
    bar.resize(347, 45);
    bar.ShowMediaOpen(true);
    bar.ShowPlaying(bPlaying);
    bar.ShowTime(65.0, 200.0);
    bar.show();
    QApplication::processEvents();
    return GrabImage(&bar);
}

// A question box on screen, as the program shows it.
QImage GrabQuestionBox()
{
    QImage shot;
    AfxSetPromptHandler(nullptr);
    QTimer::singleShot(0, [&] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            shot = GrabImage(box);
            box->close();
        }
    });
    AfxGetPromptHandler().MessageBox(nullptr, "制作完成,是否现在生成lrc同步文件？", "提示",
                                     MB_YESNO | MB_ICONQUESTION);
    return shot;
}

struct LookShots {
    QImage window, playingBar, pausedBar, box;
};

LookShots GrabAll()
{
    return {GrabWindow(), GrabTransportBar(true), GrabTransportBar(false), GrabQuestionBox()};
}

// The pixels where two images differ at all.
QRect Differences(const QImage& a, const QImage& b)
{
    if (a.size() != b.size()) return a.rect() | b.rect();
    return BoxOf(a, a.rect(), [&](int x, int y) { return a.pixel(x, y) != b.pixel(x, y); });
}

// The box of the caption's ink inside the button's frame: grey to black pixels
// clearly darker than the face (a focus frame is blue).
QRect CaptionInk(const QImage& button)
{
    const QRect insideFrame = button.rect().adjusted(1, 1, -1, -1);
    return BoxOf(button, insideFrame, [&](int x, int y) {
        const QColor c = button.pixelColor(x, y);
        const int spread = std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()});
        return qGray(c.rgb()) < 160 && spread < 40;
    });
}

}  // namespace

TEST(OwnLook, WindowBarAndBoxesLookTheSameUnderADarkDesktop)
{
    const LookShots own = GrabAll();
    const CLightIconTheme iconTheme;
    SetDarkDesktop();
    AfxApplyOwnLook();
    const LookShots underDark = GrabAll();

    ASSERT_FALSE(own.window.isNull());
    ASSERT_FALSE(own.box.isNull());
    EXPECT_TRUE(Differences(own.window, underDark.window).isNull());
    EXPECT_TRUE(Differences(own.playingBar, underDark.playingBar).isNull());
    EXPECT_TRUE(Differences(own.pausedBar, underDark.pausedBar).isNull());
    EXPECT_TRUE(Differences(own.box, underDark.box).isNull());
    EXPECT_FALSE(Differences(own.playingBar, own.pausedBar).isNull()) << "pause and play differ";
}

// The time and the icons are dark on the light bar, as the program draws them.
TEST(OwnLook, TransportBarShowsDarkTimeAndIcons)
{
    CGstTransportBar bar(nullptr, STransportActions{});
    bar.resize(347, 45);
    bar.ShowMediaOpen(true);
    bar.ShowTime(65.0, 200.0);
    bar.show();
    QApplication::processEvents();
    for (const char* name : {"playPause", "stop", "time"}) {
        SCOPED_TRACE(name);
        QWidget* part = bar.findChild<QWidget*>(name);
        ASSERT_NE(part, nullptr);
        const QImage shot = GrabImage(part);
        EXPECT_FALSE(CaptionInk(shot).isNull()) << "nothing dark is drawn";
    }
}

// Every push button's caption is drawn whole inside its frame, with a column
// of face to either side, the 41x21 "退0.5s" and "进0.5s" included.
TEST(OwnLook, CaptionsFitTheirButtons)
{
    RunDialog("", [&](CLyricSyncDlg& dlg) {
        int checked = 0;
        for (const CControlTemplate& ct : dlg.GetTemplate().controls) {
            if (ct.kind != ControlKind::PushButton || (ct.style & WS_DISABLED)) continue;
            SCOPED_TRACE(ct.caption);
            QWidget* button = dlg.GetDlgItemWidget(ct.id);
            const QImage shot = GrabImage(button);
            const QRect ink = CaptionInk(shot);
            ASSERT_FALSE(ink.isNull());
            EXPECT_GE(ink.left(), 3);
            EXPECT_LE(ink.right(), shot.width() - 4);
            ++checked;
        }
        EXPECT_GE(checked, 7);
        dlg.EndDialog(IDCANCEL);
    });
}

// Whatever the locale, the boxes' buttons read 是 / 否 and 确定, and answer so.
TEST(OwnLook, MessageBoxesAnswerInChinese)
{
    struct Case {
        const char* name;
        UINT nType;
        const char* click;
        QStringList expectedButtons;
        int expectedAnswer;
    };
    const Case cases[] = {
        {"yes", MB_YESNO | MB_ICONQUESTION, "是", {"是", "否"}, IDYES},
        {"no", MB_YESNO | MB_ICONQUESTION, "否", {"是", "否"}, IDNO},
        {"closed", MB_YESNO, nullptr, {"是", "否"}, IDNO},
        {"ok", MB_OK | MB_ICONERROR, "确定", {"确定"}, IDOK},
    };
    AfxSetPromptHandler(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList shown;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            QAbstractButton* toClick = nullptr;
            for (QAbstractButton* button : box->buttons()) {
                shown.push_back(button->text());
                if (c.click && button->text() == QString::fromUtf8(c.click)) toClick = button;
            }
            if (toClick) toClick->click();
            else box->close();
        });
        const int answer = AfxGetPromptHandler().MessageBox(nullptr, "text", "caption", c.nType);
        shown.sort();
        QStringList expected = c.expectedButtons;
        expected.sort();
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(answer, c.expectedAnswer);
    }
}

// The extension arrows of menu bars and tool bars, made only when first drawn,
// are Fusion's own, pixel for pixel, in both directions and at every size.
TEST(OwnLook, ExtensionArrowsAreFusionsOwn)
{
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    const QStyle::StandardPixmap arrows[] = {QStyle::SP_ToolBarHorizontalExtensionButton,
                                             QStyle::SP_ToolBarVerticalExtensionButton};
    int compared = 0;
    for (const QStyle::StandardPixmap which : arrows) {
        for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
            QStyleOption option;
            option.direction = direction;
            const QIcon own = QApplication::style()->standardIcon(which, &option);
            const QIcon expected = fusion->standardIcon(which, &option);
            for (const int side : {8, 12, 16, 32}) {
                SCOPED_TRACE(testing::Message() << which << " " << direction << " " << side);
                const QImage ownShot = own.pixmap(side).toImage();
                ASSERT_FALSE(ownShot.isNull());
                EXPECT_EQ(own.actualSize(QSize(side, side)), expected.actualSize(QSize(side, side)));
                EXPECT_TRUE(Differences(ownShot, expected.pixmap(side).toImage()).isNull());
                ++compared;
            }
        }
    }
    EXPECT_EQ(compared, 16);
}

// A menu bar's own extension button carries that arrow.
TEST(OwnLook, MenuBarExtensionButtonDrawsFusionsArrow)
{
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    QMenuBar bar;
    auto* button = bar.findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button"));
    ASSERT_NE(button, nullptr);
    const QImage expected =
        fusion->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton).pixmap(16).toImage();
    EXPECT_TRUE(Differences(button->icon().pixmap(16).toImage(), expected).isNull());
}
