// Placing a line's words on the onsets heard in it.

#include "lrcplayer/analysis/LrcWordPlacing.h"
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

// The same words as the dense onset list of a voice heard under a band finds
// them: onsets on and between the words, and many in the pause after the line
// (a held chord). Knowing where the voice ends and how sharply it rises at each
// onset keeps the words on their own.
TEST(WordPlacing, TheVoiceEndAndTheRisesKeepWordsOffOnsetsInThePause)
{
    const std::vector<int> truth = {10000, 10450, 10900, 11650};
    WordPlacingInput input{10000, 14000, {1, 1, 2, 1}, {}};
    input.onsetsMs = {10020, 10200, 10450, 10650, 10900, 11275, 11650, 12400, 12600, 12800, 13000, 13200, 13400};
    input.voiceEndMs = 12100;
    input.onsetRisesDb = {20, 4, 18, 5, 19, 6, 17, 3, 3, 3, 3, 3, 3};
    const PlacedWords placed = PlaceWords(input);
    EXPECT_EQ(placed.startsMs, truth);
    EXPECT_EQ(placed.endMs, 12100);
}

// Three one-syllable words at 0, 400 and 800 ms, the voice ending at 1600;
// onsets within the last two words (600, 1200) would fit a slower pace as
// well, but the voice hardly rises there.
TEST(WordPlacing, OnsetsWhereTheVoiceRisesClearlyWinOverOthersAsSteady)
{
    WordPlacingInput input{0, 3000, {1, 1, 1}, {400, 600, 800, 1200}};
    input.voiceEndMs = 1600;
    input.onsetRisesDb = {20, 1, 20, 1};
    EXPECT_EQ(PlaceWords(input).startsMs, (std::vector<int>{0, 400, 800}));
    input.onsetRisesDb = {1, 20, 1, 20};
    EXPECT_EQ(PlaceWords(input).startsMs, (std::vector<int>{0, 600, 1200}));
}

// How sure a placing is: words each on an onset at a steady pace are sure,
// less so as their lengths stray from it; words spread for want of onsets
// are weak, the more so the fewer found an onset near.
TEST(WordPlacing, HowSureThePlacingIs)
{
    const struct {
        const char* what;
        std::vector<int> syllables;
        std::vector<int> onsets;
        float least, most;
    } cases[] = {
        {"on onsets at a steady pace", {1, 1, 2, 1}, {10020, 10450, 10900, 11650}, 0.9f, 1.0f},
        {"on onsets, the pace uneven", {1, 1, 2, 1}, {10200, 10450, 11300, 11500}, kWeakWordsConfidence, 0.8f},
        {"one word: it starts with the line", {2}, {}, 1.0f, 1.0f},
        {"two of three drawn to an onset", {1, 1, 1, 1}, {10400, 11000}, 0.2f, kWeakWordsConfidence - 0.01f},
        {"no onsets at all", {1, 1, 1, 1}, {}, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const PlacedWords placed = Place(10000, 13000, c.syllables, c.onsets);
        EXPECT_GE(placed.confidence, c.least);
        EXPECT_LE(placed.confidence, c.most);
    }
}

// Two one-syllable words from 0 and onsets at 400 and 800, alike in every
// other way: the second word starts where its syllable and its own share
// (1.5 syllables at the line's pace) reach the end of the voice, and a voice
// that ends early keeps it off the late onset.
TEST(WordPlacing, TheLastWordIsDrawnToWhereTheVoiceEnds)
{
    const struct {
        int voiceEndMs;
        int secondWordMs;
    } cases[] = {{2000, 800}, {1000, 400}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.voiceEndMs);
        WordPlacingInput input{0, 3000, {1, 1}, {400, 800}};
        input.voiceEndMs = c.voiceEndMs;
        EXPECT_EQ(PlaceWords(input).startsMs, (std::vector<int>{0, c.secondWordMs}));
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

namespace {

// Onsets heard at 1.45 s and 5.45 s; lines tagged 1 s and 5 s later than heard
// by [offset:1000] (a line tagged T is heard at T - offset).
TEST(LrcWordPlacing, PlacesUntaggedTimedLinesAsHeardAndWritesTagTimes)
{
    const LrcContent content(
        "[offset:1000]\n"
        "[00:02.00]one two\n"
        "untimed words here\n"
        "[00:06.00]three four  三四\n"
        "[00:09.00]<00:09.00>tagged <00:09.50>line\n"
        "[00:12.00]tagged [00:12.50]too\n");
    const std::vector<LineWordTimes> all = PlaceUntaggedLines(content, {1450, 5450}, 9000);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].line, 1);
    EXPECT_EQ(all[0].startsMs, (std::vector<int>{2000, 2450}));
    ASSERT_TRUE(all[0].endMs);
    EXPECT_GT(*all[0].endMs, 2450);
    EXPECT_LE(*all[0].endMs, 6000);
    // The translation is one word where the singing ends, and there is no end tag.
    EXPECT_EQ(all[1].line, 3);
    ASSERT_EQ(all[1].startsMs.size(), 3u);
    EXPECT_EQ(all[1].startsMs[1], 6450);
    EXPECT_GT(all[1].startsMs[2], 6450);
    EXPECT_FALSE(all[1].endMs);
    // A tagged line is placed when asked for alone.
    const auto tagged = PlaceLineWords(content, 4, {}, 20000);
    ASSERT_TRUE(tagged);
    EXPECT_EQ(tagged->startsMs.size(), 2u);
    EXPECT_FALSE(PlaceLineWords(content, 2, {}, 20000));
}

}  // namespace

namespace {

// An [offset:] as large as the file can say puts lines far outside any song
// (heard before its start, or past the last time an int holds): what is
// placed starts at its line's tag and rises, never wrapping round.
TEST(LrcWordPlacing, AHugeOffsetNeverWrapsTheTimesRound)
{
    for (const char* offset : {"[offset:+99999999999]\n", "[offset:-99999999999]\n"}) {
        SCOPED_TRACE(offset);
        const LrcContent content(std::string(offset) + "[00:01.00]one two three\n[00:04.00]four\n");
        for (const LineWordTimes& line : PlaceUntaggedLines(content, {1450, 2000}, 9000)) {
            EXPECT_EQ(line.startsMs.front(), line.line == 1 ? 1000 : 4000);
            EXPECT_TRUE(std::is_sorted(line.startsMs.begin(), line.startsMs.end()));
        }
    }
}

}  // namespace
