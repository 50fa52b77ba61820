#pragma once
// The program's command line: "-A:<audio file> -T:<lyric text file>", or the
// bare form "<song> <lyrics.txt>" when neither switch is there.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The arguments after argv[0], joined by single spaces.
std::string JoinArguments(int argc, char** argv);
std::string JoinArguments(const std::vector<std::string>& arguments);

struct CommandLineArgs {
    std::string audio;
    std::string text;
};

// audio is the text between "-A:" and "-T:" less trailing white space; text is
// everything after "-T:". nullopt unless both switches are there, "-A:" first
// and with something between them.
std::optional<CommandLineArgs> SplitCommandLine(std::string_view commandLine);

// True when the text holds "-A:" or "-T:" as the switch rule finds them: then
// the switches alone decide what is opened.
bool HasFileSwitches(std::string_view commandLine);

// What start-up opens: the song, and its text once the song is found. With no
// song, a lone text is loaded as the user's choice of text would be.
struct CommandLineFiles {
    std::optional<std::string> audio;
    std::optional<std::string> text;
};

// The bare form: each argument is one path. One ending in ".txt" (any case) is
// the lyric text, any other the song; a first "--" only ends the options.
// nullopt when two songs or two texts are named.
std::optional<CommandLineFiles> SplitBareArguments(const std::vector<std::string>& arguments);

// The switch form when the text holds a switch, else the bare form of the
// arguments; nothing when the form's rule takes nothing.
CommandLineFiles FilesFromCommandLine(std::string_view commandLine,
                                      const std::vector<std::string>& arguments);

// True when a file or folder matches pattern. '*' and '?' are wildcards in the
// last part of the path only.
bool FindFirstExists(const std::string& pattern);
