/*
 * Checks LrcContent, which holds an LRC file's bytes and lets tag times, word tags, line text and
 * the offset be changed while every byte not edited is kept. Files in UTF-8, GBK, UTF-16 of either
 * order and another code page are read, and each edit is written in the file's own encoding and
 * digit form. Times moved away and back give the original bytes again. Rows order the tags by
 * time, and the tag numbers never change.
 */
#include "lrcplayer/document/LrcContent.h"

#include "files/Gb18030.h"
#include "files/LrcFormat.h"
#include "files/Utf16.h"
#include "timing/TimeMark.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

// UTF-16 as a file on disk holds it: FF FE before little-endian text, FE FF before big-endian
// text.
std::string Utf16Le(const std::string& utf8) { return "\xFF\xFE"s + Utf8ToUtf16(utf8, Utf16Order::LittleEndian); }
std::string Utf16Be(const std::string& utf8) { return "\xFE\xFF"s + Utf8ToUtf16(utf8, Utf16Order::BigEndian); }

// A file as BuildLrc writes it, with three lines at 3.25, 7.5 and 11 s and a second line that is
// not ASCII. The tool's own output must survive the round trip too.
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

// The ways a time can be written: whole seconds, one to three fraction digits, a colon before the
// hundredths, two tags on one line and a three-digit minute. Metadata, an untimed line and an
// empty line sit among them.
const std::string kForms =
    "[ar:x]\r\n[offset:+100]\r\n[00:01]a\r\n[00:02.5]b\r\n[00:03.25][01:03.25]c\r\n"
    "[00:04.125]d\r\n[00:05:50]e\r\n[123:00.00]f\r\nplain\r\n\r\n";

// Files with no tags, or with a stray odd byte after UTF-16 text, must still come back whole.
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
         // All 256 byte values after one tag, a NUL and bytes that are no valid UTF-8 among them,
         // so the text must be kept as bytes.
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
        // Tag numbers run from 0 to Count() - 1. TimeOfTag is in ms, so [00:02.5] reads as 2500.
        std::vector<TagTime> later, back;
        for (int tag = 0; tag < content.Count(); ++tag) {
            later.push_back({tag, content.TimeOfTag(tag) + 1000});
            back.push_back({tag, content.TimeOfTag(tag)});
        }
        content.SetTimes(later);
        // Moving any tag by 1 s must change the bytes, and a file with no tags has nothing to
        // change.
        if (content.Count() > 0) {
            EXPECT_NE(content.Bytes(), c.bytes);
        }
        // Back at the times as read, each tag must get its own digits back, even three fraction
        // digits or the colon form, not a rewritten standard form.
        content.SetTimes(back);
        EXPECT_EQ(content.Bytes(), c.bytes);
    }
}

// Tags 0 to 4 in file order: 1.5 s with one fraction digit, 2.25 s and the chorus's 60 s on one
// line, whole seconds at 3 s, and the colon form at 4.5 s.
const std::string kSmall = "[ti:t]\r\n[00:01.5]a\r\n[00:02.25][01:00.00]b\r\n[00:03]c\r\n[00:04:50]d\r\n";

struct EditCase {
    const char* name;
    int tag;
    int timeMs;
    std::string expected;
};

// A new time keeps the tag's digit count where it can and adds digits only when needed. 1600 in a
// one-digit tag is .6, 1510 needs .51, and 3010 in a whole-second tag becomes .01. The colon form
// stays a colon, 4000 giving 04:00, and -500 is written as zero.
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
        // TimeForTag turns a millisecond count into the time SetTimes takes for that tag. Even
        // -500 ends as [00:00.00].
        content.SetTimes({{c.tag, content.TimeForTag(c.tag, c.timeMs)}});
        EXPECT_EQ(content.Bytes(), c.expected);
        // The same edit on UTF-16 must give the expected text re-encoded, so the new digits are
        // written in the file's encoding, two bytes each.
        LrcContent utf16(Utf16Le(kSmall));
        utf16.SetTimes({{c.tag, utf16.TimeForTag(c.tag, c.timeMs)}});
        EXPECT_EQ(utf16.Bytes(), Utf16Le(c.expected));
    }
}

// A tag of four fraction digits moved keeps the one past the millisecond.
TEST(LrcContent, AMovedTagKeepsItsDigitsPastTheMillisecond)
{
    // Four fraction digits: 100 ms later the .1234 becomes .2234, and the fourth digit, under a
    // millisecond, is carried over unchanged.
    LrcContent content("[00:08.1234]a\r\n");
    content.MoveLines({{0, content.TimeOfTag(0) + 100}});
    EXPECT_EQ(content.TagText(0), "[00:08.2234]");
    EXPECT_EQ(content.Bytes(), "[00:08.2234]a\r\n");
}

TEST(LrcContent, RowsFollowTimeOrder)
{
    // Tags in file order: 0 is c at 3 s, 1 is a at 1 s, and 2 and 3 are b1 and b2, both at 2 s.
    // The tag after b1's text is a word tag and not a line tag. Equal times keep file order, so b1
    // comes before b2.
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
    EXPECT_EQ(texts(), "ab1b2c");
    content.SetTimes({{1, 2500}});  // "a" passes both "b"s
    EXPECT_EQ(texts(), "b1b2ac");
    content.SetTimes({{0, 1500}});  // "c" passes all three back
    EXPECT_EQ(texts(), "cb1b2a");
    // After this edit the times are c 0, a 100, b1 2000 and b2 2000.
    content.SetTimes({{0, 0}, {1, 100}});  // several at once
    EXPECT_EQ(texts(), "cab1b2");
    // RowAtTime gives the last row whose time has come. Before the first row it gives -1, and at
    // 99 ms it gives row 0, since a starts at 100. At 2000 ms it gives row 3, the later of the two
    // rows at 2 s.
    EXPECT_EQ(content.RowAtTime(-1), -1);
    EXPECT_EQ(content.RowAtTime(99), 0);
    EXPECT_EQ(content.RowAtTime(2000), 3);
}

TEST(LrcContent, CountsLinesThatGoBackwards)
{
    // The chorus line's second tag is not compared; "d" goes back behind "c".
    LrcContent content("[00:01.00][00:09.00]a\n[00:02.00]b\nx\n[00:05.00]c\n[00:04.00]d\n[00:04.00]e\n");
    // Tags: 0 and 1 are a's, 2 is b, 3 is c, 4 is d and 5 is e, while the untimed x has none. Only
    // d, at 4 s after c's 5 s, counts. e, equal to d, does not.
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
    // The third case's bytes also read as UTF-8, yet the edit must be written as GBK, as the file
    // was read.
    const struct {
        const char* name;
        std::string bytes;
        std::string expected;
    } cases[] = {
        {"UTF-8", "[00:01.00]old\r\n", "[00:01.00]" + nihao + " x\r\n"},
        {"GBK", "[00:01.00]\xBE\xC9\r\n", "[00:01.00]\xC4\xE3\xBA\xC3 x\r\n"},
        {"GBK whose bytes are also UTF-8", "[00:02.00]\xC5\xB6", "[00:02.00]\xC4\xE3\xBA\xC3 x"},
        {"UTF-16", Utf16Be("[00:01.00]old\r\n"), Utf16Be("[00:01.00]" + nihao + " x\r\n")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LrcContent content(c.bytes);
        content.StoreBody(0, content.BodyForText(0, nihao + "\nx"));
        EXPECT_EQ(content.Bytes(), c.expected);
        EXPECT_EQ(content.LineText(0), nihao + " x");
        // With no body stored, the line goes back to the bytes it was read with.
        content.StoreBody(0, std::nullopt);
        EXPECT_EQ(content.Bytes(), c.bytes);
    }
}

// Text in another code page is shown decoded and edited in that code page;
// the other lines keep their bytes.
TEST(LrcContent, EditsTextInTheFilesCodePage)
{
    const std::string big5 = "[ti:\xA4\xEB\xABG\xA5N\xAA\xED\xA7\xDA\xAA\xBA\xA4\xDF]\r\n[00:01.00]\xA7" "A\xB0\xDD\xA7\xDA\xB7R\xA7" "A\xA6\xB3\xA6h\xB2`\r\n[00:05.00]\xA7\xDA\xB7R\xA7" "A\xA6\xB3\xB4X\xA4\xC0\r\n";
    LrcContent content(big5);
    EXPECT_EQ(content.LineText(1), "你問我愛你有多深");
    content.StoreBody(2, content.BodyForText(2, "你好 x"));
    EXPECT_EQ(content.Bytes(), big5.substr(0, big5.find("[00:05.00]")) + "[00:05.00]\xA7" "A\xA6n x\r\n");

    // A GBK line whose bytes are also UTF-8, left as it is, is no edit.
    LrcContent gbk("[00:01.00]\xC4\xE3\r\n[00:02.00]\xC5\xB6\r\n");
    EXPECT_EQ(gbk.LineText(1), "哦");
    // BodyForText gives nothing when the text equals what the line already reads as, so storing it
    // would change no bytes.
    EXPECT_FALSE(gbk.BodyForText(1, "哦"));
}

TEST(LrcContent, ReadsTheOffsetTag)
{
    // The tag name is read in any case, and the first value that parses is taken: x is skipped,
    // +300 is taken and the later 5 is ignored.
    EXPECT_EQ(LrcContent("[offset:x]\n[Offset:+300]\n[offset:5]\n").OffsetMs(), 300);
    // Without an offset tag the optional is empty, not zero.
    EXPECT_FALSE(LrcContent("[00:01.00]a\n").OffsetMs());
    LrcContent content(Utf16Le("[offset:-40]\r\n"));
    EXPECT_EQ(content.OffsetMs(), -40);
    // StoreOffsetValue takes the value already in the file's encoding, hence EncodeText. Here -40
    // becomes 0 and the rest of the tag is kept.
    content.StoreOffsetValue(content.EncodeText("0"));
    EXPECT_EQ(content.OffsetMs(), 0);
    EXPECT_EQ(content.Bytes(), Utf16Le("[offset:0]\r\n"));
}

// A line's words as "ms:text" joined by "|" ("-" for text before the first
// tag, "end" for a tag that ends the word before it).
std::string DescribeWords(const LrcContent& content, int line)
{
    std::string out;
    for (const LineWord& word : content.Words(line)) {
        if (!out.empty()) out += "|";
        // A negative wordTag marks text before the line's first word tag. TimeOfWord gives the
        // word tag's current time, so moved words show moved times.
        if (word.wordTag < 0) {
            out += "-";
        } else {
            out += std::to_string(content.TimeOfWord(word.wordTag));
            if (word.IsEnd()) out += "end";
        }
        out += ":" + word.text;
    }
    return out;
}

// GB18030 extends GBK, so for these common characters the bytes are GBK's.
std::string Gbk(const char* utf8) { return Utf8ToGb18030(utf8); }

struct WordCase {
    const char* name;
    std::string bytes;
    int line;           // the line whose words are described
    std::string words;  // as DescribeWords gives them
    std::string text;   // the line's text, without word tags
};

// The times are ms, as in the words column. <100:02.250> is 100 min and 2.25 s, so 6002250, and
// <00:03:10> is the colon form, 3100. A tag with no text after it ends the word before it, and a
// '<' that does not parse stays text.
const WordCase kWordForms[] = {
    {"four words and an end", "[00:06.47]<00:07.67>And <00:07.94>all <00:08.36>the <00:08.63>joy<00:10.28>\r\n", 0,
     "7670:And |7940:all |8360:the |8630:joy|10280end:", "And all the joy"},
    {"a space after the line tag, spaces after tags",
     "[00:06.47] <00:07.67> And  <00:07.94>all <00:08.36> \n", 0, "-: |7670: And  |7940:all |8360end: ",
     "  And  all  "},
    {"every time form", "[00:01.000]<00:01.000>a<00:01.5>b<0:02>c<100:02.250>d<00:03:10>e", 0,
     "1000:a|1500:b|2000:c|6002250:d|3100:e", "abcde"},
    {"Han characters each tagged", "[00:01.00]<00:01.00>我<00:01.30>爱<00:01.60>你<00:02.00>\n", 0,
     "1000:我|1300:爱|1600:你|2000end:", "我爱你"},
    {"GBK", "[ti:x]\r\n[00:01.00]<00:01.00>" + Gbk("我") + "<00:01.30>" + Gbk("爱你") + "<00:02.00>\r\n", 1,
     "1000:我|1300:爱你|2000end:", "我爱你"},
    {"UTF-16", Utf16Le("[00:06.47]<00:07.67>And <00:07.94>joy<00:10.28>\r\n"), 0,
     "7670:And |7940:joy|10280end:", "And joy"},
    {"a '<' that is no tag", "[00:01.00]a < b <3 <00:0a.00> <00:01.> <00:01.00>c<00:02.00\n", 0,
     "-:a < b <3 <00:0a.00> <00:01.> |1000:c<00:02.00", "a < b <3 <00:0a.00> <00:01.> c<00:02.00"},
    {"word tags of an untimed line are text", "<00:01.00>a\n[ar:<00:01.00>]\n", 0, "-:<00:01.00>a",
     "<00:01.00>a"},
    {"a chorus line", "[00:01.00][00:30.00]<00:01.50>la <00:02.00>la\n", 0, "1500:la |2000:la", "la la"},
    {"square brackets after the text began", "[00:01.00]one [00:01.50]two [00:02.00]three\r\n", 0,
     "-:one |1500:two |2000:three", "one two three"},
    {"square brackets in a chorus line, a broken one, an end", "[00:10.00][00:20.00]la [00:10.5]la [1:x][0:11]  \n",
     0, "-:la |10500:la [1:x]|11000end:  ", "la la [1:x]  "},
    {"tags before any text are the line's, one after text a word's", "[00:01.00][00:01.50]a[00:02.00]\n", 0,
     "-:a|2000end:", "a"},
    {"both forms, GBK", "[00:01.00]" + Gbk("我") + "[00:01.30]" + Gbk("爱") + "<00:01.60>" + Gbk("你") + "\r\n", 0,
     "-:我|1300:爱|1600:你", "我爱你"},
};

// Enhanced lines are read word by word and written back byte for byte, also
// after every line and word was moved away and back.
TEST(LrcContent, ReadsWordTagsAndWritesThemBack)
{
    // For each case: the words and text as read, then the bytes, then every line tag 1 s later and
    // back again.
    for (const WordCase& c : kWordForms) {
        SCOPED_TRACE(c.name);
        LrcContent content(c.bytes);
        EXPECT_EQ(DescribeWords(content, c.line), c.words);
        EXPECT_EQ(content.LineText(c.line), c.text);
        EXPECT_EQ(content.Bytes(), c.bytes);
        std::vector<TagTime> later, back;
        for (int tag = 0; tag < content.Count(); ++tag) {
            later.push_back({tag, content.TimeOfTag(tag) + 1000});
            back.push_back({tag, content.TimeOfTag(tag)});
        }
        // MoveLines carries each line's word tags along. Each must read 1 s past the time in
        // File().wordTags, which keeps the time as read.
        content.MoveLines(later);
        for (int w = 0; w < content.WordTagCount(); ++w)
            EXPECT_EQ(content.TimeOfWord(w), content.File().wordTags[std::size_t(w)].timeMs + 1000);
        content.MoveLines(back);
        EXPECT_EQ(content.Bytes(), c.bytes);
        // Unchanged text keeps its body as read.
        EXPECT_FALSE(content.BodyForText(c.line, c.text));
    }
}

struct TextEditCase {
    const char* name;
    std::string bytes;
    std::string text;
    std::string expected;
};

// An unchanged word keeps its tag. A changed or inserted word has none, so its text follows the
// tag before it. The end tag stays, and when no word is unchanged no word tag is kept.
const TextEditCase kTextEdits[] = {
    {"a word changed in the middle", "[00:01.00]<00:01.00>And <00:01.50>all <00:02.00>the <00:02.50>joy<00:03.00>",
     "And every the joy", "[00:01.00]<00:01.00>And every <00:02.00>the <00:02.50>joy<00:03.00>"},
    {"a letter added to the last word", "[00:01.00]<00:01.00>the <00:01.50>joy<00:02.00>", "the joys",
     "[00:01.00]<00:01.00>the joys<00:02.00>"},
    {"a letter put before a word", "[00:01.00]<00:01.00>And <00:01.50>all", "And ball",
     "[00:01.00]<00:01.00>And ball"},
    {"a word put between words", "[00:01.00]<00:01.00>And <00:01.50>all", "And so all",
     "[00:01.00]<00:01.00>And so <00:01.50>all"},
    {"one Han character changed", "[00:01.00]<00:01.00>我<00:01.30>爱<00:01.60>你", "我恨你",
     "[00:01.00]<00:01.00>我恨<00:01.60>你"},
    {"all new", "[00:01.00]<00:01.00>a <00:01.50>b", "xyz", "[00:01.00]xyz"},
    {"GBK", "[00:01.00]<00:01.00>" + Gbk("我") + "<00:01.30>" + Gbk("爱") + "<00:01.60>" + Gbk("你"), "我恨你",
     "[00:01.00]<00:01.00>" + Gbk("我恨") + "<00:01.60>" + Gbk("你")},
};

TEST(LrcContent, ATextEditKeepsTheTagsOfUnchangedWords)
{
    for (const TextEditCase& c : kTextEdits) {
        SCOPED_TRACE(c.name);
        LrcContent content(c.bytes);
        content.StoreBody(0, content.BodyForText(0, c.text));
        EXPECT_EQ(content.Bytes(), c.expected);
        EXPECT_EQ(content.LineText(0), c.text);
        // The kept tags still move with the line.
        content.MoveLines({{0, content.TimeOfTag(0) + 1000}});
        // Read again from its bytes, the line splits into as many words as the edited content
        // gives, so the kept tags were written where they are read.
        EXPECT_EQ(LrcContent(content.Bytes()).Words(0).size(), content.Words(0).size());
        // No word tag still reads 1 s, so every kept word tag moved with the line.
        EXPECT_EQ(content.Bytes().find("<00:01.00>"), std::string::npos);
    }
}

}  // namespace
