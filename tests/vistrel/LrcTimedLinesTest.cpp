/*
 * Checks the LRC reader and its two helpers through tables of cases. ParseLrc turns raw file
 * bytes, in whatever encoding, into UTF-8 text lines stamped with milliseconds and sorted by time.
 * ClockTextToMs reads a seconds string into milliseconds, and CurrentLineIndex picks the line a
 * playback clock has reached. Each table row passes its name or input to SCOPED_TRACE, so a
 * failing row is named in the report. Parse results are compared as plain (time, text) pairs,
 * which gtest can print and compare without knowing LrcLine.
 */
#include "components/vistrel/LrcTimedLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

using Lines = std::vector<LrcLine>;
using Entries = std::vector<std::pair<int, std::string>>;

// Flattens parsed lines into (timeMs, text) pairs in the same order, so a wrong order shows as a
// mismatch and not only wrong values.
Entries AsEntries(const Lines& lines)
{
    Entries entries;
    for (const LrcLine& line : lines) entries.emplace_back(line.timeMs, line.text);
    return entries;
}

// One parser input and the pairs ParseLrc must return; the input is a std::string because it may
// hold NUL and non-UTF-8 bytes.
struct ParseCase {
    const char* name;
    std::string bytes;
    Entries expected;
};

// The first parse case expects these GBK bytes to come out as the kEndUtf8 bytes.
const std::string kEndGbk = "\xBD\xE1\xCA\xF8";
const std::string kEndUtf8 = "\xE7\xBB\x93\xE6\x9D\x9F";

// Worked times: [01:02.005] is 1*60000 + 2*1000 + 5 = 62005 ms, and [00:02.4] counts the tenth as
// 400 ms. [00:01.23456] keeps three digits, giving 1234 ms. [35791:23.647] is 35791*60000 + 23647
// = 2147483647, the int maximum, so one millisecond more is dropped.
const ParseCase kParseCases[] = {
    {"our writer's file, GBK end word",
     "[ar:unknown]\r\n[ti:sample]\r\n[al:none]\r\n[by:me]\r\n"
     "[00:00.000]first\r\n[00:03.250]second\r\n[01:02.005]" + kEndGbk + "\r\n",
     {{0, "first"}, {3250, "second"}, {62005, kEndUtf8}}},
    {"UTF-8 end word and a byte order mark",
     "\xEF\xBB\xBF[00:00.000]\xE4\xBD\xA0\r\n[00:01.000]" + kEndUtf8 + "\r\n",
     {{0, "\xE4\xBD\xA0"}, {1000, kEndUtf8}}},
    {"several tags on a line, sorted among the rest",
     "[00:01.00][00:05.00]x\n[00:03.00]y\n",
     {{1000, "x"}, {3000, "y"}, {5000, "x"}}},
    {"hundredths, tenths, whole seconds, colon before the fraction",
     "[00:01.23]a\n[00:02.4]b\n[00:03]c\n[00:04:50]d\n",
     {{1230, "a"}, {2400, "b"}, {3000, "c"}, {4500, "d"}}},
    {"digits past the millisecond are dropped", "[00:01.23456]a", {{1234, "a"}}},
    {"minutes over 99", "[123:04.500]long", {{123 * 60000 + 4500, "long"}}},
    {"equal times keep the file's order", "[00:02]b\n[00:01]a1\n[00:01]a2\n",
     {{1000, "a1"}, {1000, "a2"}, {2000, "b"}}},
    {"empty text and an unterminated last line", "[00:01]\n[00:02]end",
     {{1000, ""}, {2000, "end"}}},
    {"lone CR endings", "[00:01]a\r[00:02]b\r", {{1000, "a"}, {2000, "b"}}},
    {"text keeps later brackets and blanks; a later time tag times a word", "[00:01] a [00:02] b [x] ",
     {{1000, " a  b [x] "}}},
    {"tags before any text are the line's, one after text a word's", "[00:01.00][00:01.50]\n[00:02.00]a[00:02.50]\n",
     {{1000, ""}, {1500, ""}, {2000, "a"}}},
    {"lines without a leading time tag",
     "plain\n[offset:100]\n x[00:01]a\n[aa:bb.cc]z\n[00:02]ok\n", {{2000, "ok"}}},
    {"broken tags",
     "[00:01\n[:01.00]a\n[00:]a\n[00:01.]a\n[00:01.00a\n[0001.00]a\n[-1:00]a\n[", {}},
    {"a broken tag after a good one ends the tags", "[00:01][xx]t", {{1000, "[xx]t"}}},
    {"times past the int range are dropped",
     "[35791:23.647]last\n[35791:23.648]over\n[99999999999999999999:00]huge\n",
     {{2147483647, "last"}}},
    {"GBK text comes as UTF-8", "[00:01]\xC4\xE3\xBA\xC3", {{1000, "\xE4\xBD\xA0\xE5\xA5\xBD"}}},
    {"a GBK line whose bytes are also UTF-8 is read by the file's encoding",
     "[00:01]\xC4\xE3\n[00:02]\xC5\xB6\n", {{1000, "\xE4\xBD\xA0"}, {2000, "\xE5\x93\xA6"}}},
    {"a lead byte before a word tag stands alone, as the converter reads it", "[0:0]\xB5<0:0>",
     {{0, "\xEF\xBF\xBD"}}},
    {"Big5 text comes as UTF-8", "[ti:\xA4\xEB\xABG\xA5N\xAA\xED\xA7\xDA\xAA\xBA\xA4\xDF]\r\n[00:01.00]\xA7" "A\xB0\xDD\xA7\xDA\xB7R\xA7" "A\xA6\xB3\xA6h\xB2`\r\n[00:05.00]\xA7\xDA\xB7R\xA7" "A\xA6\xB3\xB4X\xA4\xC0\r\n",
     {{1000, "你問我愛你有多深"}, {5000, "我愛你有幾分"}}},
    {"an enhanced line shows without its word tags",
     "[00:01.00] <00:01.00>And <00:01.50>joy<00:02.00>\n[00:03.00]a <b> <0:1 c <00:04.00>\n",
     {{1000, " And joy"}, {3000, "a <b> <0:1 c "}}},
    {"a tag that taking word tags out joins is taken out too", "[00:01.5]a<0<0:5>:07>b [0[0:5]:07]c\n",
     {{1500, "ab c"}}},
    {"word times in square brackets show without their tags", "[00:05.00]one [00:05.50]two [00:06.00]three\n",
     {{5000, "one two three"}}},
    {"NUL bytes do not end the text", std::string("[00:01]a\0b", 10),
     {{1000, std::string("a\0b", 3)}}},
    {"UTF-16 (little-endian) text comes as UTF-8",
     std::string("\xFF\xFE[\0" "0\0" "0\0:\0" "0\0" "1\0]\0\x60\x4F\r\0\n\0", 22),
     {{1000, "\xE4\xBD\xA0"}}},
    {"empty file", "", {}},
};

TEST(ParseLrc, ReadsTimedLines)
{
    for (const ParseCase& c : kParseCases) {
        SCOPED_TRACE(c.name);
        // The vectors are compared whole, so order, count and every text byte must all match.
        EXPECT_EQ(AsEntries(ParseLrc(c.bytes)), c.expected);
    }
}

// Every cut of a malformed file, from empty to whole, must parse without failing and still come
// out sorted by time.
TEST(ParseLrc, SurvivesEveryPrefixOfTrickyInput)
{
    const std::string tricky =
        "\xEF\xBB\xBF[00:01.00][99:59.999]a\r\n[0:0:0]\n[12345678901234567890:1.1]x\n"
        "[00:01.\xFF]\r[\xC4\xE3:00]\n[00:02.5]]]\n";
    // n runs up to size() inclusive, so the whole string is tried as well as the empty prefix.
    for (std::size_t n = 0; n <= tricky.size(); ++n) {
        const Lines lines = ParseLrc(std::string_view(tricky).substr(0, n));
        // Strict less-than lets equal times sit side by side, as the file-order cases in the parse
        // table need.
        EXPECT_TRUE(std::is_sorted(lines.begin(), lines.end(),
                                   [](const LrcLine& a, const LrcLine& b) {
                                       return a.timeMs < b.timeMs;
                                   }));
    }
}

struct ClockCase {
    const char* text;
    int expectedMs;
};

// Seconds with an optional fraction: "1.2567" truncates to 1256 and "5." counts as 5000. The value
// -1 means rejected: a blank, a sign, a comma, no leading digit, a second point, or a result over
// 2147483647, such as "2147483.648".
const ClockCase kClockCases[] = {
    {"83.4", 83400}, {"0.0", 0},   {"5", 5000},        {"5.", 5000},
    {"1.25", 1250},  {"1.2567", 1256}, {"2147483.6", 2147483600},
    {"2147483.648", -1}, {"99999999999999999999", -1},
    {"", -1},        {".5", -1},   {"-1.0", -1},       {"1.2.3", -1},
    {" 1.0", -1},    {"1.0 ", -1}, {"1,5", -1},        {"abc", -1},
};

TEST(ClockTextToMs, ReadsSecondsAndDecimals)
{
    for (const ClockCase& c : kClockCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ClockTextToMs(c.text), c.expectedMs);
    }
}

struct IndexCase {
    int clockMs;
    int expected;
};

TEST(CurrentLineIndex, FindsTheLastLineWhoseTimeHasCome)
{
    const Lines lines = {{1000, "a"}, {2000, "b"}, {2000, "c"}, {5000, "d"}};
    // With lines at 1000, 2000, 2000 and 5000 ms, a clock before 1000 gives -1. At 2000 the answer
    // is 2, the later of the two equal lines, and any clock from 5000 on stays at 3.
    const IndexCase cases[] = {
        {-1, -1}, {0, -1}, {999, -1}, {1000, 0}, {1999, 0},
        {2000, 2}, {4999, 2}, {5000, 3}, {2147483647, 3},
    };
    for (const IndexCase& c : cases) {
        SCOPED_TRACE(c.clockMs);
        EXPECT_EQ(CurrentLineIndex(lines, c.clockMs), c.expected);
    }
    // An empty list has no line to show at any clock.
    EXPECT_EQ(CurrentLineIndex({}, 1000), -1);
}

}  // namespace
