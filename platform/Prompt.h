#pragma once
// The one seam through which the layer asks the user something: message boxes
// and the file-open and file-save dialogs. Tests and the scenario runner put their own answers here.

#include "platform/Afx.h"

#include <memory>
#include <optional>
#include <string>

class QWidget;

class IPromptHandler {
public:
    virtual ~IPromptHandler() = default;
    // Returns IDOK, IDYES or IDNO.
    virtual int MessageBox(QWidget* pOwner, const std::string& text, const std::string& caption,
                           UINT nType) = 0;
    // `filter` is "Name|patterns|Name|patterns||"; the result is the chosen
    // file's full path, or nothing when the user cancels.
    virtual std::optional<std::string> OpenFile(QWidget* pOwner, const std::string& filter) = 0;
    // The same, the dialog starting in `folder` (empty: where the user last
    // chose a file). A handler that shows no dialog need not care.
    virtual std::optional<std::string> OpenFileFrom(QWidget* pOwner, const std::string& filter,
                                                    const std::string& folder)
    {
        (void)folder;
        return OpenFile(pOwner, filter);
    }
    // The same for a file to write: `proposedPath` is offered at first, and a
    // name typed without an extension gets `defaultExt`. The screen's dialog asks
    // before it lets the user pick an existing file. A handler that never saves
    // answers as if the user cancelled.
    virtual std::optional<std::string> SaveFile(QWidget* pOwner, const std::string& filter,
                                                const std::string& proposedPath,
                                                const std::string& defaultExt);
};

IPromptHandler& AfxGetPromptHandler();
// Replaces the handler; null restores the one that asks the user on screen.
void AfxSetPromptHandler(std::shared_ptr<IPromptHandler> handler);

inline constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
inline constexpr DWORD OFN_HIDEREADONLY = 0x00000004;

// What of OPENFILENAME the layer uses: the folder the open dialog starts in.
struct OPENFILENAME {
    const char* lpstrInitialDir = nullptr;
};

// The file-open dialog, or the file-save dialog when bOpenFileDialog is FALSE
// (lpszFileName is then the name proposed; the save dialog always asks before
// it replaces a file).
class CFileDialog {
public:
    CFileDialog(BOOL bOpenFileDialog, const char* lpszDefExt = nullptr,
                const char* lpszFileName = nullptr, DWORD dwFlags = OFN_HIDEREADONLY,
                const char* lpszFilter = nullptr, class CWnd* pParentWnd = nullptr);
    INT_PTR DoModal();
    std::string GetPathName() const { return m_strPathName; }

    OPENFILENAME m_ofn;

private:
    BOOL m_bOpenFileDialog;
    std::string m_strDefExt;
    std::string m_strFileName;
    std::string m_strFilter;
    class CWnd* m_pParentWnd;
    std::string m_strPathName;
};

// The Qt name filters for a filter string; patterns match letters of either case.
std::string FilterToQtNameFilters(const std::string& filter);
// Gives a file dialog the filters of a filter string, each shown by its name
// as written ("多媒体音频文件 (*.MP3;*.WMA)"), not by the patterns that match.
void SetDialogFilters(class QFileDialog& dialog, const std::string& filter);
