// The window's look and its own chrome: the skin as background, the icon while
// minimized, moving by a press on the surface, minimize and the closing paths.

#include "ui/LyricSyncDlg.h"

namespace {
// A block larger than the skin and the window: the whole client shows the skin.
constexpr int kSkinBlockWidth = 1024;
constexpr int kSkinBlockHeight = 768;
constexpr int kIconSize = 32;
}  // namespace

BOOL CLyricSyncDlg::OnEraseBkgnd(CDC* pDC)
{
    CDC memDC;
    memDC.CreateCompatibleDC(pDC);
    const CBitmap* pOldBitmap = memDC.SelectObject(&m_bmpSkin);
    pDC->BitBlt(0, 0, kSkinBlockWidth, kSkinBlockHeight, &memDC, 0, 0);
    memDC.SelectObject(pOldBitmap);
    pDC->SetBkMode(TRANSPARENT);
    memDC.DeleteDC();
    return FALSE;
}

void CLyricSyncDlg::OnPaint()
{
    if (!IsIconic()) return;
    CPaintDC dc(this);
    CRect rect;
    GetClientRect(&rect);
    int x = (rect.Width() - kIconSize + 1) / 2;
    int y = (rect.Height() - kIconSize + 1) / 2;
    dc.DrawIcon(x, y, m_hIcon, kIconSize);
}

HICON CLyricSyncDlg::OnQueryDragIcon() { return m_hIcon; }

// A press on the bare skin moves the window, as its caption would.
void CLyricSyncDlg::OnLButtonDown(UINT nFlags, CPoint point)
{
    PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(point.x, point.y));
    CDialog::OnLButtonDown(nFlags, point);
}

void CLyricSyncDlg::OnMinimize() { ShowWindow(SW_MINIMIZE); }

void CLyricSyncDlg::OnCloseButton() { EndDialog(IDCANCEL); }

void CLyricSyncDlg::OnExit() { OnCancel(); }

// Enter does not close the dialog.
void CLyricSyncDlg::OnOK() {}

void CLyricSyncDlg::OnCancel() { CDialog::OnCancel(); }
