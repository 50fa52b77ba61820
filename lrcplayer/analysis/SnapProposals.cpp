#include "lrcplayer/analysis/SnapProposals.h"

#include "lrcplayer/analysis/Snap.h"

std::vector<SnapProposal> ProposeSnaps(const LrcContent& content, const std::vector<PhraseStart>& starts)
{
    std::vector<SnapProposal> proposals;
    for (int tag = 0; tag < content.Count(); ++tag) {
        const int oldMs = content.TimeOfTag(tag);
        const std::optional<int> snapped = SnapTime(starts, oldMs);
        if (!snapped) continue;
        const int newMs = content.TimeForTag(tag, *snapped);
        if (newMs != oldMs) proposals.push_back({tag, content.LineOfTag(tag) + 1, oldMs, newMs});
    }
    return proposals;
}
