// "一键完成": spreads the line starts evenly over the song and writes the final LRC.

#include "timing/EvenSpacing.h"
#include "ui/LyricSyncDlg.h"

void CLyricSyncDlg::OnEvenSpacing()
{
    std::optional<double> duration = m_player.get_currentMedia().get_duration();
    if (!duration) return;  // no song open: the failed call ends the command
    if (m_pMarks && m_nLineCount >= 2) {
        std::vector<TimeMark> spread = EvenlySpacedMarks(*duration, m_nLineCount);
        std::copy_n(spread.begin(), std::min(spread.size(), m_pMarks->size()), m_pMarks->begin());
    }
    // The end record is the song's end; an end mark already set (by the start of
    // a pass, or a stamp on the last line) stays.
    TimeMark* pEnd = EndMark();
    if (pEnd && !pEnd->stamped) *pEnd = PositionToMark(*duration);

    // Silent when it worked; a pass that can't go beside its song is saved elsewhere.
    if (WriteLrc(false) || !HasLinesToWrite()) return;
    SaveLrcElsewhere();
}
