#pragma once
// The program's command line: "-A:<audio file> -T:<lyric text file>".

#include <optional>
#include <string>
#include <string_view>

// The arguments after argv[0], joined by single spaces.
std::string JoinArguments(int argc, char** argv);

struct CommandLineArgs {
    std::string audio;
    std::string text;
};

// audio is the text between "-A:" and "-T:" less trailing white space; text is
// everything after "-T:". nullopt unless both switches are there, "-A:" first
// and with something between them.
std::optional<CommandLineArgs> SplitCommandLine(std::string_view commandLine);

// True when a file or folder matches pattern. '*' and '?' are wildcards in the
// last part of the path only.
bool FindFirstExists(const std::string& pattern);
