#pragma once
// The LRC player's command line, read into what to do. Pure.

#include <string>
#include <vector>

enum class CliMode {
    Window,   // open the files (none, a song, an LRC, or both) in the window
    Help,
    Version,
    Shift,    // --shift=MS LRC [-o OUT]
    Snap,     // --snap SONG LRC [-o OUT]
    Words,    // --words SONG LRC [-o OUT]
    Fit,      // --fit SONG LRC [-o OUT]
    Invalid,  // error says why
};

struct CliRequest {
    CliMode mode = CliMode::Window;
    int shiftMs = 0;
    std::vector<std::string> files;
    std::string output;  // empty: write in place
    std::string error;
};

// args: the arguments after the program's name. Options may come anywhere;
// "--" ends them. --help and --version win over everything else.
CliRequest ParseCommandLine(const std::vector<std::string>& args);

// The text --help prints.
const char* CliUsage();
