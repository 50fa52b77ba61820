/*
 * Checks LrcDocument, which holds an LRC file's bytes and edits them in place through an undo
 * stack. Each test loads bytes with setBytes or open and makes edits. Most edits name a row: rows
 * are the time tags sorted by time, so a chorus line shows up once for each of its tags. Each test
 * then compares bytes() with exact text, so tag digits, line endings and encoding have to survive
 * every rewrite. Undo and redo must give back the same bytes, and isModified follows the stack's
 * clean state. Signal spies check that rowsChanged, backwardCountChanged and offsetChanged report
 * the rows and values an edit touched.
 */
#include "lrcplayer/document/LrcDocument.h"

#include "files/FileRead.h"
#include "files/Gb18030.h"
#include "files/Utf16.h"
#include "tests/unit/TempDir.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

namespace {

// Line "b" times its words, the first one late, and an end; line "c" is a
// chorus line whose words go with its first tag.
const std::string kSong = "[ti:t]\r\n[offset:+500]\r\n[00:01.00]a\r\n[00:02.00]<00:02.10>b <00:02.40>b<00:02.80>\r\n"
                          "[00:03.00][00:05.00]<00:03.20>c\r\n[00:04.00]d\r\n";

// One table row: edit runs on a fresh document loaded with kSong, and expected is the whole file
// afterwards, including the ti and offset lines.
struct EditCase {
    const char* name;
    std::function<void(LrcDocument&)> edit;
    std::string expected;
};

// Rebuilds kSong's bytes from four lines, keeping its header and CRLF endings. Song(kA, kB, kC,
// kD) equals kSong, so each expected value only spells out the lines that change.
std::string Song(const char* a, const char* b, const char* c, const char* d)
{
    return std::string("[ti:t]\r\n[offset:+500]\r\n") + a + "\r\n" + b + "\r\n" + c + "\r\n" + d + "\r\n";
}

const char* const kA = "[00:01.00]a";
// kB's words are "b " from 2100, "b" from 2400 and an end at 2800. setWordHeardEnd(1, 0, 2500)
// asks for 3000 with the offset, stops at the next word's 2400 and is written as a new tag after
// the first "b". Asking for 0 gives 500, which stops at the word's own start, 2400.
const char* const kB = "[00:02.00]<00:02.10>b <00:02.40>b<00:02.80>";
// kC's words go with its first tag only, so moving row 4, the 5000 ms tag, leaves <00:03.20> where
// it is.
const char* const kC = "[00:03.00][00:05.00]<00:03.20>c";
// Under [offset:+500] a line is heard 500 ms before its tag time. So setHeardTime(1, 1000) stores
// 1500, and bakeOffset takes 500 off every line and word tag and writes the offset as 0.
const char* const kD = "[00:04.00]d";

// Rows: 0 a, 1 b, 2 c, 3 d, 4 c's second time. Every edit that moves a line
// moves its words by as much.
const EditCase kEdits[] = {
    {"move one line", [](LrcDocument& d) { d.moveTime(1, -10); },
     Song(kA, "[00:01.99]<00:02.09>b <00:02.39>b<00:02.79>", kC, kD)},
    {"set a line's time past others", [](LrcDocument& d) { d.setTime(1, 3500); },
     Song(kA, "[00:03.50]<00:03.60>b <00:03.90>b<00:04.30>", kC, kD)},
    {"stamp a line where it is heard", [](LrcDocument& d) { d.setHeardTime(1, 1000); },
     Song(kA, "[00:01.50]<00:01.60>b <00:01.90>b<00:02.30>", kC, kD)},
    {"shift a line and every later one", [](LrcDocument& d) { d.shiftFrom(2, 100); },
     Song(kA, kB, "[00:03.10][00:05.10]<00:03.30>c", "[00:04.10]d")},
    {"shift all, clamped at 0", [](LrcDocument& d) { d.shiftAll(-1500); },
     Song("[00:00.00]a", "[00:00.50]<00:00.60>b <00:00.90>b<00:01.30>", "[00:01.50][00:03.50]<00:01.70>c",
          "[00:02.50]d")},
    {"shift all past 0: a line stopped there moves its words by all of it, each stopping at 0",
     [](LrcDocument& d) { d.shiftAll(-2100); },
     Song("[00:00.00]a", "[00:00.00]<00:00.00>b <00:00.30>b<00:00.70>", "[00:00.90][00:02.90]<00:01.10>c",
          "[00:01.90]d")},
    {"bake the offset: shown 500 ms earlier", [](LrcDocument& d) { EXPECT_TRUE(d.bakeOffset()); },
     "[ti:t]\r\n[offset:0]\r\n[00:00.50]a\r\n[00:01.50]<00:01.60>b <00:01.90>b<00:02.30>\r\n"
     "[00:02.50][00:04.50]<00:02.70>c\r\n[00:03.50]d\r\n"},
    {"edit a line's text", [](LrcDocument& d) { d.setText(3, QStringLiteral("四")); },
     Song(kA, kB, kC, "[00:04.00]\xE5\x9B\x9B")},
    {"edit a timed line's text: unchanged words keep their tags", [](LrcDocument& d) { d.setText(1, "b x"); },
     Song(kA, "[00:02.00]<00:02.10>b x<00:02.80>", kC, kD)},
    {"apply snapped moves at once", [](LrcDocument& d) { d.applyMoves({{0, 900}, {1, 1900}, {4, 3800}}, "snap"); },
     Song("[00:00.90]a", "[00:01.90]<00:02.00>b <00:02.30>b<00:02.70>", kC, "[00:03.80]d")},
    {"a chorus line's second time moves no words", [](LrcDocument& d) { d.moveTime(4, 100); },
     Song(kA, kB, "[00:03.00][00:05.10]<00:03.20>c", kD)},
    {"one word alone", [](LrcDocument& d) { EXPECT_TRUE(d.setWordTime(1, 1, 2500)); },
     Song(kA, "[00:02.00]<00:02.10>b <00:02.50>b<00:02.80>", kC, kD)},
    {"time the words of two lines", [](LrcDocument& d) {
         // timeWords picks lines by their place in the file, counted from 0, so 2 is a and 5 is d,
         // past the ti and offset lines. a gets one word from 1000 ms with an end at 1400; d gets
         // a start only.
         EXPECT_TRUE(d.timeWords({{2, {1000}, 1400}, {5, {4000}, std::nullopt}}, "words"));
     },
     Song("[00:01.00]<00:01.00>a<00:01.40>", kB, kC, "[00:04.00]<00:04.00>d")},
    {"end a word where it is heard", [](LrcDocument& d) { EXPECT_TRUE(d.setWordHeardEnd(1, 1, 2000)); },
     Song(kA, "[00:02.00]<00:02.10>b <00:02.40>b<00:02.50>", kC, kD)},
    {"a word's end stops at its start", [](LrcDocument& d) { EXPECT_TRUE(d.setWordHeardEnd(1, 1, 0)); },
     Song(kA, "[00:02.00]<00:02.10>b <00:02.40>b<00:02.40>", kC, kD)},
    {"end a word before the next", [](LrcDocument& d) { EXPECT_TRUE(d.setWordHeardEnd(1, 0, 2500)); },
     Song(kA, "[00:02.00]<00:02.10>b<00:02.40> <00:02.40>b<00:02.80>", kC, kD)},
};

// Each case must change the bytes as exactly one undo step and leave the document modified. Undo
// must return exactly kSong with the flag cleared, and redo must give the edited bytes again.
TEST(LrcDocument, EveryEditIsOneUndoableStep)
{
    for (const EditCase& c : kEdits) {
        SCOPED_TRACE(c.name);
        // A new document per case, so no undo history or merged nudge carries over from the case
        // before.
        LrcDocument document;
        document.setBytes(kSong);
        // For shiftAll(-2100), a at 1000 and b at 2000 both stop at 0, yet b's words at 2100, 2400
        // and 2800 move the full 2100, to 0, 300 and 700.
        c.edit(document);
        // For setText(1, "b x"), the unchanged first word keeps <00:02.10>, the changed second
        // word loses its 2.40 tag, and the end tag stays.
        EXPECT_EQ(document.bytes(), c.expected);
        // applyMoves also makes one step. Its moves name time tags in file order (a 0, b 1, c's
        // two tags 2 and 3, d 4), not rows, so its 4 moves d to 3800.
        EXPECT_EQ(document.undoStack()->count(), 1);
        EXPECT_TRUE(document.isModified());
        document.undoStack()->undo();
        EXPECT_EQ(document.bytes(), kSong);
        EXPECT_FALSE(document.isModified());
        document.undoStack()->redo();
        EXPECT_EQ(document.bytes(), c.expected);
    }
}

// Every call below leaves the bytes as they were, so none may push anything onto the undo stack.
TEST(LrcDocument, AnEditThatChangesNothingIsNoStep)
{
    LrcDocument document;
    document.setBytes("[ti:t]\n[00:00.00]a\n[00:01.5]b\n");
    // Row 0 is at 0 already, so -10 stops there and nothing changes.
    document.moveTime(0, -10);
    document.moveTime(1, 2);  // rounds back to 1.5 s
    document.setText(0, "a");
    document.shiftAll(0);
    // With no offset tag there is nothing to bake, and bakeOffset reports that by returning false.
    EXPECT_FALSE(document.bakeOffset());
    // A GBK line whose bytes are also UTF-8 ("哦", C5 B6), kept as it is.
    document.setBytes("[00:01.00]\xC4\xE3\r\n[00:02.00]\xC5\xB6\r\n");
    EXPECT_EQ(document.text(1), QStringLiteral("哦"));
    // Writing back the text exactly as it was read counts as no change, so the GBK line is not
    // rewritten.
    document.setText(1, document.text(1));
    EXPECT_EQ(document.undoStack()->count(), 0);
}

// An offset as large as the file can say moves lines out of any song, and
// never wraps them round into it.
TEST(LrcDocument, AHugeOffsetKeepsHeardTimesInRange)
{
    LrcDocument document;
    // A negative offset makes lines heard later. 1000 ms plus the clamped offset saturates at
    // INT_MAX rather than wrapping, so no row is heard at 0 and rowHeardAt gives -1.
    document.setBytes("[offset:-99999999999]\n[00:01.00]a\n");
    EXPECT_EQ(document.heardMs(0), INT_MAX);
    EXPECT_EQ(document.rowHeardAt(0), -1);
    // Here the offset clamps to INT_MAX and the heard time is 1000 - INT_MAX, far below 0, so row
    // 0 is already heard at time 0.
    document.setBytes("[offset:+99999999999]\n[00:01.00]a\n");
    EXPECT_EQ(document.heardMs(0), 1000 - INT_MAX);
    EXPECT_EQ(document.rowHeardAt(0), 0);
    // Storing heard 5000 needs 5000 + INT_MAX. That saturates at INT_MAX, and cutting it to whole
    // hundredths for a two-digit tag turns 2147483647 into 2147483640.
    document.setHeardTime(0, 5000);
    EXPECT_EQ(document.timeMs(0), INT_MAX - INT_MAX % 10);
}

TEST(LrcDocument, SignalsWhichRowsChanged)
{
    LrcDocument document;
    document.setBytes(kSong);
    QSignalSpy rows(&document, &LrcDocument::rowsChanged);
    QSignalSpy backwards(&document, &LrcDocument::backwardCountChanged);
    QSignalSpy offset(&document, &LrcDocument::offsetChanged);

    // tagAtRow gives a handle for the tag that stays valid through re-sorting; rowOfTag finds the
    // row again after the move.
    const int tag = document.tagAtRow(0);
    document.setTime(0, 3500);  // "a" moves from row 0 to row 2: rows 0..2 change
    // kSong's rows: a b c d c
    EXPECT_EQ(document.rowOfTag(tag), 2);
    // One edit gives one rowsChanged, carrying the first and last row it changed.
    ASSERT_EQ(rows.count(), 1);
    EXPECT_EQ(rows.at(0).at(0).toInt(), 0);
    EXPECT_EQ(rows.at(0).at(1).toInt(), 2);
    // A row goes backwards when an earlier line in the file has a later time. b at 2000 now sits
    // below a at 3500 in the file.
    ASSERT_EQ(backwards.count(), 1);  // "b" now goes back behind "a"
    EXPECT_EQ(backwards.at(0).at(0).toInt(), 1);
    EXPECT_TRUE(document.goesBackwards(0));
    EXPECT_EQ(document.text(0), "b b");
    // lineNumber counts file lines from 1: b is the fourth line, after ti, offset and a.
    EXPECT_EQ(document.lineNumber(0), 4);

    document.undoStack()->undo();
    // Undo restores the order, and the count dropping back to 0 is signalled as well.
    EXPECT_EQ(backwards.count(), 2);
    EXPECT_EQ(document.backwardCount(), 0);
    // Baking clears [offset:+500], and offsetChanged carries the new value, 0.
    document.bakeOffset();
    ASSERT_EQ(offset.count(), 1);
    EXPECT_EQ(offset.at(0).at(0).toInt(), 0);
}

TEST(LrcDocument, SavesSafelyAndMarksTheStackClean)
{
    TempDir dir;
    dir.MakeFile("x.lrc", kSong);
    LrcDocument document;
    ASSERT_TRUE(document.open(dir / "x.lrc"));
    // The shift makes the document modified. After save the stack is clean again and the file on
    // disk holds exactly bytes().
    document.shiftAll(10);
    EXPECT_TRUE(document.save());
    EXPECT_FALSE(document.isModified());
    EXPECT_EQ(ReadWholeFile(dir / "x.lrc"), document.bytes());

    QString error;
    // A second edit, so the document is still modified when the saveAs below fails.
    document.shiftAll(10);
    // The missing folder does not exist, so saveAs fails with a message. The document keeps its
    // old path and its modified state, and no extra file is left in dir.
    EXPECT_FALSE(document.saveAs(dir / "missing/y.lrc", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(document.isModified());
    EXPECT_EQ(document.path(), dir / "x.lrc");
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"x.lrc"});

    // A failed open keeps the current file and its path.
    EXPECT_FALSE(document.open(dir / "none.lrc", &error));
    EXPECT_EQ(document.path(), dir / "x.lrc");
}

// Files that are no LRC are refused with a reason; the document stays as it was.
TEST(LrcDocument, RefusesFilesThatAreNoLrc)
{
    // A fixed multiply and shift gives the same 4096 bytes on every run, spread over the byte
    // range.
    std::string junk;
    for (int i = 0; i < 4096; ++i) junk += char((i * 2654435761u) >> 13);
    // The UTF-16 bytes contain NULs, so that string is built with an explicit length of 18; a
    // plain literal would stop at the first NUL.
    const struct {
        const char* name;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"binary data", junk, "二进制"},
        {"UTF-16 without a byte-order mark", std::string("[\0" "0\0" "0\0:\0" "0\0" "1\0]\0a\0\n\0", 18), "UTF-16"},
        {"no time tag", "[ti:t]\r\njust words\r\n", "时间标签"},
        {"empty", "", "时间标签"},
    };
    TempDir dir;
    dir.MakeFile("good.lrc", kSong);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dir.MakeFile("bad.lrc", c.bytes);
        LrcDocument document;
        // Each case first opens a good file, so bytes() still equalling kSong shows that a refused
        // open keeps the previous content.
        ASSERT_TRUE(document.open(dir / "good.lrc"));
        QString error;
        EXPECT_FALSE(document.open(dir / "bad.lrc", &error));
        // The reason only has to appear somewhere in the error text.
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.reason))) << error.toStdString();
        EXPECT_EQ(document.bytes(), kSong);
    }
}

// A held arrow key: nudges of one line in a row are one step, with its words.
TEST(LrcDocument, NudgesOfOneLineInARowAreOneStep)
{
    LrcDocument document;
    document.setBytes(kSong);
    // Three +10 nudges of row 1 merge into one step: 2000 + 30 = 2030, and its words move with it.
    for (int i = 0; i < 3; ++i) document.moveTime(1, 10);
    EXPECT_EQ(document.undoStack()->count(), 1);
    EXPECT_EQ(document.bytes(), Song(kA, "[00:02.03]<00:02.13>b <00:02.43>b<00:02.83>", kC, kD));
    document.moveTime(0, 10);  // another line: a step of its own
    document.moveTime(1, 10);
    EXPECT_EQ(document.undoStack()->count(), 3);
    // setTime makes a step of its own and ends the run, so the nudge after it cannot merge into
    // it. That gives 3 + 1 + 1 = 5 steps.
    document.setTime(1, 2000);  // not a nudge
    document.moveTime(1, -10);
    EXPECT_EQ(document.undoStack()->count(), 5);
    while (document.undoStack()->canUndo()) document.undoStack()->undo();
    EXPECT_EQ(document.bytes(), kSong);
    // Held near 0: the line stops there, its words go on, each stopping at 0.
    const std::string nearZero = "[00:00.10]<00:00.10>a <00:00.60>b [00:00.90]c\n";
    document.setBytes(nearZero);
    // After the first -100 nudge the line tag at 100 has stopped at 0. Its words still move the
    // full -200: 600 becomes 400, the square-bracket 900 becomes 700, and the word at 100 stops at
    // 0. Both nudges merge into one step.
    document.moveTime(0, -100);
    document.moveTime(0, -100);
    EXPECT_EQ(document.bytes(), "[00:00.00]<00:00.00>a <00:00.40>b [00:00.70]c\n");
    EXPECT_EQ(document.undoStack()->count(), 1);
    document.undoStack()->undo();
    EXPECT_EQ(document.bytes(), nearZero);
}

// An edit, and the first and last row that its final rowsChanged must name.
struct RowsCase {
    const char* name;
    std::function<void(LrcDocument&)> edit;
    int first;
    int last;
};

// Rows are a b c d c; each edit or undo names the rows it changed, row 0 too.
const RowsCase kRowsCases[] = {
    {"a line moved to the top", [](LrcDocument& d) { d.setTime(2, 0); }, 0, 2},
    {"the top line's text", [](LrcDocument& d) { d.setText(0, "x"); }, 0, 0},
    {"an undo that ends at row 0", [](LrcDocument& d) {
         // a goes from row 0 to row 2; the undo brings it back, and the last signal still spans
         // rows 0 to 2.
         d.setTime(0, 3500);
         d.undoStack()->undo();
     }, 0, 2},
    {"a word of the top line", [](LrcDocument& d) {
         // b at 500 becomes row 0, with its words at 600 and 900 and an end at 1300. So word 1 can
         // go to 700, between 600 and 1300.
         d.setTime(1, 500);
         d.setWordTime(0, 1, 700);
     }, 0, 0},
    {"the words of a line held at 0 by a shift", [](LrcDocument& d) {
         d.setBytes("[00:00.00]<00:00.30>a\n[00:01.00]b\n");
         // The line tag stays held at 0, but its word at 300 moves to 200 and b goes from 1000 to
         // 900, so rows 0 and 1 both change.
         d.shiftAll(-100);
     }, 0, 1},
};

TEST(LrcDocument, NamesTheRowsAnEditChanged)
{
    for (const RowsCase& c : kRowsCases) {
        SCOPED_TRACE(c.name);
        LrcDocument document;
        document.setBytes(kSong);
        QSignalSpy rows(&document, &LrcDocument::rowsChanged);
        c.edit(document);
        // Only the last signal is checked, because setBytes or an earlier edit in a case may
        // signal too.
        ASSERT_FALSE(rows.isEmpty());
        EXPECT_EQ(rows.last().at(0).toInt(), c.first);
        EXPECT_EQ(rows.last().at(1).toInt(), c.last);
    }
}

// bytes has one line to place words in. Each place is a character position in row 0's text and a
// time; a position at the end of the text adds an end tag, as 15 does for "And all the joy".
struct PlaceCase {
    const char* name;
    std::string bytes;
    std::vector<WordPlace> places;
    std::string expected;
};

const std::string kHan = "\xE6\x88\x91\xE7\x88\xB1\xE4\xBD\xA0";  // 我爱你

const PlaceCase kPlaces[] = {
    {"each word of an untimed line, and its end", "[00:01.00]And all the joy\r\n",
     {{0, 1000}, {4, 1500}, {8, 2000}, {12, 2500}, {15, 3000}},
     "[00:01.00]<00:01.00>And <00:01.50>all <00:02.00>the <00:02.50>joy<00:03.00>\r\n"},
    {"Han characters", "[00:01.00]" + kHan + "\n", {{0, 1000}, {1, 1300}, {2, 1600}},
     "[00:01.00]<00:01.00>\xE6\x88\x91<00:01.30>\xE7\x88\xB1<00:01.60>\xE4\xBD\xA0\n"},
    {"GBK", "[00:01.00]" + Utf8ToGb18030(kHan) + "\n", {{1, 1300}, {3, 2000}},
     "[00:01.00]\xCE\xD2<00:01.30>\xB0\xAE\xC4\xE3<00:02.00>\n"},
    {"UTF-16", "\xFF\xFE" + Utf8ToUtf16("[00:01.00]a b\r\n", Utf16Order::LittleEndian), {{2, 1500}},
     "\xFF\xFE" + Utf8ToUtf16("[00:01.00]a <00:01.50>b\r\n", Utf16Order::LittleEndian)},
    {"a tag there takes the time, the end is new", "[00:01.00]<00:01.00>a <00:01.50>b\n", {{2, 1600}, {3, 2000}},
     "[00:01.00]<00:01.00>a <00:01.60>b<00:02.00>\n"},
    {"the line tag's digits", "[00:01.5]x y\n[00:02]z\n", {{2, 1700}}, "[00:01.5]x <00:01.7>y\n[00:02]z\n"},
    {"no fraction: two digits", "[00:01]x y\n", {{2, 1700}}, "[00:01]x <00:01.70>y\n"},
};

TEST(LrcDocument, PlacesWordsAsOneStep)
{
    for (const PlaceCase& c : kPlaces) {
        SCOPED_TRACE(c.name);
        LrcDocument document;
        document.setBytes(c.bytes);
        // All places are written in one step, each new tag in the line's own encoding.
        EXPECT_TRUE(document.placeWords(0, c.places, "words"));
        EXPECT_EQ(document.bytes(), c.expected);
        EXPECT_EQ(document.undoStack()->count(), 1);
        document.shiftAll(1000);  // the new tags move with their line
        // Parsing bytes() again must find as many words as the document shows, so the placed tags
        // read back as word tags.
        EXPECT_EQ(LrcContent(document.bytes()).Words(0).size(), document.words(0).size());
        // Two undos: the first takes back the shift, the second the placing.
        document.undoStack()->undo();
        EXPECT_EQ(document.bytes(), c.expected);
        document.undoStack()->undo();
        EXPECT_EQ(document.bytes(), c.bytes);
        document.undoStack()->redo();
        EXPECT_EQ(document.bytes(), c.expected);
    }
}

TEST(LrcDocument, SplitsARowIntoWords)
{
    LrcDocument document;
    document.setBytes("[00:01.00]And all, the joy\n[00:02.00] " + kHan + " you\n[00:03.00]\xF0\x9F\x8E\xB5 la\n");
    // Punctuation stays with its word: "all," is one word, so "the" starts at 9.
    EXPECT_EQ(document.wordStarts(0), (std::vector<int>{0, 4, 9, 13}));
    // A leading space starts no word, each Han character is a word of its own, and "you" starts at
    // 5, after the space.
    EXPECT_EQ(document.wordStarts(1), (std::vector<int>{1, 2, 3, 5}));
    EXPECT_EQ(document.wordStarts(2), (std::vector<int>{0, 3}));  // a character past 16 bits takes two QChars
    document.setBytes("[00:01.00]don't stop-me - 'now'\n");
    // Apostrophes and hyphens inside a word keep it whole, a lone "-" is no word, and "'now'"
    // starts at its letter, 17, not at the quote.
    EXPECT_EQ(document.wordStarts(0), (std::vector<int>{0, 6, 17}));
}

// A word of row 0 by its index in words(0), the time asked for, and the time that must then be
// stored.
struct WordMoveCase {
    const char* name;
    int word;
    long long askedMs;
    int storedMs;  // -1: no step
};

// Row 0's words: "x " (no tag), "a" at 1.20 s, "b" at 1.50 s, an end at 2.00 s.
const WordMoveCase kWordMoves[] = {
    {"within its neighbours", 2, 1700, 1700},
    {"stops at the word before", 2, 900, 1200},
    {"stops at the word after", 2, 3000, 2000},
    {"the first word stops at the line's time", 1, 0, 1000},
    {"the end stops at the last word", 3, 1000, 1500},
    {"the end may go on and on", 3, 60000, 60000},
    {"text without a tag has no time", 0, 1100, -1},
    {"no such word", 4, 1100, -1},
    {"to its own time", 1, 1204, -1},
};

// In either form of word tags; the moved tag is written back in its own.
TEST(LrcDocument, AWordMovesAloneWithinItsNeighbours)
{
    // Both strings run through every case. Byte 12 of each is the bracket that opens a's tag, "<"
    // or "[", right after "[00:01.00]x ".
    for (const std::string bytes : {"[00:01.00]x <00:01.20>a<00:01.50>b<00:02.00>\n[00:05.00]<00:05.00>y\n",
                                    "[00:01.00]x [00:01.20]a[00:01.50]b[00:02.00]\n[00:05.00]y [00:05.50]z\n"})
    for (const WordMoveCase& c : kWordMoves) {
        SCOPED_TRACE(bytes + c.name);
        LrcDocument document;
        document.setBytes(bytes);
        QSignalSpy rows(&document, &LrcDocument::rowsChanged);
        // A move onto the stored time (1204 is written as 1200) or onto a word with no tag makes
        // no step and returns false.
        const bool moved = document.setWordTime(0, c.word, c.askedMs);
        EXPECT_EQ(moved, c.storedMs >= 0);
        if (!moved) {
            EXPECT_EQ(document.undoStack()->count(), 0);
            continue;
        }
        EXPECT_EQ(document.words(0)[std::size_t(c.word)].startMs, c.storedMs);
        EXPECT_EQ(document.timeMs(0), 1000) << "the line stays";
        const LrcContent written(document.bytes());
        EXPECT_EQ(written.Words(0).size(), 4u);
        // TimeOfWord and WordTag count word tags, and "x " has none, so the document's word c.word
        // is tag c.word - 1.
        EXPECT_EQ(written.TimeOfWord(c.word - 1), c.storedMs);
        EXPECT_EQ(written.WordTag(c.word - 1).open, bytes[12]) << "written in its own brackets";
        ASSERT_EQ(rows.count(), 1);
        EXPECT_EQ(rows.at(0).at(0).toInt(), 0);
        EXPECT_EQ(document.undoStack()->count(), 1);
        document.undoStack()->undo();
        EXPECT_EQ(document.bytes(), bytes);
    }
}

TEST(LrcDocument, ShowsTheWordsOfARow)
{
    LrcDocument document;
    document.setBytes("[00:01.00] <00:01.20>我<00:01.50>爱 you<00:02.00>\n[00:03.00]plain\n");
    // text() drops the word tags and keeps every space, including the leading one.
    EXPECT_EQ(document.text(0), QStringLiteral(" 我爱 you"));
    const std::vector<LrcWord> words = document.words(0);
    ASSERT_EQ(words.size(), 4u);
    EXPECT_EQ(words[1].text, QStringLiteral("我"));
    EXPECT_EQ(words[2].text, QStringLiteral("爱 you"));
    // textBegin counts characters of text(): the space and 我 come before 爱.
    EXPECT_EQ(words[2].textBegin, 2);
    EXPECT_EQ(words[2].startMs, 1500);
    // tagBytes is a byte range of the file: 10 bytes of line tag, 1 space, 10 of <00:01.20> and 3
    // of UTF-8 for 我 put <00:01.50> at 24.
    EXPECT_EQ(words[2].tagBytes.begin, 24u);
    // The leading space has no tag, so its startMs is empty.
    EXPECT_FALSE(words[0].startMs);
    EXPECT_TRUE(words[3].isEnd);
    EXPECT_TRUE(document.hasWordTags(0));
    EXPECT_FALSE(document.hasWordTags(1));
    // Word times in square brackets: the line's tag times the first word.
    document.setBytes("[00:01.00]one [00:01.50]two\n[00:03.00] [00:03.50]x\n");
    EXPECT_EQ(document.text(0), QStringLiteral("one two"));
    EXPECT_EQ(document.words(0).front().startMs, 1000);
    // wordTag -1 marks a time taken from the line tag, not from a word tag of its own.
    EXPECT_EQ(document.words(0).front().wordTag, -1);
    EXPECT_EQ(document.words(0).back().startMs, 1500);
    EXPECT_FALSE(document.words(1).front().startMs) << "only spaces before the first tag";
}

// A word time given to a line edited as text keeps the text, also on undo.
TEST(LrcDocument, AWordTimeEditKeepsAnEarlierTextEdit)
{
    LrcDocument document;
    document.setBytes(kSong);
    document.setText(1, "b x");
    const std::string edited = document.bytes();
    EXPECT_TRUE(document.timeWords({{3, {2200}, 2900}}, "words"));
    EXPECT_EQ(document.text(1), QStringLiteral("b x"));
    // Undo takes back only the word times, not the text edit made before them.
    document.undoStack()->undo();
    EXPECT_EQ(document.bytes(), edited);
    // The same holds for setWordTime on the first word of row 1.
    EXPECT_TRUE(document.setWordTime(1, 0, 2300));
    document.undoStack()->undo();
    EXPECT_EQ(document.bytes(), edited);
}

}  // namespace
