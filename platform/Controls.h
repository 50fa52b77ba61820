#pragma once
// The control classes the dialog binds to its controls.

#include "platform/DC.h"
#include "platform/Dispatch.h"
#include "platform/Wnd.h"

#include <string>
#include <vector>

class AfxListBox;

class CButton : public CWnd {};

class CEdit : public CWnd {};

class CStatic : public CWnd {};

class CScrollBar : public CWnd {};

inline constexpr int LB_ERR = -1;

class CListBox : public CWnd {
public:
    void ResetContent();
    int AddString(const std::string& text);
    int GetCount() const;
    std::string GetText(int nIndex) const;
    int GetCurSel() const;
    // Selects a row from code: a plain selection, no notification. -1 clears it.
    int SetCurSel(int nSelect);
    void SetHorizontalExtent(int cxExtent);
    int GetHorizontalExtent() const;
    int GetItemHeight() const;

    // Binding also asks the class for the fixed row height of an owner-drawn list.
    BOOL SubclassListBox(QWidget* pWidget);
    virtual int CompareItem(const void* /*lpCompareItemStruct*/) { return 0; }

protected:
    AfxListBox* List() const;
};

void DDX_Control(class CDataExchange* pDX, int nIDC, CListBox& control);

// An owner-drawn button that shows a bitmap face.
class CBitmapButton : public CButton {
public:
    // Only the normal face is used here; the button shows it in every state.
    BOOL LoadBitmaps(UINT nIDBitmapResource, UINT nIDBitmapResourceSel = 0,
                     UINT nIDBitmapResourceFocus = 0, UINT nIDBitmapResourceDisabled = 0);
    void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;

private:
    CBitmap m_bitmap;
};

// A window that hosts a control made by a component, reached by dispatch id.
class CHostWnd : public CWnd {
public:
    std::shared_ptr<IDispatch> GetControlUnknown() const;
    CVariant InvokeHelper(DISPID dwDispID, InvokeKind kind,
                          const std::vector<CVariant>& args = {}) const;
};
