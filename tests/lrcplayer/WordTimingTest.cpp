// Giving a line's words their times: tags inserted before each word of a line
// without them, in the file's encoding and its tag's form; new times in a
// line's own tags; nothing else changed.

#include "files/Utf16.h"
#include "lrcplayer/document/WordTiming.h"

#include <gtest/gtest.h>

namespace {

// Plans times for one line's words (their starts plus an optional end), applies the plan to the
// same content and returns the resulting bytes.
std::string Timed(const std::string& lrc, int line, std::vector<int> starts, std::optional<int> end)
{
    LrcContent content(lrc);
    // PlanWordTimes reads the content as it stands; ApplyWordTimes then writes that plan into it.
    ApplyWordTimes(content, PlanWordTimes(content, {line, std::move(starts), end}));
    return content.Bytes();
}

TEST(WordTiming, InsertsATagBeforeEachWordAndAnEndTagAfterTheLast)
{
    const struct {
        const char* what;
        std::string lrc;
        std::vector<int> starts;
        std::optional<int> end;
        std::string expected;
    } cases[] = {
        {"words and an end", "[00:01.00]And all the joy\n", {1000, 1500, 2000, 2500}, 3000,
         "[00:01.00]<00:01.00>And <00:01.50>all <00:02.00>the <00:02.50>joy<00:03.00>\n"},
        {"no end known", "[00:01.00]And all\r\n", {1000, 1500}, std::nullopt,
         "[00:01.00]<00:01.00>And <00:01.50>all\r\n"},
        {"three digits, each Han character", "[00:01.000]河上。", {1000, 1234}, 1500,
         "[00:01.000]<00:01.000>河<00:01.234>上。<00:01.500>"},
        {"a space after the line tag, spaces at the end", "[00:01.00] Hi there  \n", {1000, 1500}, 2000,
         "[00:01.00] <00:01.00>Hi <00:01.50>there<00:02.00>  \n"},
        {"no fraction: two digits", "[00:01]Hi\n", {1000}, 1500, "[00:01]<00:01.00>Hi<00:01.50>\n"},
        {"other lines stay", "[ti:x]\n[00:01.00]a b\n[00:05.00]c d\n", {1000, 1200}, std::nullopt,
         "[ti:x]\n[00:01.00]<00:01.00>a <00:01.20>b\n[00:05.00]c d\n"},
        {"GBK", "[00:01.00]\xBA\xD3\xC9\xCF\n", {1000, 1500}, std::nullopt,
         "[00:01.00]<00:01.00>\xBA\xD3<00:01.50>\xC9\xCF\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // rfind at position 0 is a prefix test. Only the case that starts with a [ti:] header has
        // its timed line at index 1.
        const int line = c.lrc.rfind("[ti:", 0) == 0 ? 1 : 0;
        EXPECT_EQ(Timed(c.lrc, line, c.starts, c.end), c.expected);
    }
}

TEST(WordTiming, InsertsTagsInUtf16)
{
    const auto utf16 = [](const std::string& utf8) {
        // Prepends the little-endian byte order mark FF FE. Both input and expected are built the
        // same way, so the comparison is byte for byte in UTF-16.
        return std::string("\xFF\xFE", 2) + Utf8ToUtf16(utf8, Utf16Order::LittleEndian);
    };
    EXPECT_EQ(Timed(utf16("[00:01.00]河上\n"), 0, {1000, 1500}, 2000),
              utf16("[00:01.00]<00:01.00>河<00:01.50>上<00:02.00>\n"));
}

TEST(WordTiming, GivesATaggedLineNewTimesInItsOwnTags)
{
    const std::string lrc = "[00:06.47] <00:07.67>And <00:07.94>all<00:10.28>\n";
    // Both starts and an end are given, so every existing tag of the line takes a new time while
    // the space after the line tag stays.
    EXPECT_EQ(Timed(lrc, 0, {6470, 7000}, 9000), "[00:06.47] <00:06.47>And <00:07.00>all<00:09.00>\n");
    // Times only for the first word: the rest keep theirs.
    EXPECT_EQ(Timed(lrc, 0, {7000}, std::nullopt), "[00:06.47] <00:07.00>And <00:07.94>all<00:10.28>\n");
    LrcContent content(lrc);
    // The words come back as the tags enclose them, each with its trailing space.
    const std::vector<std::string> words = WordsToTime(content, 0);
    EXPECT_EQ(words, (std::vector<std::string>{"And ", "all"}));
    // Square brackets keep theirs.
    EXPECT_EQ(Timed("[00:06.47]And [00:07.94]all[00:10.28]\n", 0, {7000}, 9000),
              "[00:06.47]And [00:07.00]all[00:09.00]\n");
}

TEST(WordTiming, TheWordsOfAnUntaggedLineAreThoseTagsGoBefore)
{
    LrcContent content("[00:01.00]  \"Stay\" 陪我\n");
    // The leading spaces and the opening quote stay ahead of the first tag, and each Han character
    // counts as its own word.
    EXPECT_EQ(WordsToTime(content, 0), (std::vector<std::string>{"Stay\" ", "陪", "我"}));
    EXPECT_EQ(Timed("[00:01.00]  \"Stay\" 陪我\n", 0, {1000, 1300, 1600}, std::nullopt),
              "[00:01.00]  \"<00:01.00>Stay\" <00:01.30>陪<00:01.60>我\n");
}

}  // namespace

namespace {

std::string Ended(const std::string& lrc, int word, int timeMs)
{
    LrcContent content(lrc);
    ApplyWordTimes(content, PlanWordEnd(content, 0, word, timeMs));
    return content.Bytes();
}

TEST(WordTiming, EndsAWordByItsEndTagOrANewOneAfterItsText)
{
    const struct {
        const char* what;
        std::string lrc;
        int word;
        std::string expected;
    } cases[] = {
        {"the end tag moves", "[00:01.00]<00:01.00>a <00:01.50>b<00:02.00>\n", 1,
         "[00:01.00]<00:01.00>a <00:01.50>b<00:02.30>\n"},
        {"a new end tag after the last word", "[00:01.00]<00:01.00>a <00:01.50>b\n", 1,
         "[00:01.00]<00:01.00>a <00:01.50>b<00:02.30>\n"},
        {"a new end tag before the spaces after a word", "[00:01.00]<00:01.00>a  <00:02.50>b\n", 0,
         "[00:01.00]<00:01.00>a<00:02.30>  <00:02.50>b\n"},
        {"GBK", "[00:01.00]<00:01.00>\xBA\xD3 <00:02.50>\xC9\xCF\n", 0,
         "[00:01.00]<00:01.00>\xBA\xD3<00:02.30> <00:02.50>\xC9\xCF\n"},
        {"no word there", "[00:01.00]a b\n", 0, "[00:01.00]a b\n"},
        {"square brackets: a new end tag in them", "[00:01.00]a [00:01.50]b\n", 1,
         "[00:01.00]a [00:01.50]b[00:02.30]\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // 2300 ms is written as 00:02.30, in the two-digit fraction the line's tags already use.
        EXPECT_EQ(Ended(c.lrc, c.word, 2300), c.expected);
    }
}

}  // namespace
