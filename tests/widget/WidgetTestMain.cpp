// Runs the widget tests in a Qt application, as the program would.

#include "components/player/SimPlayerControl.h"
#include "platform/Headless.h"
#include "platform/Look.h"
#include "platform/WinApp.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <filesystem>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Runs before QApplication is built, so whatever it sets is in place when the application
    // starts.
    PrepareHeadlessQt();
    int result = 0;
    {
        // The inner scope destroys the application before the pool threads are waited for.
        QApplication app(argc, argv);
        AfxApplyOwnLook();
        if (CWinApp* winApp = AfxGetApp())
            winApp->m_pszExeDir = std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
        CSimPlayerControl::Register();
        result = RUN_ALL_TESTS();
    }
    WaitForQtPoolThreadsToEnd();
    return result;
}
