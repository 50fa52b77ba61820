/*
 * Checks Utf16ToUtf8 and Utf8ToUtf16 in both byte orders, how damaged input is replaced, and how
 * Utf16OrderOf reads a byte-order mark. Each round-trip case is written as little-endian; the
 * big-endian form is made by swapping each byte pair. Damaged input becomes U+FFFD: a lone
 * surrogate, an odd last byte, and each invalid UTF-8 byte each give one. Only FF FE or FE FF at
 * the start name an order.
 */
#include "files/Utf16.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

struct Utf16Case {
    const char* name;
    std::string le;    // UTF-16LE units
    std::string utf8;  // the same text in UTF-8
};

const Utf16Case kRoundTrips[] = {
    {"empty", "", ""},
    {"ASCII with line ends", "H\0i\0\r\0\n\0"s, "Hi\r\n"},
    {"Chinese", "\x60\x4F\x7D\x59"s, "\xE4\xBD\xA0\xE5\xA5\xBD"},
    {"two-byte UTF-8", "\xE9\x00"s, "\xC3\xA9"},
    {"surrogate pair", "\x3D\xD8\x00\xDE"s, "\xF0\x9F\x98\x80"},
    {"NUL stays", "a\0\0\0b\0"s, "a\0b"s},
};

TEST(Utf16, ConvertsBothWaysInBothOrders)
{
    for (const Utf16Case& c : kRoundTrips) {
        SCOPED_TRACE(c.name);
        std::string be = c.le;
        // Swaps bytes pairwise; the i + 1 bound stops before a lone last byte.
        for (std::size_t i = 0; i + 1 < be.size(); i += 2) std::swap(be[i], be[i + 1]);
        EXPECT_EQ(Utf16ToUtf8(c.le, Utf16Order::LittleEndian), c.utf8);
        EXPECT_EQ(Utf16ToUtf8(be, Utf16Order::BigEndian), c.utf8);
        EXPECT_EQ(Utf8ToUtf16(c.utf8, Utf16Order::LittleEndian), c.le);
        EXPECT_EQ(Utf8ToUtf16(c.utf8, Utf16Order::BigEndian), be);
    }
}

TEST(Utf16, DamagedInputBecomesReplacementCharacters)
{
    const std::string kReplacement = "\xEF\xBF\xBD";
    EXPECT_EQ(Utf16ToUtf8("\x3D\xD8"s "a\0"s, Utf16Order::LittleEndian), kReplacement + "a");
    EXPECT_EQ(Utf16ToUtf8("\x00\xDC"s, Utf16Order::LittleEndian), kReplacement);
    EXPECT_EQ(Utf16ToUtf8("a\0b"s, Utf16Order::LittleEndian), "a" + kReplacement);
    // Each invalid UTF-8 byte becomes one U+FFFD unit: two bytes give two, and the three bytes of
    // an encoded surrogate give three.
    EXPECT_EQ(Utf8ToUtf16("\xC4\xE3", Utf16Order::LittleEndian), "\xFD\xFF\xFD\xFF"s);
    EXPECT_EQ(Utf8ToUtf16("\xED\xA0\x80", Utf16Order::LittleEndian),
              "\xFD\xFF\xFD\xFF\xFD\xFF"s);
}

TEST(Utf16, ByteOrderMarkNamesTheOrder)
{
    EXPECT_EQ(Utf16OrderOf("\xFF\xFEx"), Utf16Order::LittleEndian);
    EXPECT_EQ(Utf16OrderOf("\xFE\xFFx"), Utf16Order::BigEndian);
    EXPECT_EQ(Utf16OrderOf("\xEF\xBB\xBF"), std::nullopt);
    EXPECT_EQ(Utf16OrderOf("\xFF"), std::nullopt);
}

}  // namespace
