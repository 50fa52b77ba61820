/*
 * Draws the notice's text in m_crText with no background, and reports the whole control as client
 * area so that a press on it drags the window.
 */
#include "ui/TMStatic.h"

int s_nBlinkTicks = 0;

HBRUSH CTMStatic::CtlColor(CDC* pDC, UINT)
{
    pDC->SetTextColor(m_crText);
    pDC->SetBkMode(TRANSPARENT);
    return AfxGetNullBrush();
}

long CTMStatic::OnNcHitTest(CPoint) { return HTCLIENT; }

void CTMStatic::OnLButtonDown(UINT, CPoint point)
{
    PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(point.x, point.y));
    Default();
}

void CTMStatic::OnTimer(UINT) { Default(); }
