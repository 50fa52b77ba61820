// The keyboard map on the real window: selecting, nudging, shifting the rest,
// undo and redo, saving; the keys work wherever the focus is in the window,
// but not while a line's text is being edited.

#include "files/FileRead.h"
#include "lrcplayer/ui/LyricTableModel.h"
#include "lrcplayer/ui/TransportBar.h"
#include "lrcplayer/ui/WaveformLane.h"
#include "tests/lrcplayer/window/WindowFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QSlider>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace {

using Keys = std::vector<QKeySequence>;

// Each constant is a one-chord sequence, with the modifiers joined to the key by `|`, and `Press`
// sends its single combination to the widget that has the focus.
const QKeySequence kUp(Qt::Key_Up), kDown(Qt::Key_Down), kLeft(Qt::Key_Left), kRight(Qt::Key_Right);
const QKeySequence kShiftLeft(Qt::SHIFT | Qt::Key_Left), kShiftRight(Qt::SHIFT | Qt::Key_Right);
const QKeySequence kCtrlLeft(Qt::CTRL | Qt::Key_Left), kCtrlRight(Qt::CTRL | Qt::Key_Right);
const QKeySequence kCtrlShiftLeft(Qt::CTRL | Qt::SHIFT | Qt::Key_Left);
const QKeySequence kCtrlShiftRight(Qt::CTRL | Qt::SHIFT | Qt::Key_Right);
const QKeySequence kUndo(Qt::CTRL | Qt::Key_Z), kRedo(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), kRedoY(Qt::CTRL | Qt::Key_Y);

// Builds `times` copies of one key, so `Repeat(kDown, 5)` presses Down five times on four rows and
// runs into the last row's limit.
Keys Repeat(const QKeySequence& key, int times) { return Keys(std::size_t(times), key); }

}  // namespace

class KeyMap : public WindowTest {};

TEST_F(KeyMap, AtOpenTheLyricViewHasTheFocusAndTheFirstLineIsSelected)
{
    // The "[*]" in the title is Qt's place for the modified mark, which it shows only while the
    // window is marked modified.
    PlayerWindow& window = Open(kFourLines);
    EXPECT_EQ(QApplication::focusWidget(), window.lyricView());
    EXPECT_EQ(Session().selectedRow(), 0);
    EXPECT_EQ(window.lyricView()->currentIndex().row(), 0);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Sonvale同步LRC歌词播放器 - song.mp3[*]"));
}

TEST_F(KeyMap, EditsTheSelectedLine)
{
    // `times` holds each row's expected start in milliseconds after the presses, read in row
    // order, and `selected` is the text of the row that is selected afterwards.
    struct Case {
        const char* name;
        Keys keys;
        std::vector<int> times;  // by row
        const char* selected;
    };
    // Each case starts from rows at 1000, 2500, 4000 and 5200 ms. Eleven Shift+Left presses from
    // 1000 would reach −100 but stop at 0. A Ctrl nudge moves the selected row and every later
    // one, and Right, Right, Ctrl+Z returns to 1000 because both presses were one step.
    const Case cases[] = {
        {"down selects the next", {kDown}, {1000, 2500, 4000, 5200}, "two"},
        {"up at the first stays", {kUp}, {1000, 2500, 4000, 5200}, "one"},
        {"down at the last stays", Repeat(kDown, 5), {1000, 2500, 4000, 5200}, "four"},
        {"right: +10 ms", {kRight}, {1010, 2500, 4000, 5200}, "one"},
        {"left: -10 ms", {kDown, kLeft}, {1000, 2490, 4000, 5200}, "two"},
        {"shift+right: +100 ms", {kDown, kShiftRight}, {1000, 2600, 4000, 5200}, "two"},
        {"shift+left: never below 0", Repeat(kShiftLeft, 11), {0, 2500, 4000, 5200}, "one"},
        {"ctrl+right: this and later lines", {kDown, kCtrlRight}, {1000, 2510, 4010, 5210}, "two"},
        {"ctrl+left", {kDown, kDown, kCtrlLeft}, {1000, 2500, 3990, 5190}, "three"},
        {"ctrl+shift+right", {kDown, kDown, kCtrlShiftRight}, {1000, 2500, 4100, 5300}, "three"},
        {"ctrl+shift+left", {kCtrlShiftLeft}, {900, 2400, 3900, 5100}, "one"},
        {"the line stays selected past the next", [] {
             // Down and then sixteen Shift+Right presses take "two" from 2500 to 4100, past
             // "three" at 4000, so the rows swap to 1000, 4000, 4100, 5200 and the selection
             // follows "two" to its new row.
             Keys k{kDown};
             for (const QKeySequence& s : Repeat(kShiftRight, 16)) k.push_back(s);
             return k;
         }(), {1000, 4000, 4100, 5200}, "two"},
        {"undo: a held key's nudges are one step", {kRight, kRight, kUndo}, {1000, 2500, 4000, 5200}, "one"},
        {"undo: nudges of another line are a step of their own", {kRight, kDown, kRight, kUndo},
         {1010, 2500, 4000, 5200}, "two"},
        {"redo: ctrl+shift+z", {kRight, kUndo, kRedo}, {1010, 2500, 4000, 5200}, "one"},
        {"redo: ctrl+y", {kCtrlRight, kUndo, kRedoY}, {1010, 2510, 4010, 5210}, "one"},
        {"undo everything", {kRight, kDown, kCtrlRight, kUndo, kUndo, kUndo}, {1000, 2500, 4000, 5200}, "two"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The window is reopened without a song for each case, so every case starts from the same
        // four times with the first row selected.
        Open(kFourLines, false);
        Press(c.keys);
        EXPECT_EQ(Times(), c.times);
        EXPECT_EQ(SelectedText(), QString::fromUtf8(c.selected));
    }
}

TEST_F(KeyMap, KeysWorkWhereverTheFocusIsInTheWindow)
{
    PlayerWindow& window = Open(kFourLines);
    QWidget* const places[] = {
        window.lane(),
        window.transport()->findChild<QSlider*>("positionSlider"),
        window.transport()->findChild<QComboBox*>("speed"),
        window.transport()->findChild<QToolButton*>("playPause"),
        window.lyricView(),
    };
    // Tracks row 0's time, which every place nudges by +10 ms, so the five places take it from
    // 1000 to 1050.
    int expected = 1000;
    for (QWidget* place : places) {
        SCOPED_TRACE(place->objectName().toStdString());
        ASSERT_NE(place, nullptr);
        place->setFocus();
        // `Press` sends keys to the focus widget, so the focus must really be on this widget for
        // the test to mean anything.
        ASSERT_EQ(QApplication::focusWidget(), place);
        Press(kRight);
        expected += 10;
        EXPECT_EQ(Times()[0], expected);
        // Down and then Up bring the selection back to row 0, so the next place nudges the same
        // row again.
        Press(kDown);
        Press(kUp);
        EXPECT_EQ(Session().selectedRow(), 0);
    }
}

// F2 opens the text; arrows, Space, Home and the letter keys edit it; Enter
// keeps it as one edit that Ctrl+Z takes back.
TEST_F(KeyMap, WhileEditingTextTheKeysEditTheText)
{
    PlayerWindow& window = Open(kFourLines);
    Press(kDown);
    Press(QKeySequence(Qt::Key_F2));
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(editor->text(), QStringLiteral("two"));
    // Home, Right, Left and Shift+Right select the "t" of "two", and Delete removes it, which
    // leaves "wo".
    Press({QKeySequence(Qt::Key_Home), kRight, kLeft, kShiftRight, QKeySequence(Qt::Key_Delete)});
    // The typed text includes Space, R and brackets, which are shortcuts outside the editor, and
    // here they must land in the text.
    QTest::keyClicks(editor, QStringLiteral("T s r[]"));
    // While editing, Up, Down and Ctrl+Right move nothing, so the times and the modified flag stay
    // as they were.
    Press({kUp, kDown, kCtrlRight});
    EXPECT_EQ(Times(), (std::vector<int>{1000, 2500, 4000, 5200}));
    EXPECT_FALSE(Session().document().isModified());
    // Return commits the text, hands the focus back to the lyric view and keeps row 1 selected,
    // and a single Ctrl+Z then restores "two".
    Press(QKeySequence(Qt::Key_Return));
    EXPECT_EQ(Session().document().text(1), QStringLiteral("T s r[]wo"));
    EXPECT_EQ(QApplication::focusWidget(), window.lyricView());
    EXPECT_EQ(Session().selectedRow(), 1);
    Press(kUndo);
    EXPECT_EQ(Session().document().text(1), QStringLiteral("two"));
}

TEST_F(KeyMap, SaveWritesTheEditedTagsOnly)
{
    Open("[ar:x]\r\n[00:01]one\r\n[00:02.50][00:09.5]two\r\n\r\n[00:04.000]three\r\n");
    // The rows sort by time: one 1000, two 2500, three 4000, two 9500. The presses make 1000→1010,
    // 2500→2400 and 9500→9510, while the header, the blank line and "[00:04.000]" keep their
    // bytes.
    Press({kRight, kDown, kShiftLeft, kDown, kDown, kRight});
    EXPECT_TRUE(Session().document().isModified());
    EXPECT_TRUE(Window().isWindowModified());
    Press(QKeySequence(Qt::CTRL | Qt::Key_S));
    EXPECT_EQ(ReadLrc(), "[ar:x]\r\n[00:01.01]one\r\n[00:02.40][00:09.51]two\r\n\r\n[00:04.000]three\r\n");
    EXPECT_FALSE(Session().document().isModified());
    EXPECT_FALSE(Window().isWindowModified());
    EXPECT_TRUE(Prompts().errors.isEmpty());
}

TEST_F(KeyMap, SaveAsWritesTheNewFileAndKeepsIt)
{
    Open(kFourLines);
    // The scripted prompt answers the save-as dialog with other.lrc, so song.lrc stays at
    // kFourLines and the document's path moves to the new file, which holds the nudged 1010 ms.
    Prompts().saveAsAnswer = QString::fromStdString(m_dir / "other.lrc");
    Press({kRight, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)});
    EXPECT_EQ(ReadLrc(), kFourLines);
    EXPECT_EQ(Session().document().path(), m_dir / "other.lrc");
    EXPECT_EQ(ReadWholeFile(m_dir / "other.lrc"), "[ti:keys]\r\n[00:01.01]one\r\n[00:02.50]two\r\n[00:04.00]three\r\n[00:05.20]four\r\n");
}
