#include "app/LyricSyncApp.h"

#include "app/ComponentRegistration.h"
#include "ui/LyricSyncDlg.h"

CLyricSyncApp theApp;

BOOL CLyricSyncApp::InitInstance()
{
    AfxEnableControlContainer();
    RegisterComponentDll("Vistrel.dll");

    CLyricSyncDlg dlg;
    m_pMainWnd = &dlg;
    dlg.DoModal();
    m_pMainWnd = nullptr;
    // The dialog was the whole program: no message loop of our own follows.
    return FALSE;
}
