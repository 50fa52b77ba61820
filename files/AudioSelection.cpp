// "选择音频": the user picks the song; the last song's working copy goes.

#include "files/CaseFoldPath.h"
#include "files/LrcPath.h"
#include "platform/Prompt.h"
#include "ui/LyricSyncDlg.h"

void CLyricSyncDlg::OnChooseAudio()
{
    CFileDialog dlg(TRUE, nullptr, nullptr, OFN_HIDEREADONLY,
                    "多媒体音频文件 (*.MP3;*.WMA)|*.MP3;*.WMA|所有文件 (*.*)|*.*||", this);
    // This is a named local because lpstrInitialDir points into it until DoModal returns.
    const std::string strFolder = FolderOf(m_strAudioPath);
    if (!m_strAudioPath.empty()) dlg.m_ofn.lpstrInitialDir = strFolder.c_str();
    if (dlg.DoModal() != IDOK) return;

    // The temporary LRC file is removed while m_strAudioPath still names the old song; a cancelled
    // dialog returns earlier and keeps both.
    if (std::optional<std::string> strOldTemporary = Mp3TemporaryLrcPath(m_strAudioPath))
        RemoveFileFoundAgain(*strOldTemporary);
    m_strAudioPath = dlg.GetPathName();
    m_player.put_URL(m_strAudioPath);
}
