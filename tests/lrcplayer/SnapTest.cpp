#include "lrcplayer/analysis/Snap.h"
#include "lrcplayer/analysis/SnapProposals.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

struct SnapCase {
    const char* name;
    std::vector<PhraseStart> starts;
    int timeMs;
    std::optional<int> expected;
};

const SnapCase kCases[] = {
    {"the strongest start in the window", {{9500, 10}, {9800, 30}, {10100, 20}}, 10000, 9800},
    {"400 ms before is the earliest", {{9599, 50}, {9600, 10}}, 10000, 9600},
    {"150 ms after is the latest", {{10150, 10}, {10151, 50}}, 10000, 10150},
    {"nothing in the window: the time stays", {{9599, 50}, {10151, 50}}, 10000, std::nullopt},
    {"weak starts are no phrase starts", {{9900, 1}}, 10000, std::nullopt},
    {"before the tap wins over an equal start after it", {{10050, 20}, {9950, 20}}, 10000, 9950},
    {"after the tap when clearly stronger", {{9950, 10}, {10050, 40}}, 10000, 10050},
    {"near the song's start", {{0, 20}}, 200, 0},
};

TEST(SnapTime, TakesTheBestStartInItsWindowOnly)
{
    for (const SnapCase& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SnapTime(c.starts, c.timeMs), c.expected);
    }
}

TEST(ProposeSnaps, ListsTheMovesAsTheTagsHoldThem)
{
    const LrcContent content("[ti:x]\n[00:01.00]a\n[00:05.00]b\n[00:20.00]c\n[00:09.000][00:30.000]d\n");
    const std::vector<PhraseStart> starts = {{800, 20}, {5003, 20}, {8751, 20}, {29900, 20}};
    const std::vector<SnapProposal> proposals = ProposeSnaps(content, starts);
    ASSERT_EQ(proposals.size(), 3u);  // "b" would round back to 5.00 s; "c" has no start near
    EXPECT_EQ(proposals[0].tag, 0);
    EXPECT_EQ(proposals[0].lineNumber, 2);
    EXPECT_EQ(proposals[0].SizeMs(), -200);
    EXPECT_EQ(proposals[1].tag, 3);
    EXPECT_EQ(proposals[1].lineNumber, 5);
    EXPECT_EQ(proposals[1].oldTimeMs, 9000);
    EXPECT_EQ(proposals[1].newTimeMs, 8751);
    EXPECT_EQ(proposals[2].tag, 4);
    EXPECT_EQ(proposals[2].newTimeMs, 29900);
}

// With [offset:500] a line tagged 1.5 s is heard at 1.0 s: it meets the song
// there, and its tag keeps the offset.
TEST(ProposeSnaps, MatchesLinesWhereTheOffsetHasThemHeard)
{
    const LrcContent content("[offset:500]\n[00:01.50]a\n[00:06.00]b\n");
    const std::vector<PhraseStart> starts = {{800, 20}, {1400, 20}, {5300, 20}};
    const std::vector<SnapProposal> proposals = ProposeSnaps(content, starts);
    ASSERT_EQ(proposals.size(), 2u);
    EXPECT_EQ(proposals[0].newTimeMs, 1300);
    EXPECT_EQ(proposals[1].newTimeMs, 5800);
}

}  // namespace
