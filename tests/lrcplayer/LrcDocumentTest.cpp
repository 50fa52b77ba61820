#include "lrcplayer/document/LrcDocument.h"

#include "files/FileRead.h"
#include "tests/unit/TempDir.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

namespace {

const std::string kSong =
    "[ti:t]\r\n[offset:+500]\r\n[00:01.00]a\r\n[00:02.00]b\r\n[00:03.00]c\r\n[00:04.00]d\r\n";

struct EditCase {
    const char* name;
    std::function<void(LrcDocument&)> edit;
    std::string expected;
};

const EditCase kEdits[] = {
    {"move one line", [](LrcDocument& d) { d.moveTime(1, -10); },
     "[ti:t]\r\n[offset:+500]\r\n[00:01.00]a\r\n[00:01.99]b\r\n[00:03.00]c\r\n[00:04.00]d\r\n"},
    {"set a line's time past others", [](LrcDocument& d) { d.setTime(0, 3500); },
     "[ti:t]\r\n[offset:+500]\r\n[00:03.50]a\r\n[00:02.00]b\r\n[00:03.00]c\r\n[00:04.00]d\r\n"},
    {"shift a line and every later one", [](LrcDocument& d) { d.shiftFrom(2, 100); },
     "[ti:t]\r\n[offset:+500]\r\n[00:01.00]a\r\n[00:02.00]b\r\n[00:03.10]c\r\n[00:04.10]d\r\n"},
    {"shift all, clamped at 0", [](LrcDocument& d) { d.shiftAll(-1500); },
     "[ti:t]\r\n[offset:+500]\r\n[00:00.00]a\r\n[00:00.50]b\r\n[00:01.50]c\r\n[00:02.50]d\r\n"},
    {"bake the offset: shown 500 ms earlier", [](LrcDocument& d) { EXPECT_TRUE(d.bakeOffset()); },
     "[ti:t]\r\n[offset:0]\r\n[00:00.50]a\r\n[00:01.50]b\r\n[00:02.50]c\r\n[00:03.50]d\r\n"},
    {"edit a line's text", [](LrcDocument& d) { d.setText(3, QStringLiteral("四")); },
     "[ti:t]\r\n[offset:+500]\r\n[00:01.00]a\r\n[00:02.00]b\r\n[00:03.00]c\r\n[00:04.00]\xE5\x9B\x9B\r\n"},
    {"apply snapped moves at once", [](LrcDocument& d) { d.applyMoves({{0, 900}, {3, 3800}}, "snap"); },
     "[ti:t]\r\n[offset:+500]\r\n[00:00.90]a\r\n[00:02.00]b\r\n[00:03.00]c\r\n[00:03.80]d\r\n"},
};

TEST(LrcDocument, EveryEditIsOneUndoableStep)
{
    for (const EditCase& c : kEdits) {
        SCOPED_TRACE(c.name);
        LrcDocument document;
        document.setBytes(kSong);
        c.edit(document);
        EXPECT_EQ(document.bytes(), c.expected);
        EXPECT_EQ(document.undoStack()->count(), 1);
        EXPECT_TRUE(document.isModified());
        document.undoStack()->undo();
        EXPECT_EQ(document.bytes(), kSong);
        EXPECT_FALSE(document.isModified());
        document.undoStack()->redo();
        EXPECT_EQ(document.bytes(), c.expected);
    }
}

TEST(LrcDocument, AnEditThatChangesNothingIsNoStep)
{
    LrcDocument document;
    document.setBytes("[ti:t]\n[00:00.00]a\n[00:01.5]b\n");
    document.moveTime(0, -10);
    document.moveTime(1, 2);  // rounds back to 1.5 s
    document.setText(0, "a");
    document.shiftAll(0);
    EXPECT_FALSE(document.bakeOffset());
    EXPECT_EQ(document.undoStack()->count(), 0);
}

// An offset as large as the file can say moves lines out of any song, and
// never wraps them round into it.
TEST(LrcDocument, AHugeOffsetKeepsHeardTimesInRange)
{
    LrcDocument document;
    document.setBytes("[offset:-99999999999]\n[00:01.00]a\n");
    EXPECT_EQ(document.heardMs(0), INT_MAX);
    EXPECT_EQ(document.rowHeardAt(0), -1);
    document.setBytes("[offset:+99999999999]\n[00:01.00]a\n");
    EXPECT_EQ(document.heardMs(0), 1000 - INT_MAX);
    EXPECT_EQ(document.rowHeardAt(0), 0);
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

    const int tag = document.tagAtRow(0);
    document.setTime(0, 3500);  // "a" moves from row 0 to row 2: rows 0..2 change
    EXPECT_EQ(document.rowOfTag(tag), 2);
    ASSERT_EQ(rows.count(), 1);
    EXPECT_EQ(rows.at(0).at(0).toInt(), 0);
    EXPECT_EQ(rows.at(0).at(1).toInt(), 2);
    ASSERT_EQ(backwards.count(), 1);  // "b" now goes back behind "a"
    EXPECT_EQ(backwards.at(0).at(0).toInt(), 1);
    EXPECT_TRUE(document.goesBackwards(0));
    EXPECT_EQ(document.text(0), "b");
    EXPECT_EQ(document.lineNumber(0), 4);

    document.undoStack()->undo();
    EXPECT_EQ(backwards.count(), 2);
    EXPECT_EQ(document.backwardCount(), 0);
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
    document.shiftAll(10);
    EXPECT_TRUE(document.save());
    EXPECT_FALSE(document.isModified());
    EXPECT_EQ(ReadWholeFile(dir / "x.lrc"), document.bytes());

    QString error;
    document.shiftAll(10);
    EXPECT_FALSE(document.saveAs(dir / "missing/y.lrc", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(document.isModified());
    EXPECT_EQ(document.path(), dir / "x.lrc");
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"x.lrc"});

    EXPECT_FALSE(document.open(dir / "none.lrc", &error));
    EXPECT_EQ(document.path(), dir / "x.lrc");
}

}  // namespace
