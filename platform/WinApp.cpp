/*
 * Keeps the one application object and the exit status in file-level state. AfxWinMain needs that
 * object constructed beforehand: it sets up Qt, fills in the object's names and command line, runs
 * InitInstance and returns whatever status AfxPostQuitMessage last set, 0 if none.
 */
#include "platform/WinApp.h"

#include "app/CommandLine.h"
#include "platform/DesktopStart.h"
#include "platform/Look.h"

#include <QApplication>

#include <filesystem>

namespace {
CWinApp* g_pApp = nullptr;
int g_nExitCode = 0;
}  // namespace

CWinApp::CWinApp() { g_pApp = this; }

CWinApp::~CWinApp()
{
    if (g_pApp == this) g_pApp = nullptr;
}

BOOL CWinApp::InitInstance() { return TRUE; }

CWinApp* AfxGetApp() { return g_pApp; }

void AfxPostQuitMessage(int nExitCode) { g_nExitCode = nExitCode; }

int AfxGetExitCode() { return g_nExitCode; }

int AfxWinMain(int argc, char** argv)
{
    PrepareDisplay();
    QApplication qtApp(argc, argv);
    FinishDisplayStart(qtApp);
    AfxApplyOwnLook();
    CWinApp* app = AfxGetApp();
    if (!app) return 1;
    std::filesystem::path exe = std::filesystem::path(argv[0]);
    std::error_code ec;
    // The link gives the real program path; argv[0] stays in use where it cannot be read.
    std::filesystem::path resolved = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) exe = resolved;
    app->m_pszAppName = exe.stem().string();
    app->m_pszExeDir = exe.parent_path().string();
    app->m_lpCmdLine = JoinArguments(argc, argv);
    app->m_arguments.assign(argv + 1, argv + argc);
    app->InitInstance();
    return AfxGetExitCode();
}
