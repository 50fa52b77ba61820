#include "lrcplayer/analysis/SnapProposals.h"

#include "lrcplayer/analysis/Snap.h"

#include <algorithm>
#include <climits>

namespace {

int ClampToInt(long long ms) { return int(std::clamp<long long>(ms, INT_MIN, INT_MAX)); }

}  // namespace

// Lines are taken in time order, each between the line before it as snapped
// and the line after it as it stands, so the order of the lines holds.
std::vector<SnapProposal> ProposeSnaps(const LrcContent& content, const std::vector<PhraseStart>& starts)
{
    // A line is heard at its time less the offset: that is what meets the song.
    const int offset = content.OffsetMs().value_or(0);
    const auto heard = [offset](int tagMs) { return ClampToInt((long long)tagMs - offset); };
    std::vector<SnapProposal> proposals;
    std::optional<int> previousMs;
    for (int row = 0; row < content.Count(); ++row) {
        const int tag = content.TagAtRow(row);
        const int oldMs = content.TimeOfTag(tag);
        std::optional<int> nextMs;
        if (row + 1 < content.Count()) nextMs = heard(content.TimeOfTag(content.TagAtRow(row + 1)));
        const std::optional<int> snapped = SnapTime(starts, heard(oldMs), BoundsBetween(previousMs, nextMs));
        const int newMs = snapped ? content.TimeForTag(tag, (long long)*snapped + offset) : oldMs;
        if (newMs != oldMs) proposals.push_back({tag, content.LineOfTag(tag) + 1, oldMs, newMs});
        previousMs = heard(newMs);
    }
    std::sort(proposals.begin(), proposals.end(),
              [](const SnapProposal& a, const SnapProposal& b) { return a.tag < b.tag; });
    return proposals;
}
