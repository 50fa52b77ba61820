#pragma once
// A window of the dialog layer: a handle on a Qt widget that our classes bind to
// by control id, with the operations and message handlers the dialog uses.

#include "platform/Afx.h"
#include "platform/DC.h"

#include <QPointer>
#include <QWidget>

#include <map>
#include <memory>
#include <string>

#include <QTimer>
class CWnd;

struct DRAWITEMSTRUCT {
    int CtlID = 0;
    int itemID = -1;  // -1: the request without a row
    UINT itemState = 0;
    CDC* pDC = nullptr;
    CRect rcItem;
};
using LPDRAWITEMSTRUCT = DRAWITEMSTRUCT*;

struct MEASUREITEMSTRUCT {
    int CtlID = 0;
    int itemHeight = 0;
};
using LPMEASUREITEMSTRUCT = MEASUREITEMSTRUCT*;

// Kinds of colour request.
inline constexpr UINT CTLCOLOR_LISTBOX = 2;
inline constexpr UINT CTLCOLOR_STATIC = 6;

// The link from a Qt widget of the layer back to the class bound to it.
class CWidgetLink {
public:
    virtual ~CWidgetLink() = default;
    CWnd* GetBoundWnd() const { return m_pBound; }
    void SetBoundWnd(CWnd* pWnd) { m_pBound = pWnd; }

private:
    CWnd* m_pBound = nullptr;
};

class CWnd {
public:
    CWnd() = default;
    virtual ~CWnd();
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    QWidget* GetSafeHwnd() const { return m_hWnd.data(); }
    static CWnd* FromWidget(QWidget* pWidget);
    int GetDlgCtrlID() const;

    // Binds this object to an existing control window (what DDX_Control does).
    BOOL SubclassWindow(QWidget* pWidget);
    void UnsubclassWindow();

    BOOL EnableWindow(BOOL bEnable = TRUE);
    BOOL IsWindowEnabled() const;
    void SetWindowText(const std::string& text);
    std::string GetWindowText() const;
    BOOL ShowWindow(int nCmdShow);
    BOOL IsIconic() const;
    BOOL IsWindowVisible() const;
    void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
    BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
    CRect GetRectInParent() const;
    void GetClientRect(CRect* pRect) const;
    void Invalidate(BOOL bErase = TRUE);
    void SetIcon(const HICON& icon, BOOL bBigIcon);
    void SetFocus();

    UINT SetTimer(UINT nIDEvent, UINT nElapse);
    BOOL KillTimer(UINT nIDEvent);
    bool HasTimer(UINT nIDEvent) const;
    // Runs the handler of timer nIDEvent as its tick would, if the timer is set.
    bool FireTimer(UINT nIDEvent);

    // Only the press that moves a window is understood: WM_NCLBUTTONDOWN with HTCAPTION.
    BOOL PostMessage(UINT message, long wParam, long lParam);

    int MessageBox(const std::string& text, const std::string& caption, UINT nType);

    // While the window paints, the painter of that paint request.
    QPainter* GetCurrentPainter() const { return m_pPainter; }
    void SetCurrentPainter(QPainter* pPainter) { m_pPainter = pPainter; }

    // Message handlers, called by the window; the defaults do nothing.
    virtual void OnTimer(UINT nIDEvent);
    virtual void OnLButtonDown(UINT nFlags, CPoint point);
    virtual long OnNcHitTest(CPoint point);
    virtual BOOL OnEraseBkgnd(CDC* pDC);
    virtual void OnPaint();
    // Owner-draw and colour requests, reflected to the control's own class.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    virtual HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);

    // Where to put a window in the sibling order: on top of all siblings.
    static const CWnd wndTopMost;

    // With manual timers set, SetTimer starts no clock: ticks come only from
    // FireTimer, so a scripted run sees exactly the ticks it asks for.
    static void SetManualTimers(bool bManual);

protected:
    // The default handling of the message being handled.
    void Default() {}
    QPointer<QWidget> m_hWnd;

private:
    std::map<UINT, std::unique_ptr<QTimer>> m_timers;
    QPainter* m_pPainter = nullptr;
};

// A control widget's id, and its text as the system's byte string (shown decoded).
int AfxGetControlId(const QWidget* pWidget);
void AfxSetControlId(QWidget* pWidget, int nID);
void AfxSetWidgetText(QWidget* pWidget, const std::string& text);
std::string AfxGetWidgetText(const QWidget* pWidget);

// Moves a top-level window with the mouse while its left button is held: through
// the window system when it can, else by following the mouse.
void AfxStartWindowMove(QWidget* pTopLevel);
