// lrcplayer: plays a song with its LRC in sync, to check and fix the times.
// The command-line modes run without a window (and without a display).

#include "lrcplayer/cli/CommandLine.h"
#include "lrcplayer/cli/FitCommand.h"
#include "lrcplayer/cli/ShiftCommand.h"
#include "lrcplayer/cli/SnapCommand.h"
#include "lrcplayer/cli/WordsCommand.h"
#include "lrcplayer/document/OpenFiles.h"
#include "lrcplayer/ui/RunWindow.h"

#include <iostream>
#include <string>
#include <vector>

namespace {

// Exit status for a command line the parser marks Invalid. Help and version return 0, and each
// command mode returns what its Run function gives.
constexpr int kExitWrongUse = 2;

}  // namespace

int main(int argc, char** argv)
{
    // argv[0], the program's name, is left out. Shift reads files[0], and Snap, Words and Fit read
    // files[0] and files[1], so the parser must give those modes that many files.
    const CliRequest request = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    switch (request.mode) {
    case CliMode::Help:
        std::cout << CliUsage();
        return 0;
    case CliMode::Version:
        std::cout << "lrcplayer " << LRCPLAYER_VERSION << "\n";
        return 0;
    case CliMode::Shift:
        return RunShift(request.files[0], request.shiftMs, request.output, std::cerr);
    case CliMode::Snap:
        return RunSnap(request.files[0], request.files[1], request.output, std::cout, std::cerr);
    case CliMode::Words:
        return RunWords(request.files[0], request.files[1], request.output, std::cout, std::cerr);
    case CliMode::Fit:
        return RunFit(request.files[0], request.files[1], request.output, std::cout, std::cerr);
    case CliMode::Invalid:
        std::cerr << "lrcplayer: " << request.error << "\nTry 'lrcplayer --help'.\n";
        return kExitWrongUse;
    case CliMode::Window:
        break;
    }
    // Only Window mode gets here. RunWindow still receives the full argc and argv, along with what
    // ResolveOpenFiles makes of the named files.
    return RunWindow(argc, argv, ResolveOpenFiles(request.files));
}
