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
    std::optional<CommandLineArgs> expected;
};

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
        ASSERT_EQ(args.has_value(), c.expected.has_value());
        if (args) {
            EXPECT_EQ(args->audio, c.expected->audio);
            EXPECT_EQ(args->text, c.expected->text);
        }
    }
}

struct JoinCase {
    const char* name;
    std::vector<std::string> arguments;  // argv[0] first
    std::string expected;
};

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
        std::vector<std::string> storage = c.arguments;
        std::vector<char*> argv;
        for (std::string& argument : storage) {
            argv.push_back(argument.data());
        }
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
    const std::string oddPatterns[] = {"", std::string(100000, 'a'), "/tmp\0/x"s, "/no-such-folder-here/*"};
    for (const std::string& pattern : oddPatterns) {
        SCOPED_TRACE(pattern.substr(0, 40));
        EXPECT_FALSE(FindFirstExists(pattern));
    }
}

}  // namespace
