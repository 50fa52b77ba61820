// Seeking one second back or forward, and the live clock on the display.

#include "timing/ClockText.h"
#include "ui/LyricSyncDlg.h"

namespace {
constexpr double kSeekStepSeconds = 1.0;
constexpr UINT kClockPeriodMs = 100;
}  // namespace

void CLyricSyncDlg::OnSeekBack()
{
    CWMPControls controls = m_player.get_controls();
    controls.put_currentPosition(controls.get_currentPosition() - kSeekStepSeconds);
}

void CLyricSyncDlg::OnSeekForward()
{
    CWMPControls controls = m_player.get_controls();
    controls.put_currentPosition(controls.get_currentPosition() + kSeekStepSeconds);
}

// Every tick of the clock timer while recording: the position in seconds and tenths.
void CLyricSyncDlg::ShowLiveClock()
{
    if (!m_bRecording) return;
    m_lrcShow.ShowClock(ClockText(m_player.get_controls().get_currentPosition()));
}

// The clock's timer runs only while recording: an idle window wakes up once a
// second, for the notice, instead of eleven times.
void CLyricSyncDlg::StartLiveClock() { SetTimer(kClockTimer, kClockPeriodMs); }

void CLyricSyncDlg::StopLiveClock() { KillTimer(kClockTimer); }
