/*
 * Drives the real dialog from a script of text commands, with no event loop. The constructor
 * installs process-wide hooks: prompts answered from a CScriptedPrompts queue, traces and display
 * calls logged, the simulated player registered, and modal dialogs handed to DriveModalLoop. Run
 * reads lines one by one. A "start" line calls InitInstance, whose DoModal re-enters the same line
 * reader through DriveModalLoop until the dialog ends. Later lines therefore run inside the
 * dialog's lifetime, and Run resumes after it. Each line is followed by delivery of posted Qt
 * events and pending player events. "dump" prints live or last captured state with the log
 * gathered since the previous dump.
 */
#include "app/sim/ScenarioRunner.h"

#include "app/LyricSyncApp.h"
#include "components/LrcShowIds.h"
#include "components/player/SimPlayerControl.h"
#include "platform/Trace.h"
#include "platform/Widgets.h"
#include "ui/LyricSyncDlg.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace {

// Logs every call the dialog makes to the lyric display component.
class CTracingDisplay : public CHostedControl {
public:
    CTracingDisplay(std::shared_ptr<CHostedControl> inner,
                    std::function<void(const std::string&)> log)
        : m_inner(std::move(inner)), m_log(std::move(log))
    {
    }
    QWidget* GetWidget() override { return m_inner->GetWidget(); }
    // Only three ids are logged, each with its first argument as text. Every call, logged or not,
    // goes on to the wrapped control unchanged.
    CVariant Invoke(DISPID id, InvokeKind kind, const std::vector<CVariant>& args) override
    {
        std::string argument = args.empty() ? std::string() : VariantToString(args.front());
        switch (id) {
        case lrcshow::ShowClock: m_log("display.ShowClock(" + argument + ")"); break;
        case lrcshow::ResetDisplay: m_log("display.ResetDisplay()"); break;
        case lrcshow::LoadLrcFile: m_log("display.LoadLrcFile(" + argument + ")"); break;
        default: break;
        }
        return m_inner->Invoke(id, kind, args);
    }

private:
    std::shared_ptr<CHostedControl> m_inner;
    std::function<void(const std::string&)> m_log;
};

// The bare form's arguments as a shell would give them for a text without
// quotes: split at spaces.
std::vector<std::string> SplitAtSpaces(const std::string& text)
{
    std::vector<std::string> words;
    std::string::size_type start = 0;
    // "<=" lets a last word with no space after it be reached. Runs of spaces give no empty words:
    // "a  b" yields "a" and "b". Only ' ' splits, not tabs.
    while (start <= text.size()) {
        std::string::size_type space = std::min(text.find(' ', start), text.size());
        if (space > start) words.push_back(text.substr(start, space - start));
        start = space + 1;
    }
    return words;
}

bool ParseNumber(const std::string& text, double* value)
{
    if (text.empty()) return false;
    char* end = nullptr;
    *value = std::strtod(text.c_str(), &end);
    // The whole text must be a number: strtod stops at "1.5x" and leaves end on 'x'. Leading white
    // space and forms like "inf" are accepted.
    return end && *end == '\0';
}

bool ParseInt(const std::string& text, int* value)
{
    if (text.empty()) return false;
    char* end = nullptr;
    long parsed = std::strtol(text.c_str(), &end, 10);
    // long may be wider than int, so values outside the 32-bit range are refused rather than cut
    // down.
    if (!end || *end != '\0' || parsed < INT32_MIN || parsed > INT32_MAX) return false;
    *value = int(parsed);
    return true;
}

}  // namespace

CScenarioRunner::CScenarioRunner(std::vector<std::string> lines) : m_lines(std::move(lines))
{
    // The lambda holds this, so the runner must outlive every hook installed below.
    auto log = [this](const std::string& entry) { Log(entry); };
    m_prompts = std::make_shared<CScriptedPrompts>(log);
    AfxSetPromptHandler(m_prompts);
    AfxSetTraceSink(log);
    AfxSetControlDecorator([log](const std::string& clsid, std::shared_ptr<CHostedControl> control) {
        if (clsid != CLSID_LrcShow) return control;
        return std::shared_ptr<CHostedControl>(std::make_shared<CTracingDisplay>(control, log));
    });
    CWnd::SetManualTimers(true);
    CSimPlayerControl::Register();
    // For any dialog other than CLyricSyncDlg the callback does nothing.
    CDialog::SetModalDriver([this](CDialog& dlg) {
        if (auto* lyricDlg = dynamic_cast<CLyricSyncDlg*>(&dlg)) DriveModalLoop(*lyricDlg);
    });
    // Gives a "dump" before any "start" the same keys a real dialog would.
    m_lastState.strState = EmptyStateJson();
}

int CScenarioRunner::Run()
{
    // Stops at the end of the lines or at the first line not understood.
    while (!m_bFailed && RunNextCommand()) {
    }
    return m_bFailed ? 2 : 0;
}

// Runs one line; false when the scenario is over.
bool CScenarioRunner::RunNextCommand()
{
    // m_nNext is shared with DriveModalLoop, so lines used inside the dialog are not read again.
    if (m_nNext >= m_lines.size()) return false;
    size_t nLine = m_nNext++;
    std::string line = m_lines[nLine];
    // Script files read in binary keep the '\r' of CRLF line ends, so it is dropped here.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') return true;

    std::string::size_type space = line.find(' ');
    std::string command = line.substr(0, space);
    // The argument is everything after the first space, spaces included: "start -A:a b -T:c" gives
    // "-A:a b -T:c".
    std::string argument = space == std::string::npos ? std::string() : line.substr(space + 1);
    if (!Execute(command, argument)) {
        std::fprintf(stderr, "lyricsync-sim: line %zu not understood: %s\n", nLine + 1, line.c_str());
        m_bFailed = true;
        return false;
    }
    DeliverPlayerEvents();
    return true;
}

CLyricSyncDlg* CScenarioRunner::RunningDialog() const
{
    CWinApp* app = AfxGetApp();
    auto* dlg = app ? dynamic_cast<CLyricSyncDlg*>(app->m_pMainWnd) : nullptr;
    return dlg && !dlg->IsModalLoopEnded() ? dlg : nullptr;
}

bool CScenarioRunner::Execute(const std::string& command, const std::string& argument)
{
    double number = 0;
    // A number that fails to parse falls through the chain. With a dialog running,
    // ExecuteDialogCommand then rejects "media", and without one it is unknown, so both ways
    // report the line.
    if (command == "media" && ParseNumber(argument, &number)) {
        CSimPlayerControl::SetMediaDuration(number);
    } else if (command == "position" && ParseNumber(argument, &number)) {
        CSimPlayerControl::SetPosition(number);
    } else if (command == "start") {
        Start(argument);
    } else if (command == "answer" && (argument == "yes" || argument == "no" || argument == "ok")) {
        m_prompts->QueueAnswer(argument == "yes" ? IDYES : argument == "no" ? IDNO : IDOK);
    } else if (command == "choose" && !argument.empty()) {
        m_prompts->QueueFile(argument);
    } else if (command == "cancel" && argument.empty()) {
        m_prompts->QueueFile(std::nullopt);
    } else if (command == "dump" && argument.empty()) {
        Dump();
    } else if (command == "click") {
        int id = 0;
        // With no running dialog, Click gets null and only logs the click as ignored.
        if (!ParseInt(argument, &id)) return false;
        Click(RunningDialog(), id);
    } else if (CLyricSyncDlg* dlg = RunningDialog()) {
        return ExecuteDialogCommand(*dlg, command, argument);
    } else {
        // Commands for the running dialog do nothing once it is gone, if well formed.
        static const char* const kDialogCommands[] = {"select", "focus", "key", "tick",
                                                      "open-state", "play-state"};
        // Without a dialog these are accepted if they have any argument; it is not checked as a
        // number.
        for (const char* known : kDialogCommands)
            if (command == known) return !argument.empty();
        return command == "end-of-media" && argument.empty();
    }
    return true;
}

bool CScenarioRunner::ExecuteDialogCommand(CLyricSyncDlg& dlg, const std::string& command,
                                           const std::string& argument)
{
    if (command == "key") {
        // Only these two keys exist; any other name makes the line not understood.
        if (argument != "enter" && argument != "escape") return false;
        PressKey(dlg, argument);
        return true;
    }
    auto player = CSimPlayerControl::Current();
    if (command == "end-of-media") {
        if (!argument.empty()) return false;
        if (player) player->ReachEndOfMedia();
        return true;
    }
    int value = 0;
    // Every remaining dialog command needs a whole-number argument.
    if (!ParseInt(argument, &value)) return false;
    if (command == "select") {
        if (auto* list = dynamic_cast<AfxListBox*>(dlg.GetDlgItemWidget(IDC_LYRIC_LIST)))
            list->SelectAsUser(value);
    } else if (command == "focus") {
        if (QWidget* w = dlg.GetDlgItemWidget(value)) w->setFocus(Qt::OtherFocusReason);
    } else if (command == "tick") {
        // "tick" lines fire the dialog's timers directly through FireTimer.
        dlg.FireTimer(UINT(value));
    } else if (command == "open-state") {
        if (player) player->RaiseOpenState(value);
    } else if (command == "play-state") {
        if (player) player->RaisePlayState(value);
    } else {
        return false;
    }
    return true;
}

void CScenarioRunner::Start(const std::string& commandLine)
{
    CWinApp* app = AfxGetApp();
    // The app sees the command line as one text and, split at spaces, as its argument list, as a
    // shell would give it unquoted.
    app->m_lpCmdLine = commandLine;
    app->m_arguments = SplitAtSpaces(commandLine);
    app->m_pszAppName = "lyricsync";
    // Cleared first so a dump after this start never shows an earlier dialog's result.
    m_lastState = CStateDump{false, std::nullopt, EmptyStateJson()};
    // The dialog is a local of InitInstance, so while this call runs, DriveModalLoop consumes the
    // following lines.
    app->InitInstance();
    // InitInstance returns when the dialog has ended or could not be created.
    if (!m_lastState.result) m_lastState.result = -1;
    m_lastState.bRunning = false;
}

// Instead of the event loop: the rest of the scenario runs inside the dialog.
void CScenarioRunner::DriveModalLoop(CLyricSyncDlg& dlg)
{
    // Delivers events queued while the dialog was set up before its first command runs.
    DeliverPlayerEvents();
    // Ends when the dialog ends, say after a click on a closing button, when a line fails, or when
    // the lines run out.
    while (!dlg.IsModalLoopEnded() && !m_bFailed && RunNextCommand()) {
    }
    // What the dialog held when it ended, for dumps that come after it.
    std::optional<int> result;
    if (dlg.IsModalLoopEnded()) result = dlg.GetResult();
    // Captured here because the dialog object is gone once InitInstance returns.
    m_lastState = CStateDump{false, result, DialogStateJson(dlg)};
}

void CScenarioRunner::Click(CLyricSyncDlg* pDlg, int nID)
{
    QWidget* w = pDlg ? pDlg->GetDlgItemWidget(nID) : nullptr;
    // Missing, disabled or hidden controls are logged, not clicked, as a user could not click
    // them.
    if (!w || !w->isEnabled() || !w->isVisible()) {
        Log("ignored click " + std::to_string(nID));
        return;
    }
    // Widgets that are not buttons are found but nothing happens to them.
    if (auto* button = qobject_cast<QAbstractButton*>(w)) button->click();
}

void CScenarioRunner::PressKey(CLyricSyncDlg& dlg, const std::string& key)
{
    QWidget* window = dlg.GetSafeHwnd();
    // Without a focused child, the key goes to the window itself.
    QWidget* target = window->focusWidget() ? window->focusWidget() : window;
    int qtKey = key == "enter" ? Qt::Key_Return : Qt::Key_Escape;
    QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier);
    // sendEvent is synchronous, so the dialog's handling has finished before the release is sent.
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, qtKey, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

void CScenarioRunner::Dump()
{
    CStateDump state = m_lastState;
    // A live dialog is read now; otherwise the state captured when the last dialog ended is shown.
    if (CLyricSyncDlg* dlg = RunningDialog()) state = CStateDump{true, std::nullopt, DialogStateJson(*dlg)};
    std::cout << DumpLine(state, m_log) << std::endl;
    // Each dump lists only the log entries made since the previous one.
    m_log.clear();
}

void CScenarioRunner::DeliverPlayerEvents()
{
    // Qt's posted events go first, then whatever the simulated player has pending.
    QApplication::sendPostedEvents();
    if (auto player = CSimPlayerControl::Current()) player->DeliverPendingEvents();
}
