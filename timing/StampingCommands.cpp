// The commands of a timing pass: start, stamp ("定位"), skip, take a stamp back,
// stop, and picking the current line in the list.

#include "files/LyricText.h"
#include "timing/ClockText.h"
#include "ui/LyricSyncDlg.h"

// "开始": asks the player to play; recording begins when it reports playing.
void CLyricSyncDlg::OnStart()
{
    if (m_nLineCount <= 0) {
        MessageBox("请打开文本文件先!", AppName(), MB_OK);
        return;
    }
    m_player.get_controls().play();
}

// "定位": the current line ends now, and the next one begins.
void CLyricSyncDlg::OnLocate()
{
    if (m_strAudioPath.empty() || !m_bRecording) return;

    double position = m_player.get_controls().get_currentPosition();
    if (HasMarkForCurrentLine()) (*m_pMarks)[size_t(m_nCurLine)] = PositionToMark(position);

    if (m_nCurLine >= m_nLineCount - 1) {
        WriteLrc(true);
        return;
    }
    ++m_nCurLine;
    m_lyricList.SetCurSel(m_nCurLine);
    ShowLineNumber();
    m_editStartSec.SetWindowText(IntToText(WholeSeconds(position)));
    // The working copy takes every stamp, the one that ends the pass included.
    WriteLrc(true);
    if (m_nCurLine < m_nLineCount - 1) return;

    OnStop();
    if (MessageBox("制作完成,是否现在生成lrc同步文件？", "提示", MB_YESNO | MB_ICONQUESTION) == IDYES)
        OnGenerate();
}

// "跳过": the next line becomes current without a stamp.
void CLyricSyncDlg::OnSkip()
{
    int nSel = m_lyricList.GetCurSel();
    if (nSel == LB_ERR || nSel >= m_lyricList.GetCount() - 1) return;
    m_lyricList.SetCurSel(nSel + 1);
    OnLyricSelChange();
}

// "删除": takes back the stamp at which the current line began.
void CLyricSyncDlg::OnDelete()
{
    if (m_nCurLine <= 0 || m_nCurLine >= m_nLineCount) return;
    (*m_pMarks)[size_t(m_nCurLine - 1)].stamped = 0;
    WriteLrc(true);
    --m_nCurLine;
    m_lyricList.SetCurSel(m_nCurLine);
    ShowLineNumber();
}

// "停止": ends the pass; the marks and the current line stay.
void CLyricSyncDlg::OnStop()
{
    m_player.get_controls().stop();
    SetControlsForStop();
    m_editLineNo.SetWindowText("1");
    m_editStartSec.SetWindowText("0");
    m_bRecording = 0;
    StopLiveClock();
}

// The user picked a line: the next stamp records its end.
void CLyricSyncDlg::OnLyricSelChange()
{
    m_nCurLine = m_lyricList.GetCurSel();
    ShowLineNumber();
}

void CLyricSyncDlg::SetControlsForStop()
{
    m_btnStop.EnableWindow(FALSE);
    m_btnLocate.EnableWindow(FALSE);
    m_btnDelete.EnableWindow(FALSE);
    m_btnSkip.EnableWindow(TRUE);
    m_btnGenerate.EnableWindow(TRUE);
    m_btnChooseAudio.EnableWindow(TRUE);
    m_btnChooseText.EnableWindow(TRUE);
}

bool CLyricSyncDlg::HasMarkForCurrentLine() const
{
    return m_pMarks && m_nCurLine >= 0 && m_nCurLine < int(m_pMarks->size());
}
