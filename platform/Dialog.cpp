/*
 * Builds a modal dialog from its template and routes the user's input back to it.
 * CreateDialogWindow makes a frameless top-level window bound to the dialog, then one widget per
 * control template, placed and styled from the template's style bits. DoModal calls OnInitDialog,
 * shows the window, and blocks in RunModalLoop until EndDialog hides the window and quits the
 * loop. Escape, Enter and the close button all become commands through OnCmdMsg, which tries the
 * message table first and then falls back to OnOK or OnCancel. The modal driver is process-wide;
 * when one is set, it replaces the event loop for every dialog.
 */
#include "platform/Dialog.h"

#include "platform/Widgets.h"
#include "platform/WinApp.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPainter>

#include <cstdio>

namespace {

CDialog::ModalDriver& Driver()
{
    // Function-local static, so it exists before any dialog runs; while it is empty, RunModalLoop
    // uses a real event loop.
    static CDialog::ModalDriver driver;
    return driver;
}

// The dialog's own window: hands paint, mouse, key and close requests to the dialog.
class AfxDialogWindow : public QWidget, public CWidgetLink {
public:
    AfxDialogWindow() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {}

protected:
    // Null when the window is not bound, or is bound to something that is not a dialog, so each
    // handler checks it before forwarding.
    CDialog* Dlg() const { return dynamic_cast<CDialog*>(GetBoundWnd()); }

    void paintEvent(QPaintEvent*) override
    {
        CDialog* dlg = Dlg();
        if (!dlg) return;
        QPainter painter(this);
        // The dialog's painter is set only for this paint, so drawing members work only inside
        // OnEraseBkgnd and OnPaint.
        dlg->SetCurrentPainter(&painter);
        CDC dc(&painter);
        dlg->OnEraseBkgnd(&dc);
        dlg->OnPaint();
        dlg->SetCurrentPainter(nullptr);
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton || !Dlg()) return;
        QPoint p = event->position().toPoint();
        Dlg()->OnLButtonDown(0, {p.x(), p.y()});
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        if (!Dlg()) return;
        switch (event->key()) {
        case Qt::Key_Escape: Dlg()->OnCmdMsg(IDCANCEL, BN_CLICKED); break;
        case Qt::Key_Return:
        case Qt::Key_Enter: Dlg()->OnCmdMsg(IDOK, BN_CLICKED); break;
        default: QWidget::keyPressEvent(event); break;
        }
    }

    void closeEvent(QCloseEvent* event) override
    {
        // A close request becomes the cancel command; the dialog decides.
        event->ignore();
        // Routing through OnCmdMsg means a dialog that has already ended ignores the request.
        if (Dlg()) Dlg()->OnCmdMsg(IDCANCEL, BN_CLICKED);
    }

    void changeEvent(QEvent* event) override
    {
        QWidget::changeEvent(event);
        // Repaints after minimising or restoring, when Qt may not request a paint itself.
        if (event->type() == QEvent::WindowStateChange) update();
    }
};

std::unique_ptr<QWidget> MakeControlWidget(const CControlTemplate& ct, QWidget* parent)
{
    switch (ct.kind) {
    case ControlKind::PushButton: return std::make_unique<AfxPushButton>(parent, false);
    case ControlKind::OwnerDrawButton: return std::make_unique<AfxPushButton>(parent, true);
    case ControlKind::Edit: {
        auto edit = std::make_unique<AfxEdit>(parent);
        edit->setReadOnly(ct.style & ES_READONLY);
        edit->setFrame(ct.style & WS_BORDER);
        return edit;
    }
    case ControlKind::ListBox: return std::make_unique<AfxListBox>(parent);
    case ControlKind::ScrollBar: return std::make_unique<AfxScrollBar>(parent);
    case ControlKind::Static: return std::make_unique<AfxStatic>(parent);
    case ControlKind::Hosted: return std::make_unique<AfxControlHost>(parent);
    }
    return nullptr;
}

}  // namespace

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& control)
{
    // Only an unbound control is bound, so calling UpdateData again keeps the first binding.
    if (!control.GetSafeHwnd()) control.SubclassWindow(pDX->m_pDlgWnd->GetDlgItemWidget(nIDC));
}

CDialog::CDialog(UINT nIDTemplate, CWnd*) : m_pTemplate(AfxFindDialogTemplate(nIDTemplate)) {}

CDialog::~CDialog()
{
    UnsubclassWindow();
}

void CDialog::SetModalDriver(ModalDriver driver) { Driver() = std::move(driver); }

INT_PTR CDialog::DoModal()
{
    m_bEnded = false;
    m_nResult = -1;
    // A dialog whose window cannot be made asks the whole program to quit with status 1.
    if (!CreateDialogWindow()) {
        AfxPostQuitMessage(1);
        return -1;
    }
    BOOL bSetFocus = OnInitDialog();
    // OnInitDialog may already have called EndDialog; the window is then never shown and no loop
    // runs, but it is still destroyed below.
    if (!m_bEnded) {
        m_pWindow->move(0, 0);
        m_pWindow->show();
        m_pWindow->activateWindow();
        if (bSetFocus) SetInitialFocus();
        RunModalLoop();
    }
    DestroyWindow();
    return m_nResult;
}

void CDialog::EndDialog(int nResult)
{
    m_nResult = nResult;
    m_bEnded = true;
    if (m_pWindow) m_pWindow->hide();
    // Set only while RunModalLoop waits, so calling EndDialog from OnInitDialog just records the
    // result.
    if (m_quitLoop) m_quitLoop();
}

bool CDialog::CreateDialogWindow()
{
    if (!m_pTemplate) return false;
    auto window = std::make_unique<AfxDialogWindow>();
    window->SetBoundWnd(this);
    QFont font(QString::fromUtf8(m_pTemplate->fontName.c_str()));
    font.setPointSize(m_pTemplate->pointSize);
    window->setFont(font);
    window->setFixedSize(m_pTemplate->size.cx, m_pTemplate->size.cy);
    m_pWindow = std::move(window);
    // On failure below, the binding is undone first, then the window and any controls already made
    // are deleted.
    SubclassWindow(m_pWindow.get());
    for (const CControlTemplate& ct : m_pTemplate->controls) {
        if (!CreateControl(ct)) {
            std::fprintf(stderr, "cannot create control %d\n", ct.id);
            UnsubclassWindow();
            m_pWindow.reset();
            return false;
        }
    }
    return true;
}

bool CDialog::CreateControl(const CControlTemplate& ct)
{
    std::unique_ptr<QWidget> widget = MakeControlWidget(ct, m_pWindow.get());
    // Qt parent ownership takes over, so deleting m_pWindow also deletes every control.
    QWidget* w = widget.release();  // owned by the dialog's window from here on
    AfxSetControlId(w, ct.id);
    w->setGeometry(ct.rect.left, ct.rect.top, ct.rect.Width(), ct.rect.Height());
    w->setEnabled(!(ct.style & WS_DISABLED));
    w->setFocusPolicy((ct.style & WS_TABSTOP) && ct.kind != ControlKind::Hosted ? Qt::StrongFocus
                                                                                : Qt::NoFocus);
    AfxSetWidgetText(w, ct.caption);
    w->setVisible(ct.style & WS_VISIBLE);
    if (ct.kind == ControlKind::Hosted)
        return static_cast<AfxControlHost*>(w)->CreateControl(ct.clsid, ct.properties);
    return true;
}

void CDialog::SetInitialFocus()
{
    for (const CControlTemplate& ct : m_pTemplate->controls) {
        QWidget* w = GetDlgItemWidget(ct.id);
        // Runs after show(), because isVisible is false for every control of a hidden window; the
        // first tab stop in template order wins.
        if ((ct.style & WS_TABSTOP) && w && w->isEnabled() && w->isVisible()) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void CDialog::RunModalLoop()
{
    if (Driver()) {
        Driver()(*this);
        return;
    }
    QEventLoop loop;
    // Captures the local loop by reference and is cleared once exec returns, so a later EndDialog
    // cannot reach a loop that no longer exists.
    m_quitLoop = [&loop] { loop.quit(); };
    if (!m_bEnded) loop.exec();
    m_quitLoop = nullptr;
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

BOOL CDialog::UpdateData(BOOL)
{
    CDataExchange dx(this);
    DoDataExchange(&dx);
    return TRUE;
}

void CDialog::DoDataExchange(CDataExchange*) {}

void CDialog::OnOK() { EndDialog(IDOK); }

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

BOOL CDialog::DestroyWindow()
{
    if (!m_pWindow) return FALSE;
    UnsubclassWindow();
    m_pWindow.reset();
    return TRUE;
}

QWidget* CDialog::GetDlgItemWidget(int nID) const
{
    if (!m_pWindow) return nullptr;
    // Searches only direct children, in a linear scan on every lookup.
    for (QObject* child : m_pWindow->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (w && AfxGetControlId(w) == nID) return w;
    }
    return nullptr;
}

const CMessageMap& CDialog::GetMessageMap() const
{
    static const CMessageMap empty;
    return empty;
}

const AFX_MSGMAP_ENTRY* CDialog::FindEntry(AFX_MSGMAP_ENTRY::Kind kind, int nID, long nCode) const
{
    // The first entry matching kind, id and code wins, so a duplicate entry is never called.
    for (const AFX_MSGMAP_ENTRY& entry : GetMessageMap())
        if (entry.kind == kind && entry.nID == nID && entry.nCode == nCode) return &entry;
    return nullptr;
}

void CDialog::OnCmdMsg(int nID, UINT nCode)
{
    // Example: Escape sends IDCANCEL with BN_CLICKED; with no table entry it reaches OnCancel,
    // then EndDialog(IDCANCEL), and any later command is dropped here.
    if (m_bEnded) return;
    if (const AFX_MSGMAP_ENTRY* entry = FindEntry(AFX_MSGMAP_ENTRY::Kind::Command, nID, nCode)) {
        entry->handler(*this, 0);
        return;
    }
    if (nCode != BN_CLICKED) return;
    if (nID == IDOK) OnOK();
    if (nID == IDCANCEL) OnCancel();
}

void CDialog::OnControlEvent(int nID, DISPID dispid, long arg)
{
    if (m_bEnded) return;
    // Events without a table entry are dropped silently.
    if (const AFX_MSGMAP_ENTRY* entry = FindEntry(AFX_MSGMAP_ENTRY::Kind::Event, nID, dispid))
        entry->handler(*this, arg);
}
