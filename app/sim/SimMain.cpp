// lyricsync-sim: runs the application headless from a scenario file (or
// standard input), with a simulated media player and scripted answers.

#include "app/sim/ScenarioRunner.h"
#include "platform/Headless.h"
#include "platform/WinApp.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

namespace {

// getline drops the '\n' but keeps a '\r', which the runner strips. A last line without a newline
// is still read.
std::vector<std::string> ReadLines(std::istream& in)
{
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

int RunScenario(int argc, char** argv)
{
    // Created before any dialog code runs and kept until the scenario ends.
    QApplication qtApp(argc, argv);

    std::vector<std::string> lines;
    if (argc > 1) {
        // Binary mode keeps the bytes as written; line ends are handled per line by the runner.
        std::ifstream file(argv[1], std::ios::binary);
        if (!file) {
            std::fprintf(stderr, "lyricsync-sim: cannot read %s\n", argv[1]);
            return 2;
        }
        lines = ReadLines(file);
    } else {
        lines = ReadLines(std::cin);
    }

    std::error_code ec;
    // The running binary's path, so component libraries are looked for beside it. If the link
    // cannot be read, the current folder is used.
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (CWinApp* app = AfxGetApp()) app->m_pszExeDir = ec ? std::string(".") : exe.parent_path().string();

    CScenarioRunner runner(std::move(lines));
    return runner.Run();
}

}  // namespace

int main(int argc, char** argv)
{
    PrepareHeadlessQt();
    const int result = RunScenario(argc, argv);
    // Runs after RunScenario has destroyed the QApplication.
    WaitForQtPoolThreadsToEnd();
    return result;
}
