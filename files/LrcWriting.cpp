// Writing the lines and marks as an LRC file beside the song: the working copy
// after every stamp, the final file on request.

#include "files/CaseFoldPath.h"
#include "files/LrcFormat.h"
#include "files/LrcPath.h"
#include "files/SafeFile.h"
#include "ui/LyricSyncDlg.h"


bool CLyricSyncDlg::WriteLrc(bool bTemporary)
{
    int n = m_lyricList.GetCount();
    if (!m_pMarks || m_pMarks->empty() || m_strAudioPath.empty()) return false;
    std::optional<LrcPaths> paths = LrcPathsFor(m_strAudioPath);
    if (!paths || n != int(m_pMarks->size())) return false;

    std::vector<std::string> lines;
    lines.reserve(size_t(n));
    for (int i = 0; i < n; ++i) lines.push_back(m_lyricList.GetText(i));

    // The rule lowers the letters of the whole path; find its folders again.
    std::string strPath = ResolvePathCase(bTemporary ? paths->temporary : paths->final);
    if (!WriteFileReplacing(strPath, BuildLrc(lines, *m_pMarks, AsciiEndWordOfLocale()))) return false;

    // The working copy goes only once the final file is safely written.
    if (!bTemporary) RemoveFileFoundAgain(paths->temporary);
    m_lrcShow.ResetDisplay();
    m_lrcShow.LoadLrcFile(strPath);
    return true;
}

// "生成": writes the final LRC and says whether it worked.
void CLyricSyncDlg::OnGenerate()
{
    if (WriteLrc(false))
        MessageBox("歌词同步时间保存完毕!", "OK", MB_OK | MB_ICONINFORMATION);
    else
        MessageBox("无法保存LRC歌词文件!", "错误", MB_OK | MB_ICONERROR);
}
