#pragma once
// The program's own options, read before anything else runs: --help and
// --version answer on standard output and end the program; any other
// argument starting with "--" is a usage error.

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

enum class ProgramAction { Run, Help, Version, UsageError };

struct ProgramOptions {
    ProgramAction action = ProgramAction::Run;
    std::string problem;  // for UsageError: what is wrong, one line
};

// The switch form ("-A:" / "-T:") takes the whole line, so nothing in it is an
// option. In the bare form the options come before a first "--", the first
// one decides, and more than one song or lyric text is a usage error.
ProgramOptions ReadProgramOptions(const std::vector<std::string>& arguments);

std::string UsageText();
std::string VersionText();

// Prints what the options ask for. The exit status when the program ends
// here (0 for --help and --version, 2 for a usage error), nullopt to run.
std::optional<int> AnswerProgramOptions(const std::vector<std::string>& arguments,
                                        std::FILE* out, std::FILE* err);
