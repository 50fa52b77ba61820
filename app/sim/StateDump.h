#pragma once
// The dialog's state as one line of JSON, as the scenario's "dump" prints it.

#include <optional>
#include <string>
#include <vector>

class CLyricSyncDlg;

struct CStateDump {
    bool bRunning = false;
    std::optional<int> result;
    std::string strState;  // the state keys, already JSON, without braces
};

// The state keys of a live dialog.
std::string DialogStateJson(const CLyricSyncDlg& dlg);
// The state keys before any dialog exists.
std::string EmptyStateJson();
std::string DumpLine(const CStateDump& dump, const std::vector<std::string>& log);
std::string JsonString(const std::string& bytes);
