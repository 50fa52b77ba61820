/*
 * Splits the program's command line into an audio path and a lyric text path, and tests whether a
 * path or wildcard pattern names something on disk. FilesFromCommandLine chooses the form from the
 * whole joined line. If either switch appears, SplitCommandLine alone decides. Otherwise
 * SplitBareArguments sorts each separate argument by whether it ends in ".txt". FindFirstExists
 * calls stat on a plain path, or scans the folder when the last part of the path holds '*' or '?'.
 * No state is kept between calls.
 */
#include "app/CommandLine.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>

#include "files/Multibyte.h"

namespace {

constexpr std::string_view kAudioSwitch = "-A:";
constexpr std::string_view kTextSwitch = "-T:";
// The same six characters that isspace treats as white space in the C locale.
constexpr std::string_view kWhiteSpace = " \t\r\n\v\f";
constexpr std::string_view kTextExtension = ".txt";
constexpr std::string_view kEndOfOptions = "--";

using DirCloser = int (*)(DIR*);
using DirHandle = std::unique_ptr<DIR, DirCloser>;

std::string_view TrimTrailingWhiteSpace(std::string_view text)
{
    const std::size_t last = text.find_last_not_of(kWhiteSpace);
    // When the text is empty or all white space, find_last_not_of gives npos and the result is
    // empty. For "a b \t", last is 2 and the result is "a b".
    return text.substr(0, last == std::string_view::npos ? 0 : last + 1);
}

bool HasWildcards(std::string_view text)
{
    return text.find_first_of("*?") != std::string_view::npos;
}

// '*' matches any run of bytes, '?' exactly one byte. When a match fails after
// a '*', the '*' takes one byte more and the rest is tried again.
bool MatchesWildcards(std::string_view name, std::string_view pattern)
{
    std::size_t n = 0;
    std::size_t p = 0;
    // Only the latest '*' is remembered, and starMatchEnd is where the name stood when it was met.
    // For "ab.txt" against "*.txt", the '*' is retried at n=1 and then n=2, and "." then lines up.
    std::size_t starAt = std::string_view::npos;
    std::size_t starMatchEnd = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starAt = p++;
            starMatchEnd = n;
        } else if (starAt != std::string_view::npos) {
            p = starAt + 1;
            n = ++starMatchEnd;
        } else {
            return false;
        }
    }
    // The name is used up, so the match holds only if every pattern byte still left is '*'. Bytes
    // compare exactly, so case counts.
    return pattern.find_first_not_of('*', p) == std::string_view::npos;
}

bool AnyEntryMatches(const std::string& folder, std::string_view pattern)
{
    // The DirHandle closes the folder on each return below. A folder that cannot be opened,
    // missing or unreadable, gives false.
    DirHandle dir(::opendir(folder.c_str()), ::closedir);
    if (!dir) {
        return false;
    }
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string_view name = entry->d_name;
        // "." and ".." are skipped, so a pattern such as ".*" does not match them. Other names
        // starting with a dot are matched like any other name.
        if (name != "." && name != ".." && MatchesWildcards(name, pattern)) {
            return true;
        }
    }
    return false;
}

bool IsLyricTextName(std::string_view argument)
{
    // Only the last four bytes are looked at, with ASCII capitals lowered, so "Song.TXT" counts
    // and a bare ".txt" counts too.
    if (argument.size() < kTextExtension.size()) return false;
    const std::string_view end = argument.substr(argument.size() - kTextExtension.size());
    return std::equal(end.begin(), end.end(), kTextExtension.begin(), [](char a, char b) {
        return (a >= 'A' && a <= 'Z' ? char(a | 0x20) : a) == b;
    });
}

}  // namespace

std::string JoinArguments(int argc, char** argv)
{
    // argv[0] is the program itself, so fewer than two entries means no arguments and an empty
    // result.
    if (argv == nullptr || argc < 2) return {};
    return JoinArguments(std::vector<std::string>(argv + 1, argv + argc));
}

std::string JoinArguments(const std::vector<std::string>& arguments)
{
    std::string joined;
    // Quoting is lost: the argument "my song.mp3" and the two arguments "my" and "song.mp3" join
    // to the same text. An empty argument still adds its separator, so {"a","","b"} gives "a  b".
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (i > 0) joined += ' ';
        joined += arguments[i];
    }
    return joined;
}

std::optional<CommandLineArgs> SplitCommandLine(std::string_view commandLine)
{
    const std::size_t audioAt = FindAtCharBoundary(commandLine, kAudioSwitch);
    const std::size_t textAt = FindAtCharBoundary(commandLine, kTextSwitch);
    // Rejects a "-T:" that comes before "-A:" and a line like "-A:-T:x" with nothing between.
    // Anything before "-A:" is ignored.
    if (audioAt == std::string_view::npos || textAt == std::string_view::npos ||
        textAt <= audioAt + kAudioSwitch.size()) {
        return std::nullopt;
    }
    const std::size_t audioStart = audioAt + kAudioSwitch.size();
    const std::string_view audio = commandLine.substr(audioStart, textAt - audioStart);
    // For "-A:my song.mp3 -T:words.txt", audioAt is 0 and textAt is 15, so audio is "my song.mp3 "
    // trimmed to "my song.mp3". The text part is kept untrimmed.
    return CommandLineArgs{std::string(TrimTrailingWhiteSpace(audio)),
                           std::string(commandLine.substr(textAt + kTextSwitch.size()))};
}

bool HasFileSwitches(std::string_view commandLine)
{
    return FindAtCharBoundary(commandLine, kAudioSwitch) != std::string_view::npos ||
           FindAtCharBoundary(commandLine, kTextSwitch) != std::string_view::npos;
}

std::optional<CommandLineFiles> SplitBareArguments(const std::vector<std::string>& arguments)
{
    CommandLineFiles bare;
    bool bOptionsEnded = false;
    for (const std::string& argument : arguments) {
        // Only the first "--" is dropped. A later one does not end in ".txt", so it is taken as
        // the song path.
        if (argument == kEndOfOptions && !bOptionsEnded) {
            bOptionsEnded = true;
            continue;
        }
        std::optional<std::string>& slot = IsLyricTextName(argument) ? bare.text : bare.audio;
        // A second song or a second text fails the whole split. An empty list gives both fields
        // empty.
        if (slot) return std::nullopt;
        slot = argument;
    }
    return bare;
}

CommandLineFiles FilesFromCommandLine(std::string_view commandLine,
                                      const std::vector<std::string>& arguments)
{
    // Either switch commits to the switch form: a malformed switch line opens nothing rather than
    // falling back to the bare form.
    if (HasFileSwitches(commandLine)) {
        const std::optional<CommandLineArgs> args = SplitCommandLine(commandLine);
        if (!args) return {};
        return {args->audio, args->text};
    }
    return SplitBareArguments(arguments).value_or(CommandLineFiles{});
}

bool FindFirstExists(const std::string& pattern)
{
    // A path holding '\0' would be cut short by c_str, so it matches nothing, as an empty pattern
    // does.
    if (pattern.empty() || pattern.find('\0') != std::string::npos) {
        return false;
    }
    const std::size_t slash = pattern.rfind('/');
    const std::string_view lastPart =
        std::string_view(pattern).substr(slash == std::string::npos ? 0 : slash + 1);
    if (!HasWildcards(lastPart)) {
        struct stat info {};
        return ::stat(pattern.c_str(), &info) == 0;
    }
    // "x*" scans ".", "/x*" scans "/", and "dir/x*" scans "dir".
    const std::string folder = slash == std::string::npos ? "."
                               : slash == 0               ? "/"
                                                          : pattern.substr(0, slash);
    return AnyEntryMatches(folder, lastPart);
}
