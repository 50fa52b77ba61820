/*
 * Checks ParseLrcFile, which detects a file's encoding and splits its bytes into lines, ID tags,
 * time tags, word tags and text, all kept as byte spans into the buffer. One table drives two
 * tests. The first renders each parse through Describe and compares the text and the detected
 * encoding. The second walks the spans to show they cover the file in order. OffsetValueMs, which
 * reads an offset value, is checked on its own.
 */
#include "files/LrcParse.h"

#include "files/Utf16.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::string_literals;
using Lines = std::vector<std::string>;

// Each line as "TIMES|text" (times in ms with the tag as written), or
// "name=value" for an ID tag line; texts as the display takes them.
Lines Describe(const LrcFile& file, std::string_view bytes)
{
    Lines lines;
    for (const LrcLineInfo& line : file.lines) {
        std::string out;
        if (line.idTag >= 0) {
            const LrcIdTag& id = file.idTags[std::size_t(line.idTag)];
            // IdTagName gives the name in lower case, as the "Ar" case shows. SpanBytes returns
            // UTF-8 whatever the file's encoding, so GBK, Big5 and UTF-16 texts are compared as
            // UTF-8.
            out = IdTagName(file, bytes, id) + "=" + SpanBytes(file, bytes, id.value);
        }
        // A line's time tags sit next to each other in file.timeTags, from firstTag for tagCount
        // entries.
        for (std::uint32_t t = line.firstTag; t < line.firstTag + line.tagCount; ++t) {
            const LrcTimeTag& tag = file.timeTags[t];
            out += std::to_string(tag.timeMs) + SpanBytes(file, bytes, tag.span) + " ";
        }
        lines.push_back(out + "|" + SpanBytes(file, bytes, line.text));
    }
    return lines;
}

struct ParseCase {
    const char* name;
    std::string bytes;
    LrcEncoding encoding;
    Lines expected;
};

// Worked times: [01:02.005] is 62005 ms. [00:01:50] reads the part after the second colon as
// hundredths, giving 1500. [0:7.1234] keeps three fraction digits, giving 7123. [35791:23.647] is
// 35791 × 60000 + 23647 = 2147483647, the int maximum, so one millisecond more leaves the tag as
// text.
const ParseCase kCases[] = {
    {"the timing tool's file",
     "[ar:unknown]\r\n[ti:sample]\r\n[00:00.000]a\r\n[00:03.250]b\r\n[01:02.005]\xBD\xE1\xCA\xF8\r\n",
     LrcEncoding::Gbk,
     {"ar=unknown|", "ti=sample|", "0[00:00.000] |a", "3250[00:03.250] |b",
      "62005[01:02.005] |\xE7\xBB\x93\xE6\x9D\x9F"}},
    {"every time form",
     "[00:01]a\n[00:01.5]b\n[00:01.25]c\n[00:01.125]d\n[00:01:50]e\n[123:04.5]f\n[0:7.1234]g\n",
     LrcEncoding::Utf8,
     {"1000[00:01] |a", "1500[00:01.5] |b", "1250[00:01.25] |c", "1125[00:01.125] |d",
      "1500[00:01:50] |e", "7384500[123:04.5] |f", "7123[0:7.1234] |g"}},
    {"a chorus at three times, then text with brackets",
     "[00:10.00][01:20.00][02:30.00]la la [x]\n", LrcEncoding::Utf8,
     {"10000[00:10.00] 80000[01:20.00] 150000[02:30.00] |la la [x]"}},
    {"ID tags, their case and an offset",
     "[Ar:Someone]\n[length: 03:20]\n[offset:-250]\n[re:tool]\n[ve:1.0]\n[au:x]\n[by:y]\n[al:]\n",
     LrcEncoding::Utf8,
     {"ar=Someone|", "length= 03:20|", "offset=-250|", "re=tool|", "ve=1.0|", "au=x|", "by=y|", "al=|"}},
    {"no tags, blank lines, broken tags",
     "plain\n\n[00:01\n[:01]a\n[00:01.]b\n[aa:bb]c\n[a1:x]d\n[00:01][xx]e\n [00:02]f\n",
     LrcEncoding::Utf8,
     {"|plain", "|", "|[00:01", "|[:01]a", "|[00:01.]b", "aa=bb|c", "|[a1:x]d", "1000[00:01] |[xx]e",
      "| [00:02]f"}},
    {"a time past the int range is text", "[35791:23.647]a\n[35791:23.648]b", LrcEncoding::Utf8,
     {"2147483647[35791:23.647] |a", "|[35791:23.648]b"}},
    {"CR, CR LF and LF endings, no last ending", "[00:01]a\r[00:02]b\r\n[00:03]c\n\r[00:04]d",
     LrcEncoding::Utf8, {"1000[00:01] |a", "2000[00:02] |b", "3000[00:03] |c", "|", "4000[00:04] |d"}},
    {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF[00:01]\xE4\xBD\xA0\n", LrcEncoding::Utf8,
     {"1000[00:01] |\xE4\xBD\xA0"}},
    {"a GBK trail byte that looks like ']' inside an ID tag", "[ti:\xC4\x5D]\n", LrcEncoding::Gbk,
     {"ti=\xE8\x85\xAF|"}},
    {"0xFF leads no GBK character: the file is in the code page the detector finds",
     "[ti:\xC4\x5D\xFF]x\n", LrcEncoding::OtherCodePage, {"ti=\xC3\x84|\xC3\xBF]x"}},
    {"UTF-16 little-endian", "\xFF\xFE"s + Utf8ToUtf16("[ti:\xE6\xAD\x8C]\r\n[00:01.00]\xE4\xBD\xA0\r\n",
                                                      Utf16Order::LittleEndian),
     LrcEncoding::Utf16LittleEndian, {"ti=\xE6\xAD\x8C|", "1000[00:01.00] |\xE4\xBD\xA0"}},
    {"UTF-16 big-endian with an odd last byte",
     "\xFE\xFF"s + Utf8ToUtf16("[00:02]x\n", Utf16Order::BigEndian) + "\x41", LrcEncoding::Utf16BigEndian,
     {"2000[00:02] |x", "|\xEF\xBF\xBD"}},
    {"UTF-16 with an odd last byte on the last line",
     "\xFF\xFE"s + Utf8ToUtf16("[00:02]x", Utf16Order::LittleEndian) + "\x41", LrcEncoding::Utf16LittleEndian,
     {"2000[00:02] |x\xEF\xBF\xBD"}},
    {"Big5, found by the detector", "[ti:\xA4\xEB\xABG\xA5N\xAA\xED\xA7\xDA\xAA\xBA\xA4\xDF]\r\n[00:01.00]\xA7" "A\xB0\xDD\xA7\xDA\xB7R\xA7" "A\xA6\xB3\xA6h\xB2`\r\n[00:05.00]\xA7\xDA\xB7R\xA7" "A\xA6\xB3\xB4X\xA4\xC0\r\n", LrcEncoding::OtherCodePage,
     {"ti=月亮代表我的心|", "1000[00:01.00] |你問我愛你有多深", "5000[00:05.00] |我愛你有幾分"}},
    {"Latin-1: no GBK in form", "[00:01.00]Caf\xE9 d\xE9j\xE0 vu\r\n", LrcEncoding::OtherCodePage,
     {"1000[00:01.00] |Café déjà vu"}},
    {"a GBK line whose bytes are also UTF-8", "[00:01.00]\xC4\xE3\r\n[00:02.00]\xC5\xB6\r\n", LrcEncoding::Gbk,
     {"1000[00:01.00] |你", "2000[00:02.00] |哦"}},
    {"a short GBK file whose bytes are also UTF-8", "[00:02.00]\xC5\xB6", LrcEncoding::Gbk,
     {"2000[00:02.00] |\xE5\x93\xA6"}},
    {"UTF-8 that is also GBK stays UTF-8: Latin-1, Greek, a letter in an ASCII word",
     "[00:01.00]\xC3\xA9\n[00:02.00]\xCE\xB1\xCE\xB2\n[00:03.00]\xC5\xA1ta\n", LrcEncoding::Utf8,
     {"1000[00:01.00] |é", "2000[00:02.00] |αβ", "3000[00:03.00] |šta"}},
    {"word tags stay in the text", "[00:01.00]<00:01.00>a <00:01.50>b<00:02.00>\n", LrcEncoding::Utf8,
     {"1000[00:01.00] |<00:01.00>a <00:01.50>b<00:02.00>"}},
    {"empty file", "", LrcEncoding::Utf8, {}},
};

TEST(ParseLrcFile, ReadsEveryForm)
{
    for (const ParseCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // Other rules the table shows: [aa:bb] is an ID tag but [a1:x] is not, a space before a
        // tag makes it text, and "\n\r" is two endings with an empty line between them.
        const LrcFile file = ParseLrcFile(c.bytes);
        EXPECT_EQ(file.encoding, c.encoding);
        EXPECT_EQ(Describe(file, c.bytes), c.expected);
    }
}

// Lines follow each other without gaps but their endings, and every tag and
// text lies inside its line, in order: what a byte-exact rewrite relies on.
TEST(ParseLrcFile, SpansCoverTheFileInOrder)
{
    for (const ParseCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const LrcFile file = ParseLrcFile(c.bytes);
        // bodyBegin is past any byte-order mark, so the first line may start after it.
        std::size_t cursor = file.bodyBegin;
        for (const LrcLineInfo& line : file.lines) {
            EXPECT_LE(cursor, line.content.begin);
            // Only CR, LF and NUL may lie between lines. The s suffix keeps the NUL in the set,
            // which UTF-16 endings need.
            EXPECT_EQ(c.bytes.substr(cursor, line.content.begin - cursor).find_first_not_of("\r\n\0"s),
                      std::string::npos);
            std::size_t inside = line.content.begin;
            // Time tags follow one another with no gap from the start of the line.
            for (std::uint32_t t = line.firstTag; t < line.firstTag + line.tagCount; ++t) {
                EXPECT_EQ(file.timeTags[t].span.begin, inside);
                inside = file.timeTags[t].span.end;
            }
            // An ID tag, if there is one, ends exactly where the text begins.
            if (line.idTag >= 0) inside = file.idTags[std::size_t(line.idTag)].span.end;
            EXPECT_EQ(line.text.begin, inside);
            for (std::uint32_t w = line.firstWord; w < line.firstWord + line.wordCount; ++w) {
                // Each word tag stores the index of its line in file.lines.
                EXPECT_EQ(file.wordTags[w].line, &line - file.lines.data());
                EXPECT_LE(inside, file.wordTags[w].span.begin);
                inside = file.wordTags[w].span.end;
            }
            EXPECT_LE(inside, line.text.end);
            // Content and text end together: the line ending belongs to neither.
            EXPECT_EQ(line.text.end, line.content.end);
            cursor = line.content.end;
        }
        EXPECT_LE(cursor, c.bytes.size());
    }
}

TEST(OffsetValueMs, ReadsSignedMilliseconds)
{
    EXPECT_EQ(OffsetValueMs("500"), 500);
    EXPECT_EQ(OffsetValueMs(" +250 "), 250);
    EXPECT_EQ(OffsetValueMs("-1200"), -1200);
    // Values beyond the int range clamp to its ends instead of failing.
    EXPECT_EQ(OffsetValueMs("99999999999999"), 2147483647);
    EXPECT_EQ(OffsetValueMs("-99999999999999"), -2147483647 - 1);
    // Only optional spaces around one sign and decimal digits give a value; the sign must touch
    // the digits.
    for (const char* bad : {"", " ", "+", "1.5", "5ms", "- 5", "0x10"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(OffsetValueMs(bad));
    }
}

}  // namespace
