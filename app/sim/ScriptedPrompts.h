#pragma once
// Answers to message boxes and file dialogs, queued by the scenario.

#include "platform/Prompt.h"

#include <deque>
#include <functional>
#include <string>

class CScriptedPrompts : public IPromptHandler {
public:
    explicit CScriptedPrompts(std::function<void(const std::string&)> log) : m_log(std::move(log)) {}

    void QueueAnswer(int nAnswer) { m_answers.push_back(nAnswer); }
    // An empty optional cancels the dialog.
    void QueueFile(std::optional<std::string> path) { m_files.push_back(std::move(path)); }

    int MessageBox(QWidget* pOwner, const std::string& text, const std::string& caption,
                   UINT nType) override;
    std::optional<std::string> OpenFile(QWidget* pOwner, const std::string& filter) override;
    std::optional<std::string> SaveFile(QWidget* pOwner, const std::string& filter,
                                        const std::string& proposedPath,
                                        const std::string& defaultExt) override;

private:
    // The next queued answer to a file dialog, logged as `kind(filter)=answer`.
    std::optional<std::string> NextFile(const std::string& kind, const std::string& filter);

    std::function<void(const std::string&)> m_log;
    std::deque<int> m_answers;
    std::deque<std::optional<std::string>> m_files;
};
