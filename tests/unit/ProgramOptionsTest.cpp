/*
 * Checks what ReadProgramOptions decides from the arguments. The first "--" option decides; an
 * unknown or abbreviated one is a usage error. A lone "--" ends options, and single-dash arguments
 * are paths. At most one song and one text file may be named, with the text extension matched in
 * any case. Arguments in the "-A:"/"-T:" switch form turn off both option and usage checks.
 */
#include "app/ProgramOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct OptionsCase {
    const char* name;
    std::vector<std::string> arguments;
    ProgramAction expected;
};

const OptionsCase kOptionsCases[] = {
    {"nothing runs the program", {}, ProgramAction::Run},
    {"help", {"--help"}, ProgramAction::Help},
    {"version", {"--version"}, ProgramAction::Version},
    {"the first option decides", {"--version", "--help"}, ProgramAction::Version},
    {"help beside a song", {"a.mp3", "--help"}, ProgramAction::Help},
    {"unknown option", {"--x"}, ProgramAction::UsageError},
    {"an unknown option first wins", {"--x", "--help"}, ProgramAction::UsageError},
    {"no abbreviations", {"--vers"}, ProgramAction::UsageError},
    {"a lone -- is no option", {"--"}, ProgramAction::Run},
    {"after -- an option is a path", {"--", "--help"}, ProgramAction::Run},
    {"one dash is a path", {"-h"}, ProgramAction::Run},
    {"song and text", {"a.mp3", "a.txt"}, ProgramAction::Run},
    {"two songs", {"a.mp3", "b.wma"}, ProgramAction::UsageError},
    {"two texts", {"a.txt", "b.TXT"}, ProgramAction::UsageError},
    {"the switch form has no options", {"-A:a", "--help", "-T:b.txt"}, ProgramAction::Run},
    {"nor usage errors", {"-A:a", "b", "c", "-T:d"}, ProgramAction::Run},
};

TEST(ReadProgramOptions, DecidesWhatTheProgramDoes)
{
    for (const OptionsCase& c : kOptionsCases) {
        SCOPED_TRACE(c.name);
        const ProgramOptions options = ReadProgramOptions(c.arguments);
        EXPECT_EQ(options.action, c.expected);
        // A problem text is expected exactly when the action is UsageError.
        EXPECT_EQ(options.problem.empty(), c.expected != ProgramAction::UsageError);
    }
}

}  // namespace
