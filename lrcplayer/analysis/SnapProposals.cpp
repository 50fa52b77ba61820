#include "lrcplayer/analysis/SnapProposals.h"

#include "lrcplayer/analysis/Snap.h"

#include <algorithm>
#include <climits>

std::vector<SnapProposal> ProposeSnaps(const LrcContent& content, const std::vector<PhraseStart>& starts)
{
    // A line is heard at its time less the offset: that is what meets the song.
    const int offset = content.OffsetMs().value_or(0);
    std::vector<SnapProposal> proposals;
    for (int tag = 0; tag < content.Count(); ++tag) {
        const int oldMs = content.TimeOfTag(tag);
        const long long heardMs = std::clamp<long long>((long long)oldMs - offset, INT_MIN, INT_MAX);
        const std::optional<int> snapped = SnapTime(starts, int(heardMs));
        if (!snapped) continue;
        const int newMs = content.TimeForTag(tag, (long long)*snapped + offset);
        if (newMs != oldMs) proposals.push_back({tag, content.LineOfTag(tag) + 1, oldMs, newMs});
    }
    return proposals;
}
