#pragma once
// Every command of the window in one table: its menu, its text, its keys and
// what the key lists say of it. The menus, the shortcuts, the F1 help and the
// README's key list all come from here (a test holds the README to it).

#include <QKeySequence>
#include <QList>
#include <QString>

#include <vector>

// Nudge, Rest and WordMove are submenus of Edit.
enum class CommandMenu { File, Edit, Nudge, Rest, WordMove, Play, Help };

struct KeyCommand {
    const char* name;          // the action's object name
    CommandMenu menu;
    bool separatorBefore;      // a line above it in its menu
    const char* text;          // in the menu (UTF-8)
    QList<QKeySequence> keys;  // none: the menu alone
    const char* help;          // in the F1 help (UTF-8); null: the menu text
    const char* readme;        // in the README's key list
};

// In menu order.
const std::vector<KeyCommand>& KeyCommands();
// The menus' titles, by CommandMenu.
QString MenuTitle(CommandMenu menu);

// The F1 help: every command with keys, a row each, as rich text.
QString KeysHelpHtml();
// The README's key list: a Markdown table, a row for every command with keys.
QString KeysMarkdown();
