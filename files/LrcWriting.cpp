// Writing the lines and marks as an LRC file beside the song: the working copy
// after every stamp, the final file on request, and elsewhere when the song's
// folder can't take it.

#include "files/CaseFoldPath.h"
#include "files/Folders.h"
#include "files/LrcFormat.h"
#include "files/LrcPath.h"
#include "files/SafeFile.h"
#include "platform/Prompt.h"
#include "ui/LyricSyncDlg.h"

namespace {
const char* const kLrcFilter = "LRC歌词文件 (*.LRC)|*.LRC|所有文件 (*.*)|*.*||";
}  // namespace

bool CLyricSyncDlg::WriteLrc(bool bTemporary)
{
    std::optional<std::string> bytes = BuildLrcBytes();
    if (!bytes || m_strAudioPath.empty()) return false;
    std::optional<LrcPaths> paths = LrcPathsFor(m_strAudioPath);
    if (!paths) return false;

    // The rule lowers the letters of the whole path; find its folders again.
    std::string strPath = ResolvePathCase(bTemporary ? paths->temporary : paths->final);
    if (!WriteFileReplacing(strPath, *bytes)) return false;

    // The working copy goes only once the final file is safely written.
    if (!bTemporary) RemoveFileFoundAgain(paths->temporary);
    ShowLrcFile(strPath);
    return true;
}

// "生成": writes the final LRC and says whether it worked; when it can't go
// beside the song, the user picks where it goes.
void CLyricSyncDlg::OnGenerate()
{
    if (WriteLrc(false)) {
        MessageBox("歌词同步时间保存完毕!", "OK", MB_OK | MB_ICONINFORMATION);
        return;
    }
    SaveLrcElsewhere();
}

// Says the final LRC could not be saved, then offers the file-save dialog
// until it is written where the user chose or the user cancels; with no lyric
// line there is nothing to offer. The working copy beside the song stays.
void CLyricSyncDlg::SaveLrcElsewhere()
{
    std::optional<std::string> bytes = BuildLrcBytes();
    std::string strFolder = FolderOf(m_strAudioPath);
    std::string strPath =
        ProposedLrcPath(m_strAudioPath, IsWritableFolder(strFolder) ? strFolder : HomeFolder());
    do {
        MessageBox("无法保存LRC歌词文件!", "错误", MB_OK | MB_ICONERROR);
        if (!bytes) return;
        CFileDialog dlg(FALSE, "LRC", strPath.c_str(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                        kLrcFilter, this);
        if (dlg.DoModal() != IDOK) return;
        strPath = dlg.GetPathName();
    } while (!WriteFileReplacing(strPath, *bytes));
    ShowLrcFile(strPath);
    MessageBox("歌词同步时间保存完毕!", "OK", MB_OK | MB_ICONINFORMATION);
}

// The LRC of the list and the marks; nothing when there is no lyric line.
std::optional<std::string> CLyricSyncDlg::BuildLrcBytes() const
{
    if (!HasLinesToWrite()) return std::nullopt;
    std::vector<std::string> lines;
    lines.reserve(m_pMarks->size());
    for (int i = 0; i < int(m_pMarks->size()); ++i) lines.push_back(m_lyricList.GetText(i));
    return BuildLrc(lines, *m_pMarks, AsciiEndWordOfLocale());
}

bool CLyricSyncDlg::HasLinesToWrite() const
{
    return m_pMarks && !m_pMarks->empty() && m_lyricList.GetCount() == int(m_pMarks->size());
}

void CLyricSyncDlg::ShowLrcFile(const std::string& strPath)
{
    m_lrcShow.ResetDisplay();
    m_lrcShow.LoadLrcFile(strPath);
}
