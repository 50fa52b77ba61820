// The one key table: the window's menus and shortcuts are its commands, the
// undo actions name the edit they take back, and the README lists the keys
// the table holds.

#include "files/FileRead.h"
#include "lrcplayer/ui/KeyTable.h"
#include "tests/lrcplayer/window/WindowFixture.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>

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

// The README's table of the strip's keys and the man page name the keys the
// word moves have, and not the Shift+Alt arrows desktops take.
TEST(KeyTable, TheStripsKeysInTheReadmeAndTheManPageAreTheTables)
{
    const std::string readme = ReadWholeFile(SOURCE_DIR "/README.md").value_or("");
    const std::string man = ReadWholeFile(SOURCE_DIR "/res/man/lrcplayer.1.in").value_or("");
    const std::size_t strip = readme.find("these keys are the strip's:");
    ASSERT_NE(strip, std::string::npos);
    const std::string stripTable = readme.substr(strip, readme.find("\n\n", readme.find("| key |", strip)) - strip);
    for (const KeyCommand& command : KeyCommands()) {
        if (command.menu != CommandMenu::WordMove) continue;
        for (const QKeySequence& key : command.keys) {
            const std::string name = key.toString(QKeySequence::PortableText).toStdString();
            SCOPED_TRACE(name);
            EXPECT_NE(stripTable.find(name), std::string::npos) << "the README's strip table";
            EXPECT_NE(man.find(name), std::string::npos) << "the man page";
        }
    }
    for (const char* taken : {"Shift+Alt", "Alt+Shift"}) {
        EXPECT_EQ(stripTable.find(taken), std::string::npos) << taken;
        EXPECT_EQ(man.find(taken), std::string::npos) << taken;
    }
}

// F1: a row for every command with keys, in the table's order, its keys as
// the help writes them and its help text (the menu's when it has none).
TEST(KeyTable, TheHelpHasARowForEveryCommandWithKeys)
{
    const QString html = KeysHelpHtml();
    QStringList keys, texts;
    const QRegularExpression row(QStringLiteral("<tr><td><b>(.*?)</b></td><td>(.*?)</td></tr>"));
    for (auto match = row.globalMatch(html); match.hasNext();) {
        const QRegularExpressionMatch m = match.next();
        keys << m.captured(1);
        texts << m.captured(2);
    }
    int withKeys = 0;
    for (const KeyCommand& command : KeyCommands()) withKeys += command.keys.isEmpty() ? 0 : 1;
    EXPECT_EQ(keys.size(), withKeys);
    const struct {
        const char* keys;
        const char* text;
    } rows[] = {
        {"Ctrl+O", "打开歌曲和/或LRC歌词"},
        {"Ctrl+S", "保存"},
        {"Ctrl+Shift+Z、Ctrl+Y", "重做"},
        {"↑", "选择上一行"},
        {"Enter", "播放时：此行设为播放位置，并选下一行（连按可逐行重打）"},
        {"Ctrl+Shift+←", "此行及以后各行提前100毫秒"},
        {"Alt+←", "逐字时间条上所选的字提前10毫秒"},
        {"Alt+↓", "逐字时间条上所选的字推后100毫秒"},
        {"空格", "播放 / 暂停"},
        {"+、=", "波形放大（也可 Ctrl+滚轮）"},
        {"F1", "这份快捷键列表"},
    };
    int previous = -1;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.keys);
        const int at = int(keys.indexOf(QString::fromUtf8(r.keys).toHtmlEscaped()));
        ASSERT_GE(at, 0) << keys.join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(texts[at], QString::fromUtf8(r.text).toHtmlEscaped());
        EXPECT_GT(at, previous) << "in the table's order";
        previous = at;
    }
}

class KeyTableWindow : public WindowTest {};

// The word moves are menu items of their own, enabled while the strip is
// open; chosen from the menu they move the selected word.
TEST_F(KeyTableWindow, TheWordMovesAreInTheMenuWhileTheStripIsOpen)
{
    PlayerWindow& window = Open("[00:01.00]<00:01.00>one <00:01.40>two\n[00:03.00]x\n", false);
    const QStringList names = {"wordEarlier10", "wordLater10", "wordEarlier100", "wordLater100"};
    const auto enabled = [&] {
        int count = 0;
        for (const QString& name : names) {
            auto* action = window.findChild<QAction*>(name);
            if (action && action->isEnabled()) ++count;
        }
        return count;
    };
    EXPECT_EQ(enabled(), 0);
    Press(QKeySequence(Qt::Key_W));
    EXPECT_EQ(enabled(), 4);
    QStringList inMenu;
    for (QMenu* menu : window.findChildren<QMenu*>()) {
        if (menu->title() != QStringLiteral("移动所选的字")) continue;
        for (QAction* action : menu->actions()) inMenu << action->objectName();
    }
    EXPECT_EQ(inMenu, names);
    Press(QKeySequence(Qt::Key_Right));
    window.findChild<QAction*>(QStringLiteral("wordLater100"))->trigger();
    window.findChild<QAction*>(QStringLiteral("wordEarlier10"))->trigger();
    EXPECT_EQ(*Session().document().words(0)[1].startMs, 1490);
    Press(QKeySequence(Qt::Key_Escape));
    EXPECT_EQ(enabled(), 0);
}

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
