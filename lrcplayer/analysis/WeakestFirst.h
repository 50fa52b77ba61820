#pragma once
// Proposals for review (snap's moves, placed words), each with a confidence.

#include <algorithm>
#include <vector>

// Weakest first, the order a review lists them in; equals keep their order.
template <class Proposal>
std::vector<Proposal> WeakestFirst(std::vector<Proposal> proposals)
{
    std::stable_sort(proposals.begin(), proposals.end(),
                     [](const Proposal& a, const Proposal& b) { return a.confidence < b.confidence; });
    return proposals;
}
