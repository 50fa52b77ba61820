/*
 * Answers message boxes and file dialogs from queues the scenario fills, logging each prompt on
 * one line. A box takes the next queued button answer, defaulting to No for yes/no boxes and OK
 * otherwise. Open and save dialogs take the next queued path or cancellation, defaulting to
 * cancel.
 */
#include "app/sim/ScriptedPrompts.h"

namespace {

std::string IconName(UINT nType)
{
    // The first flag found wins, so a type holding both the error and question bits reads as
    // "error".
    if (nType & MB_ICONERROR) return "error";
    if (nType & MB_ICONQUESTION) return "question";
    if (nType & MB_ICONINFORMATION) return "information";
    return "none";
}

std::string AnswerName(int nAnswer)
{
    // Any value other than IDYES and IDNO is named "ok".
    return nAnswer == IDYES ? "yes" : nAnswer == IDNO ? "no" : "ok";
}

}  // namespace

int CScriptedPrompts::MessageBox(QWidget*, const std::string& text, const std::string& caption,
                                 UINT nType)
{
    // The low four bits hold the button set; any set other than MB_YESNO is treated as a single OK
    // button.
    bool bYesNo = (nType & 0xF) == MB_YESNO;
    int nAnswer = bYesNo ? IDNO : IDOK;
    if (!m_answers.empty()) {
        nAnswer = m_answers.front();
        m_answers.pop_front();
    }
    // A box answers only with the buttons it has.
    if (bYesNo && nAnswer == IDOK) nAnswer = IDNO;
    if (!bYesNo) nAnswer = IDOK;
    m_log("msgbox(" + text + "|" + caption + "|" + IconName(nType) + "|" + (bYesNo ? "yesno" : "ok") +
          ")=" + AnswerName(nAnswer));
    return nAnswer;
}

std::optional<std::string> CScriptedPrompts::OpenFile(QWidget*, const std::string& filter)
{
    return NextFile("filedialog", filter);
}

// Open and save dialogs take their answers from the one queue, in order.
std::optional<std::string> CScriptedPrompts::SaveFile(QWidget*, const std::string& filter,
                                                      const std::string&, const std::string&)
{
    return NextFile("savedialog", filter);
}

std::optional<std::string> CScriptedPrompts::NextFile(const std::string& kind,
                                                      const std::string& filter)
{
    std::optional<std::string> path;
    if (!m_files.empty()) {
        path = m_files.front();
        m_files.pop_front();
    }
    // A queued empty optional and an empty queue both log and return "cancel".
    m_log(kind + "(" + filter + ")=" + (path ? *path : std::string("cancel")));
    return path;
}
