#include "lrcplayer/document/LrcContent.h"

#include "files/LrcFormat.h"
#include "files/Utf16.h"
#include "timing/TimeMark.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

std::string Utf16Le(const std::string& utf8) { return "\xFF\xFE"s + Utf8ToUtf16(utf8, Utf16Order::LittleEndian); }
std::string Utf16Be(const std::string& utf8) { return "\xFE\xFF"s + Utf8ToUtf16(utf8, Utf16Order::BigEndian); }

std::string TimingToolFile()
{
    const std::vector<std::string> lines = {"first", "\xE7\xAC\xAC\xE4\xBA\x8C", "third"};
    const std::vector<TimeMark> marks = {PositionToMark(3.25), PositionToMark(7.5), PositionToMark(11.0)};
    return BuildLrc(lines, marks, AsciiEndWord::Gbk);
}

struct FileCase {
    const char* name;
    std::string bytes;
};

const std::string kForms =
    "[ar:x]\r\n[offset:+100]\r\n[00:01]a\r\n[00:02.5]b\r\n[00:03.25][01:03.25]c\r\n"
    "[00:04.125]d\r\n[00:05:50]e\r\n[123:00.00]f\r\nplain\r\n\r\n";

const FileCase kFiles[] = {
    {"the timing tool's file", TimingToolFile()},
    {"every form, CR LF", kForms},
    {"LF, no last ending", "[00:01.00]a\n[00:02.00]b"},
    {"CR and mixed endings", "[00:01.00]a\r[00:02.00]b\n\r\n[00:03.00]c\r"},
    {"UTF-8 byte-order mark", "\xEF\xBB\xBF[00:01.00]\xE4\xBD\xA0\r\n"},
    {"GBK", "[ti:\xB8\xE8]\r\n[00:01.00]\xC4\xE3\xBA\xC3\r\n"},
    {"UTF-16 LE", Utf16Le(kForms)},
    {"UTF-16 BE", Utf16Be(kForms)},
    {"UTF-16 LE with an odd last byte", Utf16Le("[00:01.00]a\r\n") + "\x7F"},
    {"no tags at all", "just words\r\nand more\r\n"},
    {"bytes of every value", [] {
         std::string all;
         for (int i = 0; i < 256; ++i) all += char(i);
         return "[00:01.00]" + all;
     }()},
};

// Unedited, the file is written back as read; times moved and moved back
// are written as read too.
TEST(LrcContent, WritesEveryFileBackByteForByte)
{
    for (const FileCase& c : kFiles) {
        SCOPED_TRACE(c.name);
        LrcContent content(c.bytes);
        EXPECT_EQ(content.Bytes(), c.bytes);
        std::vector<TagTime> later, back;
        for (int tag = 0; tag < content.Count(); ++tag) {
            later.push_back({tag, content.TimeOfTag(tag) + 1000});
            back.push_back({tag, content.TimeOfTag(tag)});
        }
        content.SetTimes(later);
        if (content.Count() > 0) {
            EXPECT_NE(content.Bytes(), c.bytes);
        }
        content.SetTimes(back);
        EXPECT_EQ(content.Bytes(), c.bytes);
    }
}

const std::string kSmall = "[ti:t]\r\n[00:01.5]a\r\n[00:02.25][01:00.00]b\r\n[00:03]c\r\n[00:04:50]d\r\n";

struct EditCase {
    const char* name;
    int tag;
    int timeMs;
    std::string expected;
};

const EditCase kEdits[] = {
    {"tenths by 100 ms", 0, 1600, "[ti:t]\r\n[00:01.6]a\r\n[00:02.25][01:00.00]b\r\n[00:03]c\r\n[00:04:50]d\r\n"},
    {"tenths by 10 ms", 0, 1510, "[ti:t]\r\n[00:01.51]a\r\n[00:02.25][01:00.00]b\r\n[00:03]c\r\n[00:04:50]d\r\n"},
    {"one tag of a chorus line", 2, 61230,
     "[ti:t]\r\n[00:01.5]a\r\n[00:02.25][01:01.23]b\r\n[00:03]c\r\n[00:04:50]d\r\n"},
    {"whole seconds gain two digits", 3, 3010,
     "[ti:t]\r\n[00:01.5]a\r\n[00:02.25][01:00.00]b\r\n[00:03.01]c\r\n[00:04:50]d\r\n"},
    {"the colon form", 4, 4000, "[ti:t]\r\n[00:01.5]a\r\n[00:02.25][01:00.00]b\r\n[00:03]c\r\n[00:04:00]d\r\n"},
    {"clamped at 0", 1, -500, "[ti:t]\r\n[00:01.5]a\r\n[00:00.00][01:00.00]b\r\n[00:03]c\r\n[00:04:50]d\r\n"},
};

TEST(LrcContent, AnEditChangesOnlyThatTagsDigits)
{
    for (const EditCase& c : kEdits) {
        SCOPED_TRACE(c.name);
        LrcContent content(kSmall);
        content.SetTimes({{c.tag, content.TimeForTag(c.tag, c.timeMs)}});
        EXPECT_EQ(content.Bytes(), c.expected);
        LrcContent utf16(Utf16Le(kSmall));
        utf16.SetTimes({{c.tag, utf16.TimeForTag(c.tag, c.timeMs)}});
        EXPECT_EQ(utf16.Bytes(), Utf16Le(c.expected));
    }
}

TEST(LrcContent, RowsFollowTimeOrder)
{
    LrcContent content("[00:03.00]c\n[00:01.00]a\n[00:02.00]b1[00:02.00]\n[00:02.00]b2\n");
    // The texts in row order; each row's tag knows its row.
    const auto texts = [&] {
        std::string order;
        for (int row = 0; row < content.Count(); ++row) {
            order += content.LineText(content.LineOfTag(content.TagAtRow(row)));
            EXPECT_EQ(content.RowOfTag(content.TagAtRow(row)), row);
        }
        return order;
    };
    EXPECT_EQ(texts(), "ab1[00:02.00]b2c");
    content.SetTimes({{1, 2500}});  // "a" passes both "b"s
    EXPECT_EQ(texts(), "b1[00:02.00]b2ac");
    content.SetTimes({{0, 1500}});  // "c" passes all three back
    EXPECT_EQ(texts(), "cb1[00:02.00]b2a");
    content.SetTimes({{0, 0}, {1, 100}});  // several at once
    EXPECT_EQ(texts(), "cab1[00:02.00]b2");
    EXPECT_EQ(content.RowAtTime(-1), -1);
    EXPECT_EQ(content.RowAtTime(99), 0);
    EXPECT_EQ(content.RowAtTime(2000), 3);
}

TEST(LrcContent, CountsLinesThatGoBackwards)
{
    // The chorus line's second tag is not compared; "d" goes back behind "c".
    LrcContent content("[00:01.00][00:09.00]a\n[00:02.00]b\nx\n[00:05.00]c\n[00:04.00]d\n[00:04.00]e\n");
    EXPECT_EQ(content.BackwardCount(), 1);
    EXPECT_TRUE(content.GoesBackwards(4));
    content.SetTimes({{3, 1500}});  // "c" before "b": "c" goes back, "d" no longer
    EXPECT_EQ(content.BackwardCount(), 1);
    EXPECT_TRUE(content.GoesBackwards(3));
    EXPECT_FALSE(content.GoesBackwards(4));
}

TEST(LrcContent, TextEditsAreWrittenInTheFilesEncoding)
{
    const std::string nihao = "\xE4\xBD\xA0\xE5\xA5\xBD";
    const struct {
        const char* name;
        std::string bytes;
        std::string expected;
    } cases[] = {
        {"UTF-8", "[00:01.00]old\r\n", "[00:01.00]" + nihao + " x\r\n"},
        {"GBK", "[00:01.00]\xBE\xC9\r\n", "[00:01.00]\xC4\xE3\xBA\xC3 x\r\n"},
        {"UTF-16", Utf16Be("[00:01.00]old\r\n"), Utf16Be("[00:01.00]" + nihao + " x\r\n")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LrcContent content(c.bytes);
        content.StoreText(0, content.EncodeText(nihao + "\nx"));
        EXPECT_EQ(content.Bytes(), c.expected);
        EXPECT_EQ(content.LineText(0), c.name == std::string("GBK") ? "\xC4\xE3\xBA\xC3 x" : nihao + " x");
        content.StoreText(0, std::nullopt);
        EXPECT_EQ(content.Bytes(), c.bytes);
    }
}

TEST(LrcContent, ReadsTheOffsetTag)
{
    EXPECT_EQ(LrcContent("[offset:x]\n[Offset:+300]\n[offset:5]\n").OffsetMs(), 300);
    EXPECT_FALSE(LrcContent("[00:01.00]a\n").OffsetMs());
    LrcContent content(Utf16Le("[offset:-40]\r\n"));
    EXPECT_EQ(content.OffsetMs(), -40);
    content.StoreOffsetValue(content.EncodeText("0"));
    EXPECT_EQ(content.OffsetMs(), 0);
    EXPECT_EQ(content.Bytes(), Utf16Le("[offset:0]\r\n"));
}

}  // namespace
