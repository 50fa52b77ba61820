// The command line rules on any bytes. The audio and text parts are pieces of
// the input: it ends with "-T:" and the text, and before that, less trailing
// white space, with "-A:" and the audio. In UTF-8 no switch can hide inside a
// longer character, so a plain search finds the same switches.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/CommandLine.h"
#include "files/Multibyte.h"
#include "fuzz/Check.h"

namespace {

bool EndsWith(std::string_view text, std::string_view end)
{
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

std::string_view WithoutTrailingWhiteSpace(std::string_view text)
{
    while (!text.empty() && std::string_view(" \t\r\n\v\f").find(text.back()) != std::string_view::npos) {
        text.remove_suffix(1);
    }
    return text;
}

void CheckParts(std::string_view line, const CommandLineArgs& args)
{
    const std::string switchAndText = "-T:" + args.text;
    FUZZ_CHECK(EndsWith(line, switchAndText));
    const std::string_view before = line.substr(0, line.size() - switchAndText.size());
    FUZZ_CHECK(EndsWith(WithoutTrailingWhiteSpace(before), "-A:" + args.audio));
    FUZZ_CHECK(WithoutTrailingWhiteSpace(args.audio) == args.audio);
}

void CheckAgainstPlainSearch(std::string_view line, bool split)
{
    if (!IsValidUtf8(line)) return;
    const std::size_t audioAt = line.find("-A:");
    const std::size_t textAt = line.find("-T:");
    FUZZ_CHECK(split == (audioAt != std::string_view::npos && textAt != std::string_view::npos &&
                         textAt > audioAt + 3));
}

// The input's NUL bytes split it into arguments; joined they are the same
// bytes with spaces for the NULs.
void CheckJoin(std::string_view bytes)
{
    std::vector<std::string> parts(1);
    for (char c : bytes) {
        if (c == '\0') parts.emplace_back();
        else parts.back() += c;
    }
    std::vector<char*> argv{nullptr};
    for (std::string& part : parts) argv.push_back(part.data());
    std::string expected(bytes);
    for (char& c : expected) c = c == '\0' ? ' ' : c;
    FUZZ_CHECK(JoinArguments(static_cast<int>(argv.size()), argv.data()) == expected);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    const std::optional<CommandLineArgs> args = SplitCommandLine(line);
    if (args) CheckParts(line, *args);
    CheckAgainstPlainSearch(line, args.has_value());
    CheckJoin(line);
    return 0;
}
