/*
 * Checks BuildLrc and IsUtf8WithNonAscii with tables of cases, each run under SCOPED_TRACE so a
 * failure names its case. As the expected strings show, BuildLrc writes the header, then tags the
 * first line [00:00.000] and each later line with the mark before it. It ends with a record
 * holding the last mark's time and an end word, whose encoding follows the lyrics or, for pure
 * ASCII, the AsciiEndWord argument. A line whose preceding mark is unstamped is dropped, and no
 * lines give an empty string.
 */
#include "files/LrcFormat.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;
using Marks = std::vector<TimeMark>;

const std::string kHeader = "[ar:unknown]\r\n[ti:sample]\r\n[al:none]\r\n[by:me]\r\n";
const std::string kGbkEnd = "\xBD\xE1\xCA\xF8\r\n";
const std::string kUtf8End = "\xE7\xBB\x93\xE6\x9D\x9F\r\n";

// Narrows each value with static_cast and sets stamped to 1, so a minute or second above 255 would
// wrap.
TimeMark Stamped(unsigned minutes, unsigned seconds, unsigned millis)
{
    return {static_cast<std::uint8_t>(minutes), static_cast<std::uint8_t>(seconds),
            static_cast<std::uint16_t>(millis), 1};
}

TimeMark Unstamped(unsigned minutes, unsigned seconds, unsigned millis)
{
    TimeMark mark = Stamped(minutes, seconds, millis);
    mark.stamped = 0;
    return mark;
}

struct LrcCase {
    const char* name;
    Lines lines;
    Marks marks;
    std::string expected;
};

// In the first case "three" is dropped because its preceding mark is Unstamped(1, 0, 0). The end
// record still takes the last mark, 3:05.020. Fields are padded to two and three digits but never
// cut, so 100 minutes, 255 seconds and 1000 millis print as [100:255.1000].
const LrcCase kLrcCases[] = {
    {"unstamped line is left out",
     {"one", "two", "three"},
     {Stamped(0, 12, 500), Unstamped(1, 0, 0), Stamped(3, 5, 20)},
     kHeader + "[00:00.000]one\r\n[00:12.500]two\r\n[03:05.020]" + kGbkEnd},
    {"one line",
     {"only"},
     {Stamped(0, 42, 7)},
     kHeader + "[00:00.000]only\r\n[00:42.007]" + kGbkEnd},
    {"unstamped zero end mark is still written",
     {"a", "b"},
     {Stamped(0, 1, 0), Unstamped(0, 0, 0)},
     kHeader + "[00:00.000]a\r\n[00:01.000]b\r\n[00:00.000]" + kGbkEnd},
    {"large values widen the fields",
     {"a", "b"},
     {Stamped(100, 255, 1000), Stamped(255, 59, 65535)},
     kHeader + "[00:00.000]a\r\n[100:255.1000]b\r\n[255:59.65535]" + kGbkEnd},
    {"empty lines are written",
     {"", ""},
     {Stamped(0, 3, 0), Stamped(0, 4, 0)},
     kHeader + "[00:00.000]\r\n[00:03.000]\r\n[00:04.000]" + kGbkEnd},
    {"UTF-8 lyrics get the UTF-8 end word",
     {"\xE4\xBD\xA0\xE5\xA5\xBD"},
     {Stamped(1, 0, 0)},
     kHeader + "[00:00.000]\xE4\xBD\xA0\xE5\xA5\xBD\r\n[01:00.000]" + kUtf8End},
    {"GBK lyrics get the GBK end word",
     {"\xC4\xE3\xBA\xC3"},
     {Stamped(1, 0, 0)},
     kHeader + "[00:00.000]\xC4\xE3\xBA\xC3\r\n[01:00.000]" + kGbkEnd},
    {"no lines give nothing", {}, {}, ""},
};

TEST(BuildLrc, WritesTheTimedLines)
{
    for (const LrcCase& c : kLrcCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BuildLrc(c.lines, c.marks, AsciiEndWord::Gbk), c.expected);
    }
}

struct EndWordCase {
    const char* name;
    Lines lines;
    AsciiEndWord asciiEndWord;
    std::string expectedEnd;
};

const EndWordCase kEndWordCases[] = {
    {"ASCII under a UTF-8 locale", {"la", "la"}, AsciiEndWord::Utf8, kUtf8End},
    {"ASCII under another locale", {"la", "la"}, AsciiEndWord::Gbk, kGbkEnd},
    {"empty lines are ASCII", {""}, AsciiEndWord::Utf8, kUtf8End},
    {"UTF-8 lyrics under any locale", {"\xE4\xBD\xA0"}, AsciiEndWord::Gbk, kUtf8End},
    {"GBK lyrics under a UTF-8 locale", {"a", "\xC4\xE3"}, AsciiEndWord::Utf8, kGbkEnd},
    {"UTF-8 mixed with GBK", {"\xE4\xBD\xA0", "\xC4\xE3"}, AsciiEndWord::Utf8, kGbkEnd},
};

// Every line gets mark 0:01.000, so the output must end with "[00:01.000]" and the chosen end
// word. ASCII-only lyrics follow the locale argument; any UTF-8 text gives the UTF-8 word; any
// non-UTF-8 byte gives the GBK word.
TEST(BuildLrc, ChoosesTheEndWordByTheLyricsAndTheLocale)
{
    for (const EndWordCase& c : kEndWordCases) {
        SCOPED_TRACE(c.name);
        const Marks marks(c.lines.size(), Stamped(0, 1, 0));
        const std::string lrc = BuildLrc(c.lines, marks, c.asciiEndWord);
        const std::string end = "[00:01.000]" + c.expectedEnd;
        // Guards the substr below against an output shorter than the expected ending.
        ASSERT_GE(lrc.size(), end.size());
        EXPECT_EQ(lrc.substr(lrc.size() - end.size()), end);
    }
}

TEST(BuildLrc, WritesManyLines)
{
    const Lines lines(10000, "a lyric line");
    const Marks marks(lines.size(), Stamped(1, 2, 3));
    const std::string lrc = BuildLrc(lines, marks, AsciiEndWord::Gbk);
    const std::string endRecord = "[01:02.003]" + kGbkEnd;
    // The first line's tag "[00:00.000]" has the same 11 characters as "[01:02.003]", so all 10000
    // records have equal length.
    EXPECT_EQ(lrc.size(), kHeader.size() + lines.size() * std::string("[01:02.003]a lyric line\r\n").size() +
                              endRecord.size());
    EXPECT_EQ(lrc.substr(lrc.size() - endRecord.size()), endRecord);
}

struct EncodingCase {
    const char* name;
    Lines lines;
    bool expected;
};

// True only when the lines are strict UTF-8 and hold at least one non-ASCII byte. Overlong forms,
// surrogates and code points above U+10FFFF are rejected. Each line is checked alone, so a
// sequence split across two lines fails.
const EncodingCase kEncodingCases[] = {
    {"no lines", {}, false},
    {"pure ASCII", {"abc", "def"}, false},
    {"UTF-8 on one line", {"abc", "\xE4\xBD\xA0"}, true},
    {"four-byte character", {"\xF0\x9F\x8E\xB5"}, true},
    {"largest code point", {"\xF4\x8F\xBF\xBF"}, true},
    {"GBK", {"\xC4\xE3\xBA\xC3"}, false},
    {"UTF-8 mixed with GBK", {"\xE4\xBD\xA0", "\xC4\xE3"}, false},
    {"overlong slash", {"\xC0\xAF"}, false},
    {"overlong three-byte", {"\xE0\x80\xAF"}, false},
    {"overlong four-byte", {"\xF0\x8F\xBF\xBF"}, false},
    {"surrogate", {"\xED\xA0\x80"}, false},
    {"above U+10FFFF", {"\xF4\x90\x80\x80"}, false},
    {"cut short at line end", {"\xE4\xBD", "\xA0"}, false},
    {"lone continuation byte", {"\x80"}, false},
};

TEST(IsUtf8WithNonAscii, AcceptsOnlyStrictUtf8WithNonAscii)
{
    for (const EncodingCase& c : kEncodingCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsUtf8WithNonAscii(c.lines), c.expected);
    }
}

}  // namespace
