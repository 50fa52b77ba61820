/*
 * CWnd wraps a QWidget held through QPointer, so once the widget is destroyed most operations do
 * nothing or return FALSE. SubclassWindow binds both ways: the object holds the widget and a layer
 * widget's CWidgetLink points back. Control ids and byte-string texts live as dynamic properties
 * on the widget. Timers belong to the window, keyed by event id, and call OnTimer; the handlers at
 * the end are the do-nothing defaults.
 */
#include "platform/Wnd.h"

#include "platform/CodePage.h"
#include "platform/Prompt.h"
#include "platform/Trace.h"

#include <QTimer>
#include <QWindow>

namespace {
bool g_bManualTimers = false;
const char* const kTextProperty = "afxText";
const char* const kIdProperty = "afxId";
}  // namespace

// Compared only by address in SetWindowPos, never used as a window.
const CWnd CWnd::wndTopMost;

void CWnd::SetManualTimers(bool bManual) { g_bManualTimers = bManual; }

// Unbinding here keeps the widget from pointing back at a destroyed object and deletes its timers.
CWnd::~CWnd() { UnsubclassWindow(); }

CWnd* CWnd::FromWidget(QWidget* pWidget)
{
    // Widgets not derived from CWidgetLink never map to a class.
    auto* link = dynamic_cast<CWidgetLink*>(pWidget);
    return link ? link->GetBoundWnd() : nullptr;
}

int AfxGetControlId(const QWidget* pWidget)
{
    // A widget without an id reads as 0, as does a null widget.
    return pWidget ? pWidget->property(kIdProperty).toInt() : 0;
}

void AfxSetControlId(QWidget* pWidget, int nID) { pWidget->setProperty(kIdProperty, nID); }

void AfxSetWidgetText(QWidget* pWidget, const std::string& text)
{
    // The raw bytes are kept so GetWindowText returns them unchanged, not a decode-and-encode
    // round trip.
    pWidget->setProperty(kTextProperty, QByteArray::fromStdString(text));
    QString shown = BytesToQString(text);
    if (pWidget->isWindow()) {
        pWidget->setWindowTitle(shown);
        return;
    }
    // Each control kind of the layer shows its text through this one slot.
    QMetaObject::invokeMethod(pWidget, "afxSetText", Q_ARG(QString, shown));
}

std::string AfxGetWidgetText(const QWidget* pWidget)
{
    return pWidget ? pWidget->property(kTextProperty).toByteArray().toStdString() : std::string();
}

int CWnd::GetDlgCtrlID() const { return AfxGetControlId(m_hWnd); }

BOOL CWnd::SubclassWindow(QWidget* pWidget)
{
    if (!pWidget) return FALSE;
    m_hWnd = pWidget;
    if (auto* link = dynamic_cast<CWidgetLink*>(pWidget)) link->SetBoundWnd(this);
    return TRUE;
}

void CWnd::UnsubclassWindow()
{
    m_timers.clear();
    if (auto* link = dynamic_cast<CWidgetLink*>(m_hWnd.data()))
        if (link->GetBoundWnd() == this) link->SetBoundWnd(nullptr);
    m_hWnd = nullptr;
}

BOOL CWnd::EnableWindow(BOOL bEnable)
{
    if (!m_hWnd) return FALSE;
    // Returns the state before the call: enabling a disabled window returns TRUE.
    BOOL wasDisabled = !m_hWnd->isEnabled();
    m_hWnd->setEnabled(bEnable != FALSE);
    return wasDisabled;
}

BOOL CWnd::IsWindowEnabled() const { return m_hWnd && m_hWnd->isEnabled(); }

void CWnd::SetWindowText(const std::string& text)
{
    if (m_hWnd) AfxSetWidgetText(m_hWnd, text);
}

std::string CWnd::GetWindowText() const { return AfxGetWidgetText(m_hWnd); }

BOOL CWnd::ShowWindow(int nCmdShow)
{
    if (!m_hWnd) return FALSE;
    BOOL wasVisible = m_hWnd->isVisible();
    switch (nCmdShow) {
    case SW_HIDE: m_hWnd->hide(); break;
    case SW_MINIMIZE:
        m_hWnd->showMinimized();
        AfxTrace("minimize");
        break;
    case SW_RESTORE: m_hWnd->showNormal(); break;
    default: m_hWnd->show(); break;
    }
    return wasVisible;
}

BOOL CWnd::IsIconic() const { return m_hWnd && m_hWnd->isMinimized(); }

BOOL CWnd::IsWindowVisible() const { return m_hWnd && m_hWnd->isVisible(); }

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint)
{
    if (!m_hWnd) return;
    m_hWnd->setGeometry(x, y, nWidth, nHeight);
    if (bRepaint) m_hWnd->update();
}

BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags)
{
    if (!m_hWnd) return FALSE;
    if (!(nFlags & SWP_NOMOVE)) m_hWnd->move(x, y);
    if (!(nFlags & SWP_NOSIZE)) m_hWnd->resize(cx, cy);
    // SWP_NOMOVE | SWP_NOSIZE with wndTopMost only raises the window among its siblings.
    if (pWndInsertAfter == &wndTopMost) m_hWnd->raise();
    if (nFlags & SWP_SHOWWINDOW) m_hWnd->show();
    return TRUE;
}

CRect CWnd::GetRectInParent() const
{
    if (!m_hWnd) return {};
    QRect g = m_hWnd->geometry();
    return CRect::FromSize(g.x(), g.y(), g.width(), g.height());
}

void CWnd::GetClientRect(CRect* pRect) const
{
    if (!pRect) return;
    *pRect = m_hWnd ? CRect::FromSize(0, 0, m_hWnd->width(), m_hWnd->height()) : CRect{};
}

void CWnd::Invalidate(BOOL) { if (m_hWnd) m_hWnd->update(); }

void CWnd::SetIcon(const HICON& icon, BOOL)
{
    // Qt keeps one icon set for both sizes; setting it twice is harmless.
    if (m_hWnd) m_hWnd->setWindowIcon(icon);
}

void CWnd::SetFocus() { if (m_hWnd) m_hWnd->setFocus(Qt::OtherFocusReason); }

UINT CWnd::SetTimer(UINT nIDEvent, UINT nElapse)
{
    auto timer = std::make_unique<QTimer>();
    timer->setInterval(int(nElapse));
    // The timer lives in m_timers, so KillTimer, setting the same id again or unsubclassing
    // deletes it and its ticks stop.
    QObject::connect(timer.get(), &QTimer::timeout, [this, nIDEvent] { OnTimer(nIDEvent); });
    if (!g_bManualTimers) timer->start();
    m_timers[nIDEvent] = std::move(timer);
    return nIDEvent;
}

BOOL CWnd::KillTimer(UINT nIDEvent) { return m_timers.erase(nIDEvent) != 0; }

bool CWnd::HasTimer(UINT nIDEvent) const { return m_timers.count(nIDEvent) != 0; }

bool CWnd::FireTimer(UINT nIDEvent)
{
    // Works whether the clock runs or not; an id never set or already killed returns false.
    if (!HasTimer(nIDEvent)) return false;
    OnTimer(nIDEvent);
    return true;
}

BOOL CWnd::PostMessage(UINT message, long wParam, long)
{
    if (message != WM_NCLBUTTONDOWN || wParam != HTCAPTION || !m_hWnd) return FALSE;
    // Moves the top-level window that holds this widget, whichever child was pressed.
    AfxStartWindowMove(m_hWnd->window());
    return TRUE;
}

int CWnd::MessageBox(const std::string& text, const std::string& caption, UINT nType)
{
    return AfxGetPromptHandler().MessageBox(m_hWnd, text, caption, nType);
}

void CWnd::OnTimer(UINT) {}
void CWnd::OnLButtonDown(UINT, CPoint) {}
// HTCLIENT by default, so a bound static text claims presses unless a class overrides this.
long CWnd::OnNcHitTest(CPoint) { return HTCLIENT; }
BOOL CWnd::OnEraseBkgnd(CDC*) { return FALSE; }
void CWnd::OnPaint() {}
void CWnd::DrawItem(LPDRAWITEMSTRUCT) {}
void CWnd::MeasureItem(LPMEASUREITEMSTRUCT) {}
// A null brush tells the caller to fill no background.
HBRUSH CWnd::CtlColor(CDC*, UINT) { return nullptr; }
