#pragma once
// Runs the application's start-up and hands the live dialog to a test body.

#include "app/LyricSyncApp.h"
#include "platform/CodePage.h"
#include "platform/Prompt.h"
#include "tests/unit/TempDir.h"
#include "ui/LyricSyncDlg.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// Answers every box with its default, so a test never blocks on one.
class CSilentPrompts : public IPromptHandler {
public:
    int MessageBox(QWidget*, const std::string&, const std::string&, UINT nType) override
    {
        return (nType & 0xF) == MB_YESNO ? IDNO : IDOK;
    }
    std::optional<std::string> OpenFile(QWidget*, const std::string&) override { return std::nullopt; }
};

// Starts the application with `commandLine` and runs `body` inside its modal loop.
inline void RunDialog(const std::string& commandLine, const std::function<void(CLyricSyncDlg&)>& body)
{
    AfxSetPromptHandler(std::make_shared<CSilentPrompts>());
    CWnd::SetManualTimers(true);
    CDialog::SetModalDriver([&](CDialog& dlg) {
        QApplication::processEvents();
        body(static_cast<CLyricSyncDlg&>(dlg));
    });
    theApp.m_lpCmdLine = commandLine;
    theApp.InitInstance();
    CDialog::SetModalDriver(nullptr);
}

// Loads `lines` as the lyric text file, one line each, and lets the list lay out.
inline void LoadLines(CLyricSyncDlg& dlg, const std::vector<std::string>& lines)
{
    TempDir dir;
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    dir.MakeFile("lyrics.txt", bytes);
    dlg.LoadLyricText(dir / "lyrics.txt");
    QApplication::processEvents();
}
