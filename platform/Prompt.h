#pragma once
// The one seam through which the layer asks the user something: message boxes
// and the file-open dialog. Tests and the scenario runner put their own answers here.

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
};

IPromptHandler& AfxGetPromptHandler();
// Replaces the handler; null restores the one that asks the user on screen.
void AfxSetPromptHandler(std::shared_ptr<IPromptHandler> handler);

inline constexpr DWORD OFN_HIDEREADONLY = 0x00000004;

// The file-open dialog.
class CFileDialog {
public:
    CFileDialog(BOOL bOpenFileDialog, const char* lpszDefExt = nullptr,
                const char* lpszFileName = nullptr, DWORD dwFlags = OFN_HIDEREADONLY,
                const char* lpszFilter = nullptr, class CWnd* pParentWnd = nullptr);
    INT_PTR DoModal();
    std::string GetPathName() const { return m_strPathName; }

private:
    std::string m_strFilter;
    class CWnd* m_pParentWnd;
    std::string m_strPathName;
};

// The Qt name filters for a filter string; patterns match letters of either case.
std::string FilterToQtNameFilters(const std::string& filter);
