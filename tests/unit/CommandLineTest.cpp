/*
 * Tests three command-line helpers and a file finder through tables. SplitCommandLine finds "-A:"
 * and a later "-T:" in one joined string and takes the text between and after them.
 * FilesFromCommandLine uses that switch form whenever any argument holds a switch. Otherwise it
 * sorts bare arguments into song and text by a case-insensitive ".txt" ending. JoinArguments
 * rebuilds the joined string from argv, and FindFirstExists matches a pattern against entries in a
 * temporary folder.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/unit/TempDir.h"

namespace {

struct SplitCase {
    const char* name;
    std::string commandLine;
    // nullopt means the line must not split at all.
    std::optional<CommandLineArgs> expected;
};

// E.g. "-A:x-T:" gives audio "x" and an empty text. Trailing blanks, tabs and line ends are
// stripped from the audio path, while leading ones and the text's trailing space stay. The "-T:"
// right after the odd lead byte belongs to that character, so the next "-T:" is used.
const SplitCase kSplitCases[] = {
    {"both switches", "-A:/d/song.mp3 -T:/d/song.txt", CommandLineArgs{"/d/song.mp3", "/d/song.txt"}},
    {"blanks inside paths", "-A:/d/My Music/a.mp3 -T:/d/My Music/a.txt",
     CommandLineArgs{"/d/My Music/a.mp3", "/d/My Music/a.txt"}},
    {"quotes are kept", "-A:\"/d/a.mp3\" -T:\"/d/a.txt\"",
     CommandLineArgs{"\"/d/a.mp3\"", "\"/d/a.txt\""}},
    {"trailing white space of the audio path goes", "-A: /d/a.mp3 \t\r\n\v\f-T:a.txt ",
     CommandLineArgs{" /d/a.mp3", "a.txt "}},
    {"text before -A: is ignored", "lrcmaker -A:a.mp3 -T:a.txt", CommandLineArgs{"a.mp3", "a.txt"}},
    {"one character of audio", "-A:x-T:", CommandLineArgs{"x", ""}},
    {"only blanks as audio", "-A: -T:a.txt", CommandLineArgs{"", "a.txt"}},
    {"GBK audio path", "-A:\xC4\xE3.mp3 -T:\xC4\xE3.txt", CommandLineArgs{"\xC4\xE3.mp3", "\xC4\xE3.txt"}},
    {"switch inside a GBK character is not found", "-A:\xB2-T:a -T:b", CommandLineArgs{"\xB2-T:a", "b"}},
    {"wrong order", "-T:a.txt -A:a.mp3", std::nullopt},
    {"nothing between the switches", "-A:-T:a.txt", std::nullopt},
    {"no text switch", "-A:a.mp3", std::nullopt},
    {"no audio switch", "-T:a.txt", std::nullopt},
    {"lower-case switches", "-a:a.mp3 -t:a.txt", std::nullopt},
    {"empty", "", std::nullopt},
};

TEST(SplitCommandLine, FindsTheAudioAndTextPaths)
{
    for (const SplitCase& c : kSplitCases) {
        SCOPED_TRACE(c.name);
        const std::optional<CommandLineArgs> args = SplitCommandLine(c.commandLine);
        // An ASSERT here ends the whole test, so cases after a has_value mismatch do not run.
        ASSERT_EQ(args.has_value(), c.expected.has_value());
        if (args) {
            EXPECT_EQ(args->audio, c.expected->audio);
            EXPECT_EQ(args->text, c.expected->text);
        }
    }
}

struct FilesCase {
    const char* name;
    std::string commandLine;
    std::vector<std::string> arguments;
    // An empty CommandLineFiles means neither path was taken.
    CommandLineFiles expected;
};

using Path = std::optional<std::string>;

// Bare arguments may come in either order. The first "--" is dropped, and a second one becomes the
// song. Two songs or two texts yield nothing. The switch form reads the joined text, so "-A:My"
// and "Music/a.mp3" come back as one path.
const FilesCase kFilesCases[] = {
    {"switch form", "-A:a.mp3 -T:a.txt", {"-A:a.mp3", "-T:a.txt"}, {Path("a.mp3"), Path("a.txt")}},
    {"switch form takes the joined text", "-A:My Music/a.mp3 -T:b.txt",
     {"-A:My", "Music/a.mp3", "-T:b.txt"}, {Path("My Music/a.mp3"), Path("b.txt")}},
    {"a lone switch is the switch form, which takes nothing", "-T:a.txt", {"-T:a.txt"}, {}},
    {"a switch in any argument decides", "x.mp3 -A:y", {"x.mp3", "-A:y"}, {}},
    {"song and text", "a.mp3 a.txt", {"a.mp3", "a.txt"}, {Path("a.mp3"), Path("a.txt")}},
    {"text first", "a.txt a.wma", {"a.txt", "a.wma"}, {Path("a.wma"), Path("a.txt")}},
    {"a song alone", "song", {"song"}, {Path("song"), std::nullopt}},
    {"a text alone, any case", "L.TxT", {"L.TxT"}, {std::nullopt, Path("L.TxT")}},
    {"spaces inside one argument", "My Music/a.mp3", {"My Music/a.mp3"},
     {Path("My Music/a.mp3"), std::nullopt}},
    {"a bare .txt is a text", ".txt", {".txt"}, {std::nullopt, Path(".txt")}},
    {"txt without its dot is a song", "atxt", {"atxt"}, {Path("atxt"), std::nullopt}},
    {"-- ends the options once", "-- -- --b.txt", {"--", "--", "--b.txt"},
     {Path("--"), Path("--b.txt")}},
    {"two songs", "a.mp3 b.mp3", {"a.mp3", "b.mp3"}, {}},
    {"two texts", "a.txt b.TXT", {"a.txt", "b.TXT"}, {}},
    {"no arguments", "", {}, {}},
};

TEST(FilesFromCommandLine, TakesTheSwitchFormOrTheBareForm)
{
    for (const FilesCase& c : kFilesCases) {
        SCOPED_TRACE(c.name);
        // Both the joined text and the split arguments are passed, because each form reads a
        // different one.
        const CommandLineFiles files = FilesFromCommandLine(c.commandLine, c.arguments);
        EXPECT_EQ(files.audio, c.expected.audio);
        EXPECT_EQ(files.text, c.expected.text);
    }
}

struct JoinCase {
    const char* name;
    std::vector<std::string> arguments;  // argv[0] first
    std::string expected;
};

// Arguments are joined with one blank each, so an empty argument still leaves its blank: "" and
// "x" give " x".
const JoinCase kJoinCases[] = {
    {"no arguments", {"lrcmaker"}, ""},
    {"one argument", {"lrcmaker", "-A:a.mp3"}, "-A:a.mp3"},
    {"split at blanks by the shell", {"lrcmaker", "-A:/My", "Music/a.mp3", "-T:a.txt"},
     "-A:/My Music/a.mp3 -T:a.txt"},
    {"empty argument", {"lrcmaker", "", "x"}, " x"},
};

TEST(JoinArguments, JoinsTheArgumentsAfterTheProgramName)
{
    for (const JoinCase& c : kJoinCases) {
        SCOPED_TRACE(c.name);
        // The strings are copied because argv needs writable char pointers, and storage must
        // outlive the call.
        std::vector<std::string> storage = c.arguments;
        std::vector<char*> argv;
        for (std::string& argument : storage) {
            argv.push_back(argument.data());
        }
        // A trailing null ends argv as in main, while argc counts argv[0] but not the null.
        argv.push_back(nullptr);
        EXPECT_EQ(JoinArguments(static_cast<int>(storage.size()), argv.data()), c.expected);
    }
}

class FindFirstExistsTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(dir.Path().empty());
        dir.MakeFolder("Music");
        dir.MakeFile("Music/song.mp3");
        dir.MakeFile("Music/[live].mp3");
    }

    TempDir dir;
};

struct FindCase {
    const char* name;
    std::string pattern;  // below the temporary folder
    bool expected;
};

// Wildcards work only in the last part, brackets are literal, and case must match. For
// "song*.mp3", the star matches the empty string. The 3000 stars followed by "z" must still finish
// and find nothing.
const FindCase kFindCases[] = {
    {"file", "Music/song.mp3", true},
    {"folder", "Music", true},
    {"missing file", "Music/other.mp3", false},
    {"case differs", "music/song.mp3", false},
    {"star", "Music/*.mp3", true},
    {"star matches nothing too", "Music/song*.mp3", true},
    {"question mark", "Music/s?ng.mp3", true},
    {"question mark needs a byte", "Music/song?.mp3", false},
    {"wildcard finds a folder", "Mu*", true},
    {"wildcard without a match", "Music/*.wma", false},
    {"bracket is literal", "Music/[live]*", true},
    {"bracket is no set", "Music/[l]ive].mp3", false},
    {"wildcard in a folder part is literal", "M*/song.mp3", false},
    {"missing folder", "Nothing/*", false},
    {"many stars", std::string(3000, '*') + "z", false},
};

TEST_F(FindFirstExistsTest, FindsMatchingEntries)
{
    for (const FindCase& c : kFindCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FindFirstExists(dir / c.pattern), c.expected);
    }
}

TEST(FindFirstExists, OddPatternsFindNothing)
{
    using namespace std::string_literals;
    // An empty pattern, a 100000-byte name, an embedded null and a missing folder must each give
    // false.
    const std::string oddPatterns[] = {"", std::string(100000, 'a'), "/tmp\0/x"s, "/no-such-folder-here/*"};
    for (const std::string& pattern : oddPatterns) {
        SCOPED_TRACE(pattern.substr(0, 40));
        EXPECT_FALSE(FindFirstExists(pattern));
    }
}

}  // namespace
