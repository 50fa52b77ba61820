#pragma once
// Runs a scenario: one command per line, driving the real application with the
// simulated player and scripted answers.

#include "app/sim/ScriptedPrompts.h"
#include "app/sim/StateDump.h"

#include <memory>
#include <string>
#include <vector>

class CLyricSyncDlg;

class CScenarioRunner {
public:
    explicit CScenarioRunner(std::vector<std::string> lines);
    // 0 when every line was understood, 2 at the first line that was not.
    int Run();

private:
    bool RunNextCommand();
    bool Execute(const std::string& command, const std::string& argument);
    bool ExecuteDialogCommand(CLyricSyncDlg& dlg, const std::string& command,
                              const std::string& argument);
    void Start(const std::string& commandLine);
    void DriveModalLoop(CLyricSyncDlg& dlg);
    void Click(CLyricSyncDlg* pDlg, int nID);
    void PressKey(CLyricSyncDlg& dlg, const std::string& key);
    void Dump();
    void DeliverPlayerEvents();
    void Log(const std::string& entry) { m_log.push_back(entry); }
    CLyricSyncDlg* RunningDialog() const;

    std::vector<std::string> m_lines;
    size_t m_nNext = 0;
    bool m_bFailed = false;
    std::vector<std::string> m_log;
    std::shared_ptr<CScriptedPrompts> m_prompts;
    CStateDump m_lastState;
};
