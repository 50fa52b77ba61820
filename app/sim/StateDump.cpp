/*
 * Writes the one-line JSON dumps of the simulator. DialogStateJson reads the dialog's counters,
 * path, marks, list box, edit texts, enabled flags, focus and notice colour as comma-joined
 * "key":value fields without braces. EmptyStateJson gives the same keys in the same order for when
 * no dialog is around. DumpLine splices either one between the dialog status, result and log
 * entries inside one object.
 */
#include "app/sim/StateDump.h"

#include "ui/LyricSyncDlg.h"

#include <QWidget>

#include <cstdio>

std::string JsonString(const std::string& bytes)
{
    std::string out = "\"";
    for (unsigned char c : bytes) {
        if (c == '"') out += "\\\"";
        else if (c == '\\') out += "\\\\";
        else if (c < 0x20 || c >= 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += char(c);
        }
    }
    return out + "\"";
}

namespace {

std::string Field(const std::string& key, const std::string& value)
{
    // The value is inserted as it stands, so callers pass text that is already JSON.
    return JsonString(key) + ":" + value;
}

std::string Join(const std::vector<std::string>& parts)
{
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) out += ',';
        out += parts[i];
    }
    return out;
}

std::string MarksJson(const CLyricSyncDlg& dlg)
{
    // "null" when the dialog has no mark array, as opposed to "[]" for an empty one.
    if (!dlg.m_pMarks) return "null";
    std::vector<std::string> marks;
    for (const TimeMark& m : *dlg.m_pMarks)
        marks.push_back("[" + std::to_string(m.minutes) + "," + std::to_string(m.seconds) + "," +
                        std::to_string(m.millis) + "," + std::to_string(m.stamped) + "]");
    return "[" + Join(marks) + "]";
}

std::string ListJson(const CLyricSyncDlg& dlg)
{
    std::vector<std::string> items;
    // Items in list order, followed by the selection index and horizontal extent as the list box
    // reports them.
    for (int i = 0; i < dlg.m_lyricList.GetCount(); ++i)
        items.push_back(JsonString(dlg.m_lyricList.GetText(i)));
    return "{" +
           Join({Field("items", "[" + Join(items) + "]"),
                 Field("sel", std::to_string(dlg.m_lyricList.GetCurSel())),
                 Field("hextent", std::to_string(dlg.m_lyricList.GetHorizontalExtent()))}) +
           "}";
}

std::string EditsJson(const CLyricSyncDlg& dlg)
{
    const CEdit* edits[] = {&dlg.m_editAudioPath, &dlg.m_editTextPath, &dlg.m_editLineNo,
                            &dlg.m_editStartSec, &dlg.m_editLineTotal};
    std::vector<std::string> fields;
    for (const CEdit* edit : edits)
        fields.push_back(Field(std::to_string(edit->GetDlgCtrlID()), JsonString(edit->GetWindowText())));
    return "{" + Join(fields) + "}";
}

std::string EnabledJson(const CLyricSyncDlg& dlg)
{
    std::vector<std::string> fields;
    for (const CControlTemplate& ct : dlg.GetTemplate().controls) {
        QWidget* w = dlg.GetDlgItemWidget(ct.id);
        // A template control without a widget reads as disabled.
        fields.push_back(Field(std::to_string(ct.id), w && w->isEnabled() ? "true" : "false"));
    }
    return "{" + Join(fields) + "}";
}

std::string FocusJson(const CLyricSyncDlg& dlg)
{
    QWidget* window = dlg.GetSafeHwnd();
    // Walks up from the focused widget to the first one with an id, so focus inside a compound
    // control reports that control. The walk stops before the window, and "null" means no focus or
    // no id found.
    for (QWidget* w = window ? window->focusWidget() : nullptr; w && w != window; w = w->parentWidget()) {
        int id = AfxGetControlId(w);
        if (id != 0) return std::to_string(id);
    }
    return "null";
}

}  // namespace

std::string DialogStateJson(const CLyricSyncDlg& dlg)
{
    return Join({Field("line_count", std::to_string(dlg.m_nLineCount)),
                 Field("cur_line", std::to_string(dlg.m_nCurLine)),
                 Field("recording", std::to_string(dlg.m_bRecording)),
                 Field("audio_path", JsonString(dlg.m_strAudioPath)),
                 Field("marks", MarksJson(dlg)),
                 Field("list", ListJson(dlg)),
                 Field("edits", EditsJson(dlg)),
                 Field("enabled", EnabledJson(dlg)),
                 Field("focus", FocusJson(dlg)),
                 Field("notice", std::to_string(dlg.m_notice.m_crText))});
}

std::string EmptyStateJson()
{
    // Kept in step with DialogStateJson, so dumps keep one shape whether or not a dialog ran.
    return Join({Field("line_count", "0"), Field("cur_line", "0"), Field("recording", "0"),
                 Field("audio_path", "\"\""), Field("marks", "null"),
                 Field("list", "{\"items\":[],\"sel\":-1,\"hextent\":0}"), Field("edits", "{}"),
                 Field("enabled", "{}"), Field("focus", "null"), Field("notice", "0")});
}

std::string DumpLine(const CStateDump& dump, const std::vector<std::string>& log)
{
    std::vector<std::string> entries;
    for (const std::string& entry : log) entries.push_back(JsonString(entry));
    // strState is already a run of fields, so it goes in bare, without braces, between result and
    // log.
    return "{" +
           Join({Field("dialog", dump.bRunning ? "\"running\"" : "\"ended\""),
                 Field("result", dump.result ? std::to_string(*dump.result) : "null"),
                 dump.strState, Field("log", "[" + Join(entries) + "]")}) +
           "}";
}
