/*
 * Binds the dialog's control classes to their Qt widgets. Each CListBox call casts the bound
 * window to AfxListBox; when the cast fails, it returns LB_ERR, 0 or an empty string instead of
 * touching the widget. CBitmapButton paints its loaded bitmap, and CHostWnd forwards dispatch
 * calls to the hosted control.
 */
#include "platform/Controls.h"

#include "platform/Dialog.h"
#include "platform/Widgets.h"

#include <QPainter>

AfxListBox* CListBox::List() const { return dynamic_cast<AfxListBox*>(m_hWnd.data()); }

void CListBox::ResetContent()
{
    if (AfxListBox* list = List()) list->Reset();
}

int CListBox::AddString(const std::string& text)
{
    AfxListBox* list = List();
    return list ? list->Model().Append(text) : LB_ERR;
}

int CListBox::GetCount() const
{
    AfxListBox* list = List();
    return list ? list->Model().rowCount() : 0;
}

std::string CListBox::GetText(int nIndex) const
{
    AfxListBox* list = List();
    const std::string* row = list ? list->Model().At(nIndex) : nullptr;
    return row ? *row : std::string();
}

int CListBox::GetCurSel() const
{
    AfxListBox* list = List();
    return list ? list->CurrentSelection() : LB_ERR;
}

int CListBox::SetCurSel(int nSelect)
{
    AfxListBox* list = List();
    if (!list) return LB_ERR;
    list->Select(nSelect);
    // The index is checked after Select, so an out-of-range index, -1 included, returns LB_ERR.
    // With 5 rows, SetCurSel(5) returns -1.
    return nSelect >= 0 && nSelect < GetCount() ? nSelect : LB_ERR;
}

void CListBox::SetHorizontalExtent(int cxExtent)
{
    if (AfxListBox* list = List()) list->SetHorizontalExtent(cxExtent);
}

int CListBox::GetHorizontalExtent() const
{
    AfxListBox* list = List();
    return list ? list->HorizontalExtent() : 0;
}

int CListBox::GetItemHeight() const
{
    AfxListBox* list = List();
    return list ? list->ItemHeight() : 0;
}

BOOL CListBox::SubclassListBox(QWidget* pWidget)
{
    if (!SubclassWindow(pWidget)) return FALSE;
    MEASUREITEMSTRUCT mis;
    mis.CtlID = GetDlgCtrlID();
    // MeasureItem starts from the list's current row height and may change it. The result is
    // written back, so an owner-drawn list keeps that fixed height.
    mis.itemHeight = List() ? List()->ItemHeight() : 0;
    MeasureItem(&mis);
    if (List()) List()->SetItemHeight(mis.itemHeight);
    return TRUE;
}

void DDX_Control(CDataExchange* pDX, int nIDC, CListBox& control)
{
    // Binds only once. A control already bound keeps its widget on later exchanges.
    if (!control.GetSafeHwnd()) control.SubclassListBox(pDX->m_pDlgWnd->GetDlgItemWidget(nIDC));
}

BOOL CBitmapButton::LoadBitmaps(UINT nIDBitmapResource, UINT, UINT, UINT)
{
    BOOL loaded = m_bitmap.LoadBitmap(nIDBitmapResource);
    // A failed load leaves a null bitmap, and DrawItem then paints nothing.
    Invalidate();
    return loaded;
}

void CBitmapButton::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
    if (m_bitmap.IsNull() || !lpDIS->pDC->GetPainter()) return;
    // The face is copied unscaled to the button's top-left corner.
    lpDIS->pDC->GetPainter()->drawPixmap(lpDIS->rcItem.left, lpDIS->rcItem.top,
                                         m_bitmap.GetPixmap());
}

std::shared_ptr<IDispatch> CHostWnd::GetControlUnknown() const
{
    auto* host = dynamic_cast<AfxControlHost*>(m_hWnd.data());
    return host ? host->GetControl() : nullptr;
}

CVariant CHostWnd::InvokeHelper(DISPID dwDispID, InvokeKind kind,
                                const std::vector<CVariant>& args) const
{
    std::shared_ptr<IDispatch> control = GetControlUnknown();
    // With no hosted control, the result is an empty CVariant.
    return control ? control->Invoke(dwDispID, kind, args) : CVariant{};
}
