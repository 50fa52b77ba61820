/*
 * Checks SplitLyricText, which turns a file's bytes into lines, and IntToText. UTF-16 input with a
 * byte-order mark is first converted to UTF-8, then the same rules apply. CR, LF and CR LF each
 * end a line, a final line end adds no line, and a leading UTF-8 BOM is dropped. 0x1A ends the
 * file, and NUL cuts the rest of its line. Other bytes pass through unchanged.
 */
#include "files/LyricText.h"

#include <gtest/gtest.h>

#include <climits>
#include <string_view>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;
using namespace std::string_view_literals;
using Lines = std::vector<std::string>;

struct SplitCase {
    const char* name;
    std::string bytes;
    Lines expected;
};

// UTF-16 text with its byte-order mark, as Notepad saves "Unicode".
std::string Utf16(std::u16string_view text, bool bigEndian = false)
{
    // Writes the mark, then each 16-bit unit as two bytes: low byte first for little-endian, high
    // byte first otherwise. So U+4F60 becomes 60 4F or 4F 60, and a surrogate pair is written as
    // its two units.
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t unit : text) {
        const char high = char(unit >> 8);
        const char low = char(unit & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

const std::string kReplacement = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

// 300 bytes of double-byte text on one line, which must come back as one line.
const std::string kLongLine = std::string(150, '\xC4') + std::string(150, '\xE3');

// Cases with an embedded NUL use the s or sv literal so the string keeps its bytes past the NUL.
// "LF CR" gives an empty middle line because LF and CR each end a line. U+4E1A has a 0x1A byte
// inside its unit but does not end the file, since 0x1A is tested after conversion.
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
    // UTF-16 text becomes UTF-8, then the same rules apply
    {"UTF-16 little-endian", Utf16(u"\u4F60\u597D\r\n\r\nx"), {"\xE4\xBD\xA0\xE5\xA5\xBD", "", "x"}},
    {"UTF-16 big-endian", Utf16(u"a\nb\rc", true), {"a", "b", "c"}},
    {"UTF-16 byte-order mark only", Utf16(u""), {}},
    {"UTF-16: a 0x1A byte inside a character", Utf16(u"\u4E1A\n"), {"\xE4\xB8\x9A"}},
    {"UTF-16: U+001A ends the file", Utf16(u"x\ny\u001Az\n"), {"x", "y"}},
    {"UTF-16: U+0000 cuts the line's text", Utf16(u"ab\u0000cd\nef"sv), {"ab", "ef"}},
    {"UTF-16: a pair makes one character", Utf16(u"\U0001F3B5\n"), {"\xF0\x9F\x8E\xB5"}},
    {"UTF-16: a lone surrogate", Utf16(u"a\xD800" u"b\n\xDC00"), {"a" + kReplacement + "b", kReplacement}},
    {"UTF-16: an odd byte at the end", Utf16(u"a\n") + "b", {"a", kReplacement}},
    {"UTF-16 mark not at the start is text", "x\xFF\xFEy", {"x\xFF\xFEy"}},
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

// INT_MIN must print in full even though its magnitude has no positive int.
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
