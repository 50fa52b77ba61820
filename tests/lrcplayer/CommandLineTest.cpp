/*
 * Tests ParseCommandLine in two ways. A table of argument lists gives the mode, shift, files and
 * output each must yield; wrong uses must give CliMode::Invalid with a non-empty error text.
 */
#include "lrcplayer/cli/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct CliCase {
    std::vector<std::string> args;
    CliMode mode;
    int shiftMs;
    std::vector<std::string> files;
    std::string output;
};

// Help or version wins wherever it stands, even beside an unknown option. An option value follows
// '=' or comes as the next argument, and "--" ends the options, so "-x.lrc" is a file. --snap,
// --words and --fit take a song and an LRC; with no mode, up to two files open the window.
const CliCase kCases[] = {
    {{}, CliMode::Window, 0, {}, ""},
    {{"song.mp3"}, CliMode::Window, 0, {"song.mp3"}, ""},
    {{"song.mp3", "x.lrc"}, CliMode::Window, 0, {"song.mp3", "x.lrc"}, ""},
    {{"--help"}, CliMode::Help, 0, {}, ""},
    {{"a", "b", "c", "-h"}, CliMode::Help, 0, {"a", "b", "c"}, ""},
    {{"--version", "--bogus"}, CliMode::Version, 0, {}, ""},
    {{"--shift=-200", "x.lrc", "-o", "y.lrc"}, CliMode::Shift, -200, {"x.lrc"}, "y.lrc"},
    {{"x.lrc", "--shift", "+150"}, CliMode::Shift, 150, {"x.lrc"}, ""},
    {{"--output=o.lrc", "--shift=0", "--", "-x.lrc"}, CliMode::Shift, 0, {"-x.lrc"}, "o.lrc"},
    {{"--snap", "s.mp3", "x.lrc"}, CliMode::Snap, 0, {"s.mp3", "x.lrc"}, ""},
    {{"--snap", "s.mp3", "-o", "o.lrc", "x.lrc"}, CliMode::Snap, 0, {"s.mp3", "x.lrc"}, "o.lrc"},
    {{"--words", "s.mp3", "x.lrc", "-o", "o.lrc"}, CliMode::Words, 0, {"s.mp3", "x.lrc"}, "o.lrc"},
    {{"s.mp3", "--fit", "x.lrc", "-o", "o.lrc"}, CliMode::Fit, 0, {"s.mp3", "x.lrc"}, "o.lrc"},
};

TEST(ParseCommandLine, ReadsEveryMode)
{
    for (const CliCase& c : kCases) {
        std::string joined;
        for (const std::string& arg : c.args) joined += arg + " ";
        // The joined arguments label each case in a failure message, since the table has no names.
        SCOPED_TRACE(joined);
        const CliRequest request = ParseCommandLine(c.args);
        EXPECT_EQ(request.mode, c.mode) << request.error;
        EXPECT_EQ(request.shiftMs, c.shiftMs);
        EXPECT_EQ(request.files, c.files);
        EXPECT_EQ(request.output, c.output);
    }
}

TEST(ParseCommandLine, RefusesWrongUse)
{
    // Refused: a shift that is fractional, empty or 86400001 ms; a shift with no file or two; two
    // modes together; a song mode with one or three files; -o in window mode, missing or empty;
    // three files with no mode; and an unknown option.
    const std::vector<std::vector<std::string>> wrong = {
        {"--shift=1.5", "x.lrc"}, {"--shift=", "x.lrc"}, {"--shift=86400001", "x.lrc"},
        {"--shift"}, {"--shift=5"}, {"--shift=5", "a.lrc", "b.lrc"},
        {"--snap", "x.lrc"}, {"--snap", "a", "b", "c"}, {"--snap", "--shift=5", "a", "b"},
        {"--words", "x.lrc"}, {"--words", "--snap", "a", "b"}, {"--words", "--shift=5", "a", "b"},
        {"--fit", "x.lrc"}, {"--fit", "--snap", "a", "b"}, {"--fit", "--words", "a", "b"},
        {"a.mp3", "-o", "x"}, {"-o"}, {"--shift=5", "x.lrc", "-o", ""}, {"a", "b", "c"}, {"--colour"},
    };
    for (const auto& args : wrong) {
        SCOPED_TRACE(args.front());
        const CliRequest request = ParseCommandLine(args);
        EXPECT_EQ(request.mode, CliMode::Invalid);
        EXPECT_FALSE(request.error.empty());
    }
}

}  // namespace
