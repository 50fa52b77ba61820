// The window's menus and shortcuts, built from the key table: each command's
// action, in its menu, with its keys working wherever the focus is.

#include "lrcplayer/ui/KeyTable.h"
#include "lrcplayer/ui/PlayerWindow.h"
#include "lrcplayer/ui/WaveformLane.h"
#include "lrcplayer/ui/WordEditor.h"
#include "lrcplayer/ui/WordStrip.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QUndoStack>

// What each command of the key table does.
PlayerWindow::CommandHandlers PlayerWindow::commandHandlers()
{
    // The playback and nudge commands need nothing from the window, so their lambdas call the
    // session directly through this reference.
    PlayerSession& s = m_session;
    // Keys are the command names of KeyCommands(); makeAction looks each one up, so a command
    // added to the key table needs an entry here, apart from undo and redo, which never consult
    // this table.
    return {
        {"open", [this] { OnOpen(); }},
        {"save", [this] { OnSave(); }},
        {"saveAs", [this] { OnSaveAs(); }},
        {"quit", [this] { close(); }},
        {"previousLine", [this] { OnSelectStep(-1); }},
        {"nextLine", [this] { OnSelectStep(1); }},
        {"stamp", [this] { OnStamp(); }},
        {"editText", [this] { OnEditText(); }},
        {"earlier10", [&s] { s.nudge(-10); }},
        {"later10", [&s] { s.nudge(10); }},
        {"earlier100", [&s] { s.nudge(-100); }},
        {"later100", [&s] { s.nudge(100); }},
        {"restEarlier10", [&s] { s.shiftRest(-10); }},
        {"restLater10", [&s] { s.shiftRest(10); }},
        {"restEarlier100", [&s] { s.shiftRest(-100); }},
        {"restLater100", [&s] { s.shiftRest(100); }},
        {"snap", [this] { OnSnapSelected(); }},
        {"snapAll", [this] { OnSnapAll(); }},
        {"checkFit", [this] { OnCheckFit(); }},
        {"wordStrip", [this] { m_words->toggle(); }},
        {"wordEarlier10", [this] { m_wordStrip->moveSelected(-WordStrip::kSmallStepMs); }},
        {"wordLater10", [this] { m_wordStrip->moveSelected(WordStrip::kSmallStepMs); }},
        {"wordEarlier100", [this] { m_wordStrip->moveSelected(-WordStrip::kBigStepMs); }},
        {"wordLater100", [this] { m_wordStrip->moveSelected(WordStrip::kBigStepMs); }},
        {"placeWords", [this] { OnPlaceWords(); }},
        {"placeAllWords", [this] { OnPlaceAllWords(); }},
        {"globalOffset", [this] { OnGlobalOffset(); }},
        {"bakeOffset", [this] { OnBakeOffset(); }},
        {"playPause", [&s] { s.togglePlay(); }},
        {"replay", [&s] { s.replay(); }},
        {"toStart", [&s] { s.toStart(); }},
        {"slower", [&s] { s.slower(); }},
        {"faster", [&s] { s.faster(); }},
        {"zoomIn", [this] { m_lane->zoomIn(); }},
        {"zoomOut", [this] { m_lane->zoomOut(); }},
        {"keysHelp", [this] { OnKeysHelp(); }},
        {"about", [this] { OnAbout(); }},
    };
}

// The action of a command: undo and redo are the undo stack's own, which name
// the edit they take back.
QAction* PlayerWindow::makeAction(const KeyCommand& command, const CommandHandlers& handlers)
{
    // Undo and redo come from the document's QUndoStack, which keeps their text naming the edit on
    // top of the stack and enables them only when there is something to take back or redo.
    QUndoStack* undo = m_session.document().undoStack();
    const QString text = QString::fromUtf8(command.text);
    const std::string name = command.name;
    QAction* action = nullptr;
    if (name == "undo") {
        action = undo->createUndoAction(this, text);
    } else if (name == "redo") {
        action = undo->createRedoAction(this, text);
    } else {
        action = new QAction(text, this);
        const auto handler = handlers.find(name);
        // A name with no handler stops debug builds here; in release builds the action is still
        // made and put in its menu, but triggering it does nothing.
        Q_ASSERT(handler != handlers.end());
        if (handler != handlers.end()) connect(action, &QAction::triggered, this, handler->second);
    }
    // The object name is the command name, which lets buildMenus find the bake and word-move
    // actions again with findChild.
    action->setObjectName(QString::fromLatin1(command.name));
    action->setShortcuts(command.keys);
    action->setShortcutContext(Qt::WindowShortcut);
    addAction(action);  // the keys work wherever the focus is in the window
    return action;
}

void PlayerWindow::buildMenus()
{
    // Menus are made on first use, so the menu bar's order follows where each menu first appears
    // in the key table, and each menu lists its commands in table order.
    const auto handlers = commandHandlers();
    std::map<CommandMenu, QMenu*> menus;
    const auto menuFor = [&](CommandMenu which) {
        // operator[] inserts a null slot for a new menu; the reference lets the lines below fill
        // it in place.
        QMenu*& menu = menus[which];
        if (menu) return menu;
        // Nudge, Rest and WordMove become submenus of Edit, so an Edit command must come before
        // any of them in KeyCommands(), or menus[Edit] is still null here.
        const bool inEdit =
            which == CommandMenu::Nudge || which == CommandMenu::Rest || which == CommandMenu::WordMove;
        menu = inEdit ? menus[CommandMenu::Edit]->addMenu(MenuTitle(which)) : menuBar()->addMenu(MenuTitle(which));
        return menu;
    };
    for (const KeyCommand& command : KeyCommands()) {
        QMenu* menu = menuFor(command.menu);
        if (command.separatorBefore) menu->addSeparator();
        menu->addAction(makeAction(command, handlers));
    }
    // findChild gives null if the key table has no command of that name.
    m_bakeAction = findChild<QAction*>(QStringLiteral("bakeOffset"));
    // A second pass, once every action exists: the word-move actions are gathered so
    // updateWordActions can switch them together.
    for (const KeyCommand& command : KeyCommands()) {
        if (command.menu == CommandMenu::WordMove)
            m_wordMoveActions.push_back(findChild<QAction*>(QString::fromLatin1(command.name)));
    }
}

// The word moves work on the word strip: only while it is open.
void PlayerWindow::updateWordActions()
{
    // Runs when the editor emits opened or closed, so these keys act only while the strip is
    // shown.
    for (QAction* action : m_wordMoveActions) action->setEnabled(m_words->isOpen());
}
