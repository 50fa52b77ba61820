// Placing a line's words on the onsets heard in it.

#include "lrcplayer/analysis/WordPlacing.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

PlacedWords Place(int startMs, int limitMs, std::vector<int> syllables, std::vector<int> onsets)
{
    return PlaceWords({startMs, limitMs, std::move(syllables), std::move(onsets)});
}

// Words of 1, 1, 2 and 1 syllables sung at 300 ms a syllable (and half of
// that of each word's own) from 10 s: they start at 10000, 10450, 10900,
// 11650. The onset finder also hears the second syllable of the third word,
// a final consonant, and sounds outside the line.
TEST(WordPlacing, PutsEachWordOnItsOwnOnsetAmongOthers)
{
    const std::vector<int> truth = {10000, 10450, 10900, 11650};
    const struct {
        const char* what;
        std::vector<int> onsets;
    } cases[] = {
        {"only the words", {10020, 10450, 10900, 11650}},
        {"a second syllable", {10020, 10450, 10900, 11275, 11650}},
        {"a final consonant", {10020, 10450, 10900, 11275, 11650, 11900}},
        {"sounds outside the line", {9500, 9990, 10020, 10450, 10900, 11650, 13000, 13100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const PlacedWords placed = Place(10000, 13000, {1, 1, 2, 1}, c.onsets);
        EXPECT_EQ(placed.startsMs, truth);
        ASSERT_TRUE(placed.endMs);
        EXPECT_GT(*placed.endMs, 11650);
        EXPECT_LE(*placed.endMs, 13000);
    }
}

TEST(WordPlacing, WithoutEnoughOnsetsSpreadsTheWordsAndDrawsThemToNearOnes)
{
    // 1.5 shares a word at 250 ms a syllable: 0, 375, 750, 1125.
    EXPECT_EQ(Place(0, 5000, {1, 1, 1, 1}, {}).startsMs, (std::vector<int>{0, 375, 750, 1125}));
    EXPECT_EQ(Place(0, 5000, {1, 1, 1, 1}, {400, 1000}).startsMs, (std::vector<int>{0, 400, 750, 1000}));
    // A short line: the words fit before the next line.
    const PlacedWords placed = Place(0, 600, {1, 1, 1, 1}, {});
    EXPECT_EQ(placed.startsMs, (std::vector<int>{0, 150, 300, 450}));
    EXPECT_LE(*placed.endMs, 600);
}

TEST(WordPlacing, WordsThatAreNotSungStartTogetherWhereTheSingingEnds)
{
    const PlacedWords placed = Place(0, 4000, {1, 1, 0, 0}, {450});
    ASSERT_EQ(placed.startsMs.size(), 4u);
    EXPECT_EQ(placed.startsMs[1], 450);
    ASSERT_TRUE(placed.endMs);
    EXPECT_GT(*placed.endMs, 450);
    EXPECT_EQ(placed.startsMs[2], *placed.endMs);
    EXPECT_EQ(placed.startsMs[3], *placed.endMs);
}

TEST(WordPlacing, StartsRiseFromTheLineTime)
{
    for (const std::vector<int>& onsets : {std::vector<int>{}, {30, 40, 50}, {100, 110, 120, 130, 140, 150}}) {
        const PlacedWords placed = Place(0, 2000, {2, 1, 1, 3, 1, 1}, onsets);
        ASSERT_EQ(placed.startsMs.size(), 6u);
        EXPECT_EQ(placed.startsMs.front(), 0);
        EXPECT_TRUE(std::adjacent_find(placed.startsMs.begin(), placed.startsMs.end(), std::greater_equal<>()) ==
                    placed.startsMs.end());
    }
    EXPECT_TRUE(Place(0, 1000, {}, {}).startsMs.empty());
    EXPECT_TRUE(Place(1000, 1000, {1, 1}, {}).startsMs.empty());
}

}  // namespace
