#include "lrcplayer/analysis/Snap.h"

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

TEST(ProposeSnaps, ListsOnlyTheTimesThatMove)
{
    const std::vector<PhraseStart> starts = {{1000, 20}, {5000, 20}};
    const std::vector<SnapMove> moves = ProposeSnaps(starts, {1200, 3000, 5000, 5100});
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[0].index, 0);
    EXPECT_EQ(moves[0].oldTimeMs, 1200);
    EXPECT_EQ(moves[0].newTimeMs, 1000);
    EXPECT_EQ(moves[1].index, 3);
    EXPECT_EQ(moves[1].newTimeMs, 5000);
}

}  // namespace
