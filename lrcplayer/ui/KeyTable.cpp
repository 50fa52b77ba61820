/*
 * Keeps every window command in one static table built on first use, and derives three things from
 * it: the menu titles, the F1 help as an HTML table, and the README's Markdown key list. Both key
 * lists skip commands without keys. Both format keys through KeyNames, which uses Qt's portable
 * key text and renames Return to Enter. For the help only, it also puts arrow signs and 空格 in
 * place of the key names. The help shows each command's help text, or its menu text when that is
 * null, while the Markdown list shows its readme text.
 */
#include "lrcplayer/ui/KeyTable.h"

#include <QStringList>

namespace {

using Keys = QList<QKeySequence>;
// Short names for Qt's modifiers, joined to a key with | in the table, as in kCtrl | kShift |
// Qt::Key_S.
constexpr auto kCtrl = Qt::CTRL;
constexpr auto kShift = Qt::SHIFT;
constexpr auto kAlt = Qt::ALT;

// The key names as both lists write them; arrows as arrows in the help.
QString KeyNames(const Keys& keys, bool arrows)
{
    QStringList names;
    for (const QKeySequence& key : keys) {
        // PortableText names keys the same way on every platform, e.g. "Ctrl+Shift+S", so the
        // README list does not depend on where it is generated.
        QString name = key.toString(QKeySequence::PortableText);
        // The stamp command binds both Key_Return and Key_Enter; after this rename both read
        // "Enter", and the duplicate check below keeps only one.
        name.replace(QStringLiteral("Return"), QStringLiteral("Enter"));
        if (arrows) {
            // The replacements work on substrings, so "Shift+Left" becomes "Shift+←" and the
            // modifier keeps its name.
            name.replace(QStringLiteral("Left"), QStringLiteral("←"));
            name.replace(QStringLiteral("Right"), QStringLiteral("→"));
            name.replace(QStringLiteral("Up"), QStringLiteral("↑"));
            name.replace(QStringLiteral("Down"), QStringLiteral("↓"));
            name.replace(QStringLiteral("Space"), QStringLiteral("空格"));
        }
        // This drops names that came out the same after the renames, keeping the first, so no key
        // is listed twice.
        if (!names.contains(name)) names << name;
    }
    // Redo reads "Ctrl+Shift+Z、Ctrl+Y" in the help and "Ctrl+Shift+Z, Ctrl+Y" in the Markdown.
    return names.join(arrows ? QStringLiteral("、") : QStringLiteral(", "));
}

}  // namespace

const std::vector<KeyCommand>& KeyCommands()
{
    using M = CommandMenu;
    // A function-local static, built once on the first call and shared by every caller. A true
    // separatorBefore draws a line above that entry in its menu. The entries with empty keys
    // (globalOffset, bakeOffset, about) are reached only from the menus. Every entry whose readme
    // is null also has no keys, so KeysMarkdown never reads a null readme. An entry whose help is
    // null shows its menu text in the F1 help.
    static const std::vector<KeyCommand> commands = {
        {"open", M::File, false, "打开歌曲和歌词...", {kCtrl | Qt::Key_O}, "打开歌曲和/或LRC歌词",
         "open a song and/or an LRC"},
        {"save", M::File, false, "保存", {kCtrl | Qt::Key_S}, nullptr, "save"},
        {"saveAs", M::File, false, "另存为...", {kCtrl | kShift | Qt::Key_S}, nullptr, "save as"},
        {"quit", M::File, true, "退出", {kCtrl | Qt::Key_Q}, nullptr, "quit"},

        {"undo", M::Edit, false, "撤销", {kCtrl | Qt::Key_Z}, nullptr, "undo any edit"},
        {"redo", M::Edit, false, "重做", {kCtrl | kShift | Qt::Key_Z, kCtrl | Qt::Key_Y}, nullptr, "redo"},
        {"previousLine", M::Edit, true, "上一行", {Qt::Key_Up}, "选择上一行", "select the previous line"},
        {"nextLine", M::Edit, false, "下一行", {Qt::Key_Down}, "选择下一行", "select the next line"},
        {"stamp", M::Edit, false, "设为播放位置并选下一行", {Qt::Key_Return, Qt::Key_Enter},
         "播放时：此行设为播放位置，并选下一行（连按可逐行重打）",
         "while playing: the selected line begins at the playing position, and the next line is selected "
         "(tap again over a stretch)"},
        {"editText", M::Edit, false, "编辑歌词文字", {Qt::Key_F2}, "编辑此行文字（Enter 保留，Esc 放弃）",
         "edit the selected line's text (Enter keeps it, Escape drops it)"},
        {"earlier10", M::Nudge, false, "提前10毫秒", {Qt::Key_Left}, "此行提前10毫秒", "move the selected line −10 ms"},
        {"later10", M::Nudge, false, "推后10毫秒", {Qt::Key_Right}, "此行推后10毫秒", "move the selected line +10 ms"},
        {"earlier100", M::Nudge, false, "提前100毫秒", {kShift | Qt::Key_Left}, "此行提前100毫秒",
         "move the selected line −100 ms"},
        {"later100", M::Nudge, false, "推后100毫秒", {kShift | Qt::Key_Right}, "此行推后100毫秒",
         "move the selected line +100 ms"},
        {"restEarlier10", M::Rest, false, "提前10毫秒", {kCtrl | Qt::Key_Left}, "此行及以后各行提前10毫秒",
         "move the selected line and every later line −10 ms"},
        {"restLater10", M::Rest, false, "推后10毫秒", {kCtrl | Qt::Key_Right}, "此行及以后各行推后10毫秒",
         "move the selected line and every later line +10 ms"},
        {"restEarlier100", M::Rest, false, "提前100毫秒", {kCtrl | kShift | Qt::Key_Left}, "此行及以后各行提前100毫秒",
         "move the selected line and every later line −100 ms"},
        {"restLater100", M::Rest, false, "推后100毫秒", {kCtrl | kShift | Qt::Key_Right}, "此行及以后各行推后100毫秒",
         "move the selected line and every later line +100 ms"},
        {"snap", M::Edit, true, "吸附此行到乐句开始", {Qt::Key_S}, nullptr,
         "snap the selected line to the sung phrase start near it"},
        {"snapAll", M::Edit, false, "全部吸附...", {kShift | Qt::Key_S}, "全部吸附：先列出各行的移动（把握最小的在前，弱的标“弱”），再逐项或全部应用",
         "snap every line: the moves are listed weakest first, with their sizes and how sure each is (把握; weak "
         "ones marked 弱, and their markers in the lane flagged), then applied one by one (应用此项) or all at "
         "once (全部应用)"},
        {"checkFit", M::Edit, false, "对齐检查...", {Qt::Key_F},
         "对齐检查：LRC与这首歌对得如何（得分、速度、偏移、各段判断），列出要移动的行，一步全部应用",
         "check the fit (对齐检查): how the LRC sits on this song (a score 0–100, the speed and offset found, each "
         "stretch of lines with its verdict), the lines it would move (ghost markers in the lane), applied all "
         "at once as one undo step (全部应用)"},
        {"wordStrip", M::Edit, true, "逐字时间条", {Qt::Key_W},
         "打开 / 关闭此行的逐字时间条：← / → 选字，"
         "播放时 Enter 此字从播放位置开始（按住松开处为此字结束），R 从此行前 1 秒重播，Esc 关闭",
         "open / close the word strip of the selected line"},
        // Alt with the arrows: desktops keep Ctrl+Alt and Shift+Alt with them for their own moves.
        {"wordEarlier10", M::WordMove, false, "提前10毫秒", {kAlt | Qt::Key_Left}, "逐字时间条上所选的字提前10毫秒",
         "with the word strip open: move the selected word −10 ms"},
        {"wordLater10", M::WordMove, false, "推后10毫秒", {kAlt | Qt::Key_Right}, "逐字时间条上所选的字推后10毫秒",
         "with the word strip open: move the selected word +10 ms"},
        {"wordEarlier100", M::WordMove, false, "提前100毫秒", {kAlt | Qt::Key_Up}, "逐字时间条上所选的字提前100毫秒",
         "with the word strip open: move the selected word −100 ms"},
        {"wordLater100", M::WordMove, false, "推后100毫秒", {kAlt | Qt::Key_Down}, "逐字时间条上所选的字推后100毫秒",
         "with the word strip open: move the selected word +100 ms"},
        {"placeWords", M::Edit, false, "自动放置此行的字", {kCtrl | Qt::Key_W}, "按听到的音节放置此行的字",
         "place the selected line's words by the syllables heard in the song"},
        {"placeAllWords", M::Edit, false, "自动放置每行的字...", {kCtrl | kShift | Qt::Key_W},
         "放置每行的字（先列出再应用）",
         "place the words of every line without word tags: listed, then applied one by one (应用此项) or all at "
         "once (全部应用)"},
        {"globalOffset", M::Edit, true, "整体偏移...", {}, nullptr, nullptr},
        {"bakeOffset", M::Edit, false, "把[offset:]写入各行时间", {}, nullptr, nullptr},

        {"playPause", M::Play, false, "播放 / 暂停", {Qt::Key_Space}, nullptr, "play / pause"},
        {"replay", M::Play, false, "从此行前2秒重播", {Qt::Key_R}, nullptr, "replay from 2 s before the selected line"},
        {"toStart", M::Play, false, "回到开头", {Qt::Key_Home}, "回到歌曲开头并选第一行",
         "the song's start and the first line"},
        {"slower", M::Play, true, "减慢", {Qt::Key_BracketLeft}, "减慢（1.0、0.75、0.5、0.25 倍，音调不变）",
         "slower: 1.0, 0.75, 0.5, 0.25×, the pitch kept"},
        {"faster", M::Play, false, "加快", {Qt::Key_BracketRight}, "加快（最快 1.0 倍）", "faster, up to 1.0×"},
        {"zoomIn", M::Play, true, "波形放大", {Qt::Key_Plus, Qt::Key_Equal}, "波形放大（也可 Ctrl+滚轮）",
         "zoom the waveform in (also Ctrl+wheel)"},
        {"zoomOut", M::Play, false, "波形缩小", {Qt::Key_Minus}, nullptr, "zoom the waveform out"},

        {"keysHelp", M::Help, false, "快捷键", {Qt::Key_F1}, "这份快捷键列表", "this list of keys"},
        {"about", M::Help, false, "关于", {}, nullptr, nullptr},
    };
    // The reference stays valid for the rest of the program, since it points at the static vector.
    return commands;
}

QString MenuTitle(CommandMenu menu)
{
    switch (menu) {
    // In Qt menu text, "&F" marks F as the Alt mnemonic; the three submenus have none.
    case CommandMenu::File: return QStringLiteral("文件(&F)");
    case CommandMenu::Edit: return QStringLiteral("编辑(&E)");
    case CommandMenu::Nudge: return QStringLiteral("微调此行");
    case CommandMenu::Rest: return QStringLiteral("此行及以后");
    case CommandMenu::WordMove: return QStringLiteral("移动所选的字");
    case CommandMenu::Play: return QStringLiteral("播放(&P)");
    case CommandMenu::Help: return QStringLiteral("帮助(&H)");
    }
    // This is reached only by a value outside the enum's list, which gets an empty title.
    return {};
}

QString KeysHelpHtml()
{
    QString rows;
    for (const KeyCommand& command : KeyCommands()) {
        // A keyless command has no shortcut to show, so it gets no row here, just as in
        // KeysMarkdown.
        if (command.keys.isEmpty()) continue;
        // Both cells are escaped because they go into rich text, where a "<" or "&" in a key name
        // or text would otherwise be read as markup.
        rows += QStringLiteral("<tr><td><b>%1</b></td><td>%2</td></tr>")
                    .arg(KeyNames(command.keys, true).toHtmlEscaped(),
                         QString::fromUtf8(command.help ? command.help : command.text).toHtmlEscaped());
    }
    // The whole string of rows fills %1 in one step. A fixed paragraph about the mouse follows the
    // table: clicking the waveform jumps there, and dragging a numbered marker moves its line.
    return QStringLiteral("<table cellspacing='4'>%1</table>"
                          "<p>单击波形跳到该处，拖动编号标记移动该行。</p>")
        .arg(rows);
}

QString KeysMarkdown()
{
    // The header row plus the separator row that Markdown needs before a table's body.
    QString table = QStringLiteral("| key | action |\n|---|---|\n");
    for (const KeyCommand& command : KeyCommands()) {
        if (command.keys.isEmpty()) continue;
        // The readme text is read as UTF-8 because some entries mix in Chinese terms such as 全部应用.
        table += QStringLiteral("| %1 | %2 |\n").arg(KeyNames(command.keys, false), QString::fromUtf8(command.readme));
    }
    return table;
}
