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
    SnapBounds bounds = {};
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
    {"not onto the line before", {{9700, 50}, {9900, 10}}, 10000, 9900, BoundsBetween(9700, std::nullopt)},
    {"not within the gap after the line before", {{9740, 50}, {9760, 10}}, 10000, 9760,
     BoundsBetween(9700, std::nullopt)},
    {"not past the line after", {{9950, 10}, {10100, 50}}, 10000, 9950, BoundsBetween(std::nullopt, 10120)},
    {"no start between the neighbours: the time stays", {{9700, 50}}, 10000, std::nullopt,
     BoundsBetween(9720, 10200)},
};

TEST(SnapTime, TakesTheBestStartInItsWindowOnly)
{
    for (const SnapCase& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SnapTime(c.starts, c.timeMs, c.bounds), c.expected);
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

// Lines close together never snap onto one start: each stays after the one
// before it, at least kSnapMinGapMs, and before the one after it.
TEST(ProposeSnaps, KeepsEveryLineAfterTheOneBeforeIt)
{
    struct Case {
        const char* name;
        const char* lrc;
        std::vector<PhraseStart> starts;
        std::vector<int> moved;  // the new times, in file order
    };
    const Case cases[] = {
        {"two lines 150 ms apart, one start before both", "[00:03.70]a\n[00:03.85]b\n", {{3630, 20}}, {3630}},
        {"the second takes the next start after the gap", "[00:03.70]a\n[00:03.85]b\n",
         {{3630, 20}, {3660, 30}, {3720, 10}}, {3660, 3720}},
        {"a line does not jump past the next", "[00:05.00]a\n[00:05.10]b\n", {{5140, 30}}, {5140}},
        {"out of file order: by time", "[00:05.10]b\n[00:05.00]a\n", {{4950, 30}}, {4950}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> moved;
        for (const SnapProposal& p : ProposeSnaps(LrcContent(c.lrc), c.starts)) moved.push_back(p.newTimeMs);
        EXPECT_EQ(moved, c.moved);
    }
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
