/*
 * Holds the replaceable prompt handler and its default, which shows Qt message boxes and file
 * dialogs, and turns bar-separated filter strings into Qt name filters. A function-local
 * shared_ptr holds the current handler; AfxSetPromptHandler swaps it and AfxGetPromptHandler hands
 * out a reference. CFileDialog::DoModal goes through whichever handler is current, for open or
 * save. The default handler remembers the folder of the last chosen file and starts the next open
 * dialog there when no folder is given.
 */
#include "platform/Prompt.h"

#include "platform/CodePage.h"
#include "platform/Wnd.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

#include <sstream>
#include <vector>

namespace {

// Splits at each '|' and keeps empty fields between bars; trailing empties are dropped, so
// "A|*.a||" gives "A" and "*.a".
std::vector<std::string> SplitBars(const std::string& filter)
{
    std::vector<std::string> parts;
    std::string part;
    for (char c : filter) {
        if (c == '|') {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty()) parts.push_back(part);
    while (!parts.empty() && parts.back().empty()) parts.pop_back();
    return parts;
}

// "*.TXT" matches "*.txt" too: each letter becomes a class of both cases.
std::string CaseFreePattern(const std::string& pattern)
{
    std::string out;
    for (char c : pattern) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            // Setting or clearing bit 0x20 switches an ASCII letter's case, so "*.TXT" becomes
            // "*.[tT][xX][tT]".
            char lower = char(c | 0x20);
            char upper = char(c & ~0x20);
            out += '[';
            out += lower;
            out += upper;
            out += ']';
        } else if (c == ';') {
            // Qt separates the patterns of a name filter with spaces, so each ';' becomes ' '.
            out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

class CScreenPromptHandler : public IPromptHandler {
public:
    int MessageBox(QWidget* pOwner, const std::string& text, const std::string& caption,
                   UINT nType) override
    {
        QMessageBox box(pOwner);
        box.setText(BytesToQString(text));
        box.setWindowTitle(BytesToQString(caption));
        if (nType & MB_ICONERROR) box.setIcon(QMessageBox::Critical);
        else if (nType & MB_ICONQUESTION) box.setIcon(QMessageBox::Question);
        else if (nType & MB_ICONINFORMATION) box.setIcon(QMessageBox::Information);
        // The buttons speak Chinese like the rest of the window, whatever the locale.
        if ((nType & 0xF) == MB_YESNO) {
            auto* yes = box.addButton(QStringLiteral("是"), QMessageBox::YesRole);
            box.addButton(QStringLiteral("否"), QMessageBox::NoRole);
            box.setDefaultButton(yes);
            box.exec();
            // A box closed without a click on Yes answers IDNO.
            return box.clickedButton() == yes ? IDYES : IDNO;
        }
        box.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
        box.exec();
        // Any other button type gets one OK button and answers IDOK.
        return IDOK;
    }

    std::optional<std::string> OpenFile(QWidget* pOwner, const std::string& filter) override
    {
        return OpenFileFrom(pOwner, filter, {});
    }

    std::optional<std::string> OpenFileFrom(QWidget* pOwner, const std::string& filter,
                                            const std::string& folder) override
    {
        QFileDialog dialog(pOwner);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setOption(QFileDialog::ReadOnly);
        SetDialogFilters(dialog, filter);
        // A folder given by the caller wins; otherwise the folder of the last chosen file is used,
        // if there is one.
        if (!folder.empty()) dialog.setDirectory(BytesToQString(folder));
        else if (!m_lastFolder.isEmpty()) dialog.setDirectory(m_lastFolder);
        return Chosen(dialog);
    }

    std::optional<std::string> SaveFile(QWidget* pOwner, const std::string& filter,
                                        const std::string& proposedPath,
                                        const std::string& defaultExt) override
    {
        QFileDialog dialog(pOwner);
        dialog.setAcceptMode(QFileDialog::AcceptSave);  // asks before replacing a file
        SetDialogFilters(dialog, filter);
        dialog.setDefaultSuffix(QString::fromUtf8(defaultExt.c_str()));
        // The proposed path is decoded as a file name and made absolute against the current
        // directory before it is preselected.
        QString proposed = QFile::decodeName(QByteArray::fromStdString(proposedPath));
        dialog.selectFile(QFileInfo(proposed).absoluteFilePath());
        return Chosen(dialog);
    }

private:
    // The file the user chose; its folder is where the next dialog starts.
    std::optional<std::string> Chosen(QFileDialog& dialog)
    {
        // Only the first selected file counts; a cancel leaves m_lastFolder unchanged.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
        const QString chosen = dialog.selectedFiles().front();
        m_lastFolder = QFileInfo(chosen).absolutePath();
        return FileNameToBytes(chosen);
    }

    QString m_lastFolder;
};

std::shared_ptr<IPromptHandler>& Handler()
{
    // The screen handler is built on first use.
    static std::shared_ptr<IPromptHandler> handler = std::make_shared<CScreenPromptHandler>();
    return handler;
}

}  // namespace

std::string FilterToQtNameFilters(const std::string& filter)
{
    std::vector<std::string> parts = SplitBars(filter);
    std::string out;
    // The fields go in name and pattern pairs, and a last name without patterns is dropped:
    // "Text|*.txt|Any|*.*" gives "Text (*.[tT][xX][tT]);;Any (*.*)".
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        if (!out.empty()) out += ";;";
        out += parts[i] + " (" + CaseFreePattern(parts[i + 1]) + ")";
    }
    return out;
}

void SetDialogFilters(QFileDialog& dialog, const std::string& filter)
{
    // The string is split back at ";;" into one entry per filter.
    dialog.setNameFilters(QString::fromUtf8(FilterToQtNameFilters(filter).c_str()).split(QStringLiteral(";;")));
    // The name as written ends in patterns of its own: the matching ones stay hidden.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
}

std::optional<std::string> IPromptHandler::SaveFile(QWidget*, const std::string&,
                                                    const std::string&, const std::string&)
{
    // The empty answer is what DoModal turns into IDCANCEL.
    return std::nullopt;
}

IPromptHandler& AfxGetPromptHandler() { return *Handler(); }

void AfxSetPromptHandler(std::shared_ptr<IPromptHandler> handler)
{
    // A null handler falls back to a fresh screen handler, so AfxGetPromptHandler always has an
    // object to return.
    Handler() = handler ? std::move(handler) : std::make_shared<CScreenPromptHandler>();
}

CFileDialog::CFileDialog(BOOL bOpenFileDialog, const char* lpszDefExt, const char* lpszFileName,
                         DWORD, const char* lpszFilter, CWnd* pParentWnd)
    : m_bOpenFileDialog(bOpenFileDialog),
      m_strDefExt(lpszDefExt ? lpszDefExt : ""),
      m_strFileName(lpszFileName ? lpszFileName : ""),
      m_strFilter(lpszFilter ? lpszFilter : ""),
      m_pParentWnd(pParentWnd)
{
}

INT_PTR CFileDialog::DoModal()
{
    // Without a parent window the dialog gets no owner.
    QWidget* owner = m_pParentWnd ? m_pParentWnd->GetSafeHwnd() : nullptr;
    IPromptHandler& prompts = AfxGetPromptHandler();
    // Only the open dialog uses m_ofn.lpstrInitialDir; the save dialog starts from the proposed
    // name instead.
    const std::string folder = m_ofn.lpstrInitialDir ? m_ofn.lpstrInitialDir : "";
    auto path = m_bOpenFileDialog ? prompts.OpenFileFrom(owner, m_strFilter, folder)
                                  : prompts.SaveFile(owner, m_strFilter, m_strFileName, m_strDefExt);
    // A cancelled prompt leaves m_strPathName as it was.
    if (!path) return IDCANCEL;
    m_strPathName = *path;
    return IDOK;
}
