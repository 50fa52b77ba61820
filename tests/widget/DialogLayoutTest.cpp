// Every control of the main window sits at its rectangle with its caption and
// its first enabled state once the dialog is initialised.

#include "tests/widget/DialogFixture.h"

namespace {

CRect RectOf(QWidget* w)
{
    QRect g = w->geometry();
    return CRect::FromSize(g.x(), g.y(), g.width(), g.height());
}

// The three controls that initialisation moves, and where they go.
std::optional<CRect> MovedRect(int id)
{
    switch (id) {
    case IDC_LYRIC_LIST: return CRect::FromSize(30, 53, 344, 245);
    case IDC_LRC_SHOW: return CRect::FromSize(419, 53, 338, 292);
    case IDC_PLAYER: return CRect::FromSize(28, 300, 347, 45);
    default: return std::nullopt;
    }
}

}  // namespace

TEST(DialogLayout, ControlsSitAtTheirRectanglesWithCaptionsAndStates)
{
    bool ran = false;
    RunDialog("", [&](CLyricSyncDlg& dlg) {
        ran = true;
        QWidget* window = dlg.GetSafeHwnd();
        EXPECT_EQ(window->geometry(), QRect(0, 0, 790, 585));
        EXPECT_EQ(window->windowTitle(), BytesToQString("SonvaleLRC歌词制作软件"));
        EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);

        for (const CControlTemplate& ct : dlg.GetTemplate().controls) {
            SCOPED_TRACE("control " + std::to_string(ct.id));
            QWidget* w = dlg.GetDlgItemWidget(ct.id);
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(RectOf(w), MovedRect(ct.id).value_or(ct.rect));
            EXPECT_EQ(w->isEnabled(), !(ct.style & WS_DISABLED));
            EXPECT_EQ(w->isVisible(), ct.id != IDC_LINE_SCROLL);
            if (ct.kind == ControlKind::PushButton) {
                EXPECT_EQ(AfxGetWidgetText(w), ct.caption);
            }
        }
        EXPECT_EQ(dlg.m_editLineNo.GetWindowText(), "1");
        EXPECT_EQ(dlg.m_editStartSec.GetWindowText(), "0");
        EXPECT_FALSE(dlg.HasTimer(1));  // the clock runs only while recording
        EXPECT_TRUE(dlg.HasTimer(3));
        EXPECT_EQ(dlg.m_lyricList.GetItemHeight(), 60);
        dlg.EndDialog(IDCANCEL);
    });
    EXPECT_TRUE(ran);
}
