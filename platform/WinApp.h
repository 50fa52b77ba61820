#pragma once
// The application object: one per process, run by AfxWinMain.

#include "platform/Afx.h"

#include <string>
#include <vector>

class CWnd;

class CWinApp {
public:
    CWinApp();
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    virtual BOOL InitInstance();

    std::string m_lpCmdLine;     // the text after the program's name
    std::vector<std::string> m_arguments;  // the same, one argument each
    std::string m_pszAppName;    // the program file's name without its extension
    std::string m_pszExeDir;     // the folder of the program file
    CWnd* m_pMainWnd = nullptr;
};

CWinApp* AfxGetApp();

// Hosting of component controls in dialogs is always on in this layer.
inline void AfxEnableControlContainer() {}

// Sets the status the process ends with.
void AfxPostQuitMessage(int nExitCode);
int AfxGetExitCode();

// The program's entry: makes the Qt application, fills in the application
// object's command line and names, runs InitInstance and returns the exit status.
int AfxWinMain(int argc, char** argv);
