// Runs the dialog benchmarks inside the real dialog, offscreen, with the
// simulated player, as the widget tests do.

#include "bench/DialogHost.h"
#include "components/player/SimPlayerControl.h"
#include "platform/Headless.h"
#include "platform/WinApp.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    PrepareHeadlessQt();
    QApplication app(argc, argv);
    // The display component's library lies beside the program.
    if (CWinApp* winApp = AfxGetApp())
        winApp->m_pszExeDir = std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
    CSimPlayerControl::Register();

    bool ran = RunInDialog([] { benchmark::RunSpecifiedBenchmarks(); });
    benchmark::Shutdown();
    if (!ran) std::fprintf(stderr, "bench_dialog: the dialog could not be created\n");
    return ran ? 0 : 1;
}
