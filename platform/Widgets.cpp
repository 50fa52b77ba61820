#include "platform/Widgets.h"

#include "platform/CodePage.h"
#include "platform/Dialog.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>

namespace {

CDialog* DialogOf(QWidget* pControl)
{
    return pControl ? dynamic_cast<CDialog*>(CWnd::FromWidget(pControl->window())) : nullptr;
}

}  // namespace

void AfxNotifyParent(QWidget* pControl, UINT nCode)
{
    if (CDialog* dlg = DialogOf(pControl)) dlg->OnCmdMsg(AfxGetControlId(pControl), nCode);
}

// Push buttons ----------------------------------------------------------------

AfxPushButton::AfxPushButton(QWidget* pParent, bool bOwnerDraw)
    : QPushButton(pParent), m_bOwnerDraw(bOwnerDraw)
{
    // Enter presses a push button that has the focus, as in any dialog.
    setAutoDefault(true);
    connect(this, &QPushButton::clicked, this, [this] { AfxNotifyParent(this, BN_CLICKED); });
}

void AfxPushButton::paintEvent(QPaintEvent* event)
{
    CWnd* owner = GetBoundWnd();
    if (!m_bOwnerDraw || !owner) {
        QPushButton::paintEvent(event);
        return;
    }
    QPainter painter(this);
    CDC dc(&painter);
    DRAWITEMSTRUCT dis;
    dis.CtlID = AfxGetControlId(this);
    dis.itemID = 0;
    dis.itemState = (isDown() ? ODS_SELECTED : 0) | (hasFocus() ? ODS_FOCUS : 0);
    dis.pDC = &dc;
    dis.rcItem = CRect::FromSize(0, 0, width(), height());
    owner->DrawItem(&dis);
}

// Edits ---------------------------------------------------------------------------

AfxEdit::AfxEdit(QWidget* pParent) : QLineEdit(pParent) {}

void AfxEdit::afxSetText(const QString& text)
{
    setText(text);
    setCursorPosition(0);
}

// Static texts ------------------------------------------------------------------

AfxStatic::AfxStatic(QWidget* pParent) : QWidget(pParent) {}

void AfxStatic::afxSetText(const QString& text)
{
    m_text = text;
    update();
}

void AfxStatic::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(font());
    CDC dc(&painter);
    dc.SetBkMode(OPAQUE);
    HBRUSH brush = GetBoundWnd() ? GetBoundWnd()->CtlColor(&dc, CTLCOLOR_STATIC) : nullptr;
    if (brush) dc.FillRect(CRect::FromSize(0, 0, width(), height()), brush);
    painter.setPen(ColorFromRef(dc.GetTextColor()));
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, m_text);
}

void AfxStatic::mousePressEvent(QMouseEvent* event)
{
    CWnd* owner = GetBoundWnd();
    QPoint global = event->globalPosition().toPoint();
    // A static text lets presses through to its parent unless it claims them.
    if (!owner || owner->OnNcHitTest({global.x(), global.y()}) != HTCLIENT) {
        event->ignore();
        return;
    }
    if (event->button() == Qt::LeftButton) {
        QPoint p = event->position().toPoint();
        owner->OnLButtonDown(0, {p.x(), p.y()});
    }
}

// Hosted controls ---------------------------------------------------------------

bool AfxControlHost::CreateControl(const std::string& clsid, const CControlProperties& properties)
{
    m_control = AfxCreateControl(clsid, this, properties);
    if (!m_control || !m_control->GetWidget()) {
        m_control.reset();
        return false;
    }
    m_control->SetSite(this);
    m_control->GetWidget()->setParent(this);
    m_control->GetWidget()->setGeometry(rect());
    m_control->GetWidget()->show();
    return true;
}

void AfxControlHost::FireEvent(DISPID id, long arg)
{
    if (CDialog* dlg = DialogOf(this)) dlg->OnControlEvent(AfxGetControlId(this), id, arg);
}

void AfxControlHost::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_control && m_control->GetWidget()) m_control->GetWidget()->setGeometry(rect());
}
