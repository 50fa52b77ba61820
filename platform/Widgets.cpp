/*
 * Implements the layer's control widgets. Paint and mouse requests go to the CWnd bound to the
 * widget through CWidgetLink, while clicks and hosted-control events go, keyed by the widget's
 * control id, to the CDialog bound to its top-level window. With no bound class a widget keeps
 * plain Qt behaviour: buttons paint their own caption, fitted by tighter letter spacing, and
 * static texts pass presses on.
 */
#include "platform/Widgets.h"

#include "platform/CodePage.h"
#include "platform/Dialog.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>

namespace {

// Null when the window has no bound class or that class is not a CDialog; the notification is then
// dropped.
CDialog* DialogOf(QWidget* pControl)
{
    return pControl ? dynamic_cast<CDialog*>(CWnd::FromWidget(pControl->window())) : nullptr;
}

constexpr int kCaptionGap = 2;             // between a caption and its button's frame
constexpr qreal kTightestSpacing = -1.0;  // pixels taken from each letter, at most

// A caption wider than the room its button has is drawn with its letters
// closer together, as a narrow system font would show it.
QFont FittedCaptionFont(const QFont& font, const QString& text, int room)
{
    const int natural = QFontMetrics(font).horizontalAdvance(text);
    // Empty text returns here, so the division below never divides by zero.
    if (natural <= room || text.isEmpty()) return font;
    QFont fitted(font);
    // Spreads the overflow over the letters: natural 120, room 100 and 10 letters give -2, clamped
    // to -1, so the caption may still overflow by 10 pixels.
    const qreal spacing = qreal(room - natural) / qreal(text.size());
    fitted.setLetterSpacing(QFont::AbsoluteSpacing, std::max(kTightestSpacing, spacing));
    return fitted;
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

void AfxPushButton::paintEvent(QPaintEvent*)
{
    CWnd* owner = GetBoundWnd();
    if (!m_bOwnerDraw || !owner) {
        PaintFittedCaption();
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

void AfxPushButton::PaintFittedCaption()
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // The style's contents area less a gap on each side; a contents width of 70 leaves a room of
    // 66.
    const int room = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this).width() -
                     2 * kCaptionGap;
    const QFont font = FittedCaptionFont(painter.font(), option.text, room);
    painter.setFont(font);
    // The style lays out the caption with the option's metrics, so they must match the fitted
    // font.
    option.fontMetrics = QFontMetrics(font);
    painter.drawControl(QStyle::CE_PushButton, option);
}

// Edits ---------------------------------------------------------------------------

AfxEdit::AfxEdit(QWidget* pParent) : QLineEdit(pParent) {}

void AfxEdit::afxSetText(const QString& text)
{
    setText(text);
    // setText leaves the cursor at the end; position 0 shows the start of a text wider than the
    // field.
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
    // The bound class may set the text colour on dc and return a brush; with no brush no fill is
    // drawn.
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
        // Widget-local coordinates and no key flags; presses of other buttons are taken but not
        // passed on.
        owner->OnLButtonDown(0, {p.x(), p.y()});
    }
}

// Hosted controls ---------------------------------------------------------------

bool AfxControlHost::CreateControl(const std::string& clsid, const CControlProperties& properties)
{
    m_control = AfxCreateControl(clsid, this, properties);
    // A failed creation leaves no control behind, so GetControl returns null.
    if (!m_control || !m_control->GetWidget()) {
        m_control.reset();
        return false;
    }
    // The host becomes the control's site, so the control's FireEvent calls reach the dialog.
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
