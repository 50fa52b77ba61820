// Reading a lyric text file into the list, one row and one empty mark per line.

#include "files/Charset.h"
#include "files/FileRead.h"
#include "files/LyricText.h"
#include "files/Multibyte.h"
#include "platform/CodePage.h"
#include "platform/Prompt.h"
#include "ui/LyricSyncDlg.h"

#include <algorithm>

void CLyricSyncDlg::LoadLyricText(const std::string& strPath)
{
    m_editTextPath.SetWindowText(strPath);
    std::optional<std::string> bytes = ReadWholeFile(strPath);
    if (!bytes) {
        MessageBox("无法打开指定的文本文件!", "错误", MB_OK | MB_ICONERROR);
        return;
    }

    m_lyricList.ResetContent();
    // The rows keep the file's bytes; text that is not UTF-8 is shown in the
    // file's code page.
    SetTextCodePage(IsValidUtf8(*bytes) ? "GB18030" : DetectCodePage(*bytes));
    std::vector<std::string> lines = SplitLyricText(*bytes);
    for (const std::string& line : lines) m_lyricList.AddString(line);

    m_pMarks = std::make_unique<std::vector<TimeMark>>(lines.size(), TimeMark{});

    int nWidest = 0;
    CClientDC dc(&m_lyricList);
    for (const std::string& line : lines) nWidest = std::max(nWidest, dc.GetTextExtent(line).cx);
    m_lyricList.SetHorizontalExtent(nWidest);

    m_nCurLine = 0;
    m_lyricList.SetCurSel(0);
    m_nLineCount = m_lyricList.GetCount();
    m_editLineTotal.SetWindowText(IntToText(m_nLineCount));
}

// "指定文本": the user picks the lyric text file.
void CLyricSyncDlg::OnChooseText()
{
    CFileDialog dlg(TRUE, nullptr, nullptr, OFN_HIDEREADONLY,
                    "文本文件 (*.TXT)|*.TXT|所有文件 (*.*)|*.*||", this);
    if (dlg.DoModal() == IDOK) LoadLyricText(dlg.GetPathName());
}
