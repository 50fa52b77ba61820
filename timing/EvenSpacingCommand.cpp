// "一键完成": spreads the line starts evenly over the song and writes the final LRC.

#include "timing/EvenSpacing.h"
#include "ui/LyricSyncDlg.h"

void CLyricSyncDlg::OnEvenSpacing()
{
    double duration = m_player.get_currentMedia().get_duration();
    if (m_pMarks && m_nLineCount >= 2) {
        std::vector<TimeMark> spread = EvenlySpacedMarks(duration, m_nLineCount);
        std::copy_n(spread.begin(), std::min(spread.size(), m_pMarks->size()), m_pMarks->begin());
    }
    WriteLrc(false);
}
