// The one key table: the window's menus and shortcuts are its commands, the
// undo actions name the edit they take back, and the README lists the keys
// the table holds.

#include "files/FileRead.h"
#include "lrcplayer/ui/KeyTable.h"
#include "tests/lrcplayer/window/WindowFixture.h"

#include <QAction>
#include <QMenuBar>

#include <set>

TEST(KeyTable, TheReadmeListsTheKeysOfTheTable)
{
    const std::string readme = ReadWholeFile(SOURCE_DIR "/README.md").value_or("");
    const std::string begin = "<!-- lrcplayer keys: from lrcplayer/ui/KeyTable.cpp -->\n", end = "<!-- end of keys -->";
    const std::size_t from = readme.find(begin), to = readme.find(end);
    ASSERT_NE(from, std::string::npos);
    ASSERT_NE(to, std::string::npos);
    const std::string listed = readme.substr(from + begin.size(), to - from - begin.size());
    EXPECT_EQ(listed, KeysMarkdown().toStdString()) << "the README's key list should read:\n"
                                                    << KeysMarkdown().toStdString();
}

class KeyTableWindow : public WindowTest {};

// Every action with keys is a command of the table, with the table's keys.
TEST_F(KeyTableWindow, TheWindowsActionsAreTheTables)
{
    PlayerWindow& window = Open(kFourLines);
    std::set<QString> names;
    for (const KeyCommand& command : KeyCommands()) {
        SCOPED_TRACE(command.name);
        auto* action = window.findChild<QAction*>(QString::fromLatin1(command.name));
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->shortcuts(), command.keys);
        names.insert(action->objectName());
    }
    for (QAction* action : window.findChildren<QAction*>()) {
        if (action->shortcuts().isEmpty()) continue;
        EXPECT_TRUE(names.count(action->objectName())) << action->text().toStdString();
    }
}

TEST_F(KeyTableWindow, UndoAndRedoNameTheEdit)
{
    PlayerWindow& window = Open(kFourLines);
    auto* undo = window.findChild<QAction*>("undo");
    auto* redo = window.findChild<QAction*>("redo");
    EXPECT_FALSE(undo->isEnabled());
    Press(QKeySequence(Qt::CTRL | Qt::Key_Right));
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_EQ(undo->text(), QStringLiteral("撤销 平移此行及以后"));
    Press(QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_EQ(redo->text(), QStringLiteral("重做 平移此行及以后"));
}
