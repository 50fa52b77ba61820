#include "files/LyricText.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;
using Lines = std::vector<std::string>;

struct SplitCase {
    const char* name;
    std::string bytes;
    Lines expected;
};

const std::string kLongLine = std::string(150, '\xC4') + std::string(150, '\xE3');

const SplitCase kSplitCases[] = {
    // Line ends
    {"empty file", "", {}},
    {"last line without a line end", "x", {"x"}},
    {"final line end adds no line", "x\n", {"x"}},
    {"a lone line end is one empty line", "\n", {""}},
    {"CR LF", "x\r\ny\r\n", {"x", "y"}},
    {"empty line between CR LFs", "x\r\n\r\ny\r\n", {"x", "", "y"}},
    {"lone CR ends a line", "x\ry\n", {"x", "y"}},
    {"CR at the very end", "x\r", {"x"}},
    {"LF CR is two line ends", "x\n\ry", {"x", "", "y"}},
    {"mixed line ends", "a\nb\r\nc\rd", {"a", "b", "c", "d"}},
    // File markers
    {"BOM at the start is dropped", "\xEF\xBB\xBFx\ny", {"x", "y"}},
    {"BOM elsewhere is text", "x\n\xEF\xBB\xBFy", {"x", "\xEF\xBB\xBFy"}},
    {"0x1A ends the file", "x\ny\x1Az\n", {"x", "y"}},
    {"text before 0x1A is a line", "x\x1A", {"x"}},
    {"line end before 0x1A", "x\n\x1A", {"x"}},
    {"0x1A first", "\x1Ax\n", {}},
    // Line text
    {"NUL cuts the line's text", "ab\0cd\nef"s, {"ab", "ef"}},
    {"line of only NUL still counts", "\0\nx"s, {"", "x"}},
    {"long double-byte line stays whole", kLongLine + "\r\nx", {kLongLine, "x"}},
    {"bytes pass unchanged", "\xC4\xE3\xBA\xC3\n\xE4\xBD\xA0", {"\xC4\xE3\xBA\xC3", "\xE4\xBD\xA0"}},
};

TEST(SplitLyricText, ReadsTheLines)
{
    for (const SplitCase& c : kSplitCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SplitLyricText(c.bytes), c.expected);
    }
}

TEST(SplitLyricText, ReadsManyLines)
{
    std::string bytes;
    for (int i = 0; i < 100000; ++i) {
        bytes += "line " + std::to_string(i) + "\r\n";
    }
    const Lines lines = SplitLyricText(bytes);
    ASSERT_EQ(lines.size(), 100000u);
    EXPECT_EQ(lines.front(), "line 0");
    EXPECT_EQ(lines.back(), "line 99999");
}

struct IntCase {
    const char* name;
    int n;
    const char* expected;
};

const IntCase kIntCases[] = {
    {"zero", 0, "0"},
    {"negative", -5, "-5"},
    {"smallest", INT_MIN, "-2147483648"},
    {"largest", INT_MAX, "2147483647"},
};

TEST(IntToText, WritesDecimal)
{
    for (const IntCase& c : kIntCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IntToText(c.n), c.expected);
    }
}

}  // namespace
