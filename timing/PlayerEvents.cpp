// The player's two events that drive a pass: a song has opened, playback began.

#include "files/CaseFoldPath.h"
#include "files/FileRead.h"
#include "files/LrcPath.h"
#include "ui/LyricSyncDlg.h"


// Playback began: unless a pass is under way, a new one starts at the first line.
// The player stopped on its own (its ■, or the song's end): the pass ends as "停止" ends it.
void CLyricSyncDlg::OnPlayStateChange(long newState)
{
    if (m_bRecording && (newState == wmp::Stopped || newState == wmp::MediaEnded)) {
        OnStop();
        return;
    }
    if (newState != wmp::Playing || m_bRecording) return;

    std::optional<double> duration = m_player.get_currentMedia().get_duration();
    if (!duration) return;  // no current media: the failed call ends the handler
    if (TimeMark* pEnd = EndMark()) *pEnd = PositionToMark(*duration);
    WriteLrc(true);
    if (m_strAudioPath.empty()) return;

    m_nCurLine = 0;
    if (m_pMarks) m_lyricList.SetCurSel(0);
    m_bRecording = 1;
    StartLiveClock();
    SetControlsForPass();
    m_editLineNo.SetWindowText("1");
    m_editStartSec.SetWindowText("0");
}

// A song has opened: hold it, clear the marks and load its same-named text.
void CLyricSyncDlg::OnOpenStateChange(long newState)
{
    if (newState != wmp::MediaOpen) return;

    m_player.get_controls().pause();
    if (m_pMarks) std::fill(m_pMarks->begin(), m_pMarks->end(), TimeMark{});
    m_editAudioPath.SetWindowText(m_strAudioPath);
    m_editLineNo.SetWindowText("1");
    m_editStartSec.SetWindowText("0");

    // On a case-sensitive file system "Song.MP3" still finds "song.txt".
    std::string strTextPath = ResolvePathCase(TextPathFor(m_strAudioPath));
    if (PathExists(strTextPath)) {
        LoadLyricText(strTextPath);  // shows the path first, even when it cannot open it
        SetControlsForOpenedText();
    }
    m_bRecording = 0;
    StopLiveClock();
}

// The mark of the last line, whose time the end record carries; null without one.
TimeMark* CLyricSyncDlg::EndMark()
{
    if (!m_pMarks || m_nLineCount < 1 || m_nLineCount > int(m_pMarks->size())) return nullptr;
    return &(*m_pMarks)[size_t(m_nLineCount - 1)];
}

void CLyricSyncDlg::SetControlsForPass()
{
    m_btnStop.EnableWindow(TRUE);
    m_btnLocate.EnableWindow(TRUE);
    m_btnSkip.EnableWindow(TRUE);
    m_btnDelete.EnableWindow(TRUE);
    m_btnChooseAudio.EnableWindow(FALSE);
    m_btnChooseText.EnableWindow(FALSE);
    m_editLineNo.EnableWindow(TRUE);
    m_editStartSec.EnableWindow(TRUE);
}

void CLyricSyncDlg::SetControlsForOpenedText()
{
    m_btnStop.EnableWindow(FALSE);
    m_btnLocate.EnableWindow(FALSE);
    m_btnSkip.EnableWindow(FALSE);
    m_btnGenerate.EnableWindow(TRUE);
    m_btnChooseAudio.EnableWindow(TRUE);
    m_btnChooseText.EnableWindow(TRUE);
}
