#pragma once
// A modal dialog built from a template table, with controls bound to members by
// id and a message table that routes commands, notifications and the events of
// hosted controls to On… members.

#include "platform/HostedControl.h"
#include "platform/Wnd.h"

#include <functional>
#include <string>
#include <vector>

enum class ControlKind { PushButton, OwnerDrawButton, Edit, ListBox, ScrollBar, Static, Hosted };

struct CControlTemplate {
    int id;
    ControlKind kind;
    std::string caption;
    CRect rect;  // client pixels
    DWORD style;
    std::string clsid;  // hosted controls: the class to create
    CControlProperties properties;
};

struct CDialogTemplate {
    UINT id;
    CSize size;  // client pixels
    std::string fontName;
    int pointSize;
    std::vector<CControlTemplate> controls;
};

// The application's dialog templates, by resource id (null when there is none).
const CDialogTemplate* AfxFindDialogTemplate(UINT nIDTemplate);

class CDialog;

struct AFX_MSGMAP_ENTRY {
    enum class Kind { Command, Event };
    Kind kind;
    int nID;
    long nCode;  // the notification code, or the event's dispatch id
    std::function<void(CDialog&, long)> handler;
};
using CMessageMap = std::vector<AFX_MSGMAP_ENTRY>;

template <class T> AFX_MSGMAP_ENTRY ON_BN_CLICKED(int nID, void (T::*pfn)())
{
    return {AFX_MSGMAP_ENTRY::Kind::Command, nID, BN_CLICKED,
            [pfn](CDialog& dlg, long) { (static_cast<T&>(dlg).*pfn)(); }};
}

template <class T> AFX_MSGMAP_ENTRY ON_LBN_SELCHANGE(int nID, void (T::*pfn)())
{
    return {AFX_MSGMAP_ENTRY::Kind::Command, nID, LBN_SELCHANGE,
            [pfn](CDialog& dlg, long) { (static_cast<T&>(dlg).*pfn)(); }};
}

template <class T> AFX_MSGMAP_ENTRY ON_EVENT(int nID, DISPID dispid, void (T::*pfn)(long))
{
    return {AFX_MSGMAP_ENTRY::Kind::Event, nID, dispid,
            [pfn](CDialog& dlg, long arg) { (static_cast<T&>(dlg).*pfn)(arg); }};
}

class CDataExchange {
public:
    explicit CDataExchange(CDialog* pDlg) : m_pDlgWnd(pDlg) {}
    CDialog* m_pDlgWnd;
};

// Binds `control` to the dialog's control `nIDC`.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& control);

class CDialog : public CWnd {
public:
    CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    // Creates the window, runs the modal loop until EndDialog, destroys the
    // window. Returns the result given to EndDialog, or -1 when the window could
    // not be created.
    INT_PTR DoModal();
    void EndDialog(int nResult);
    bool IsModalLoopEnded() const { return m_bEnded; }
    int GetResult() const { return m_nResult; }

    virtual BOOL OnInitDialog();
    virtual void DoDataExchange(CDataExchange* pDX);
    virtual void OnOK();
    virtual void OnCancel();
    virtual BOOL DestroyWindow();
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

    const CDialogTemplate& GetTemplate() const { return *m_pTemplate; }
    QWidget* GetDlgItemWidget(int nID) const;

    // Routing from the controls: a command or notification, and a hosted control's event.
    void OnCmdMsg(int nID, UINT nCode);
    void OnControlEvent(int nID, DISPID dispid, long arg);

    // A scripted run drives the modal loop itself: the driver is called instead
    // of the event loop and returns when it is done or the dialog has ended.
    using ModalDriver = std::function<void(CDialog&)>;
    static void SetModalDriver(ModalDriver driver);

protected:
    virtual const CMessageMap& GetMessageMap() const;

private:
    bool CreateDialogWindow();
    bool CreateControl(const CControlTemplate& ct);
    void SetInitialFocus();
    void RunModalLoop();
    const AFX_MSGMAP_ENTRY* FindEntry(AFX_MSGMAP_ENTRY::Kind kind, int nID, long nCode) const;

    const CDialogTemplate* m_pTemplate;
    std::unique_ptr<QWidget> m_pWindow;
    bool m_bEnded = false;
    int m_nResult = -1;
    std::function<void()> m_quitLoop;
};
