#include "lrcplayer/analysis/Snap.h"
#include "lrcplayer/analysis/SnapProposals.h"
#include "lrcplayer/analysis/Syllables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <string>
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
    {"weak starts are no phrase starts", {{9900, 3.4f}}, 10000, std::nullopt},
    {"3.5 is strong enough", {{9900, 3.5f}}, 10000, 9900},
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
    const std::vector<PhraseStart> starts = {{800, 20}, {4797, 20}, {8751, 20}, {29900, 20}};
    const std::vector<SnapProposal> proposals = ProposeSnaps(content, starts);
    // The clear lines disagree (100-249 ms), so the usual lag (210 ms) puts
    // them. "b" takes its start, as its tag holds it (hundredths); "c" has no
    // start near and moves by the lag; the last line's start, 110 ms from
    // where the lag puts it, is alone in its window and clear: taken.
    ASSERT_EQ(proposals.size(), 5u);
    EXPECT_EQ(proposals[0].tag, 0);
    EXPECT_EQ(proposals[0].lineNumber, 2);
    EXPECT_EQ(proposals[0].SizeMs(), -200);
    EXPECT_EQ(proposals[1].tag, 1);
    EXPECT_EQ(proposals[1].newTimeMs, 4800);
    EXPECT_EQ(proposals[2].tag, 2);
    EXPECT_EQ(proposals[2].newTimeMs, 19790);
    EXPECT_TRUE(proposals[2].IsWeak());
    EXPECT_EQ(proposals[3].tag, 3);
    EXPECT_EQ(proposals[3].lineNumber, 5);
    EXPECT_EQ(proposals[3].oldTimeMs, 9000);
    EXPECT_EQ(proposals[3].newTimeMs, 8751);
    EXPECT_EQ(proposals[4].tag, 4);
    EXPECT_EQ(proposals[4].newTimeMs, 29900);
}

// Snap applied, then asked again: the lines it put somewhere stay there, the
// one moved by the lag alone included, and teach nothing of the lag; a line
// set elsewhere since (undone, tapped again) is a tap again and snaps again.
TEST(ProposeSnaps, LeavesTheLinesItPlacedWhereTheyAre)
{
    // Every line tapped 200 ms late; nothing heard near the fourth.
    LrcContent content("[00:01.00]a\n[00:05.00]b\n[00:09.00]c\n[00:13.00]d\n"
                       "[00:17.00]e\n[00:21.00]f\n[00:25.00]g\n[00:29.00]h\n");
    const std::vector<PhraseStart> starts = {{800, 20},   {4800, 20},  {8800, 20},
                                             {16800, 20}, {20800, 20}, {24800, 20}, {28800, 20}};
    SnapPlacements placed;
    std::vector<TagTime> moves;
    for (const SnapProposal& p : ProposeSnaps(content, starts)) {
        placed[p.tag] = p.newTimeMs;
        moves.push_back({p.tag, p.newTimeMs});
    }
    ASSERT_EQ(placed.size(), 8u);
    ASSERT_EQ(placed[3], 12800) << "d, with no start near, moved by the lag alone";
    content.MoveLines(moves);
    EXPECT_TRUE(ProposeSnaps(content, starts, placed).empty());

    // a, b and c undone: three clear taps teach 200 ms again (the placed lines,
    // sitting on their starts, would teach 0), and d, moved by it once, stays.
    const auto newTimes = [&] {
        std::vector<int> times;
        for (const SnapProposal& p : ProposeSnaps(content, starts, placed)) times.push_back(p.newTimeMs);
        return times;
    };
    content.MoveLines({{0, 1000}, {1, 5000}, {2, 9000}});
    EXPECT_EQ(newTimes(), (std::vector<int>{800, 4800, 8800}));
    content.MoveLines({{3, 13000}});
    const std::vector<int> again = newTimes();
    EXPECT_EQ(again, (std::vector<int>{800, 4800, 8800, 12800}));
}

// A file's lag is the median over its clearly heard lines: a start strong
// enough (8) and clearly stronger (1.5 times) than any other in its window;
// fewer than three such lines teach nothing.
TEST(LearnTapLag, TakesTheMedianOfTheClearlyHeardLines)
{
    const struct {
        const char* name;
        std::vector<PhraseStart> starts;
        std::vector<int> taps;
        std::optional<int> lag;
    } cases[] = {
        {"three clear lines", {{1000, 20}, {5000, 20}, {9000, 20}}, {1200, 5250, 9100}, 200},
        {"the median, not the mean", {{1000, 20}, {5000, 20}, {9000, 20}, {13000, 20}}, {1200, 5210, 9390, 13220}, 220},
        {"two clear lines are too few", {{1000, 20}, {5000, 20}}, {1200, 5200}, std::nullopt},
        {"a weak start is not clear", {{1000, 20}, {5000, 20}, {9000, 7.9f}}, {1200, 5200, 9200}, std::nullopt},
        {"8 is strong enough", {{1000, 20}, {5000, 20}, {9000, 8}}, {1200, 5200, 9300}, 200},
        {"two as strong in a window: not clear", {{1000, 20}, {5000, 20}, {8900, 20}, {9000, 20}}, {1200, 5200, 9200},
         std::nullopt},
        {"an early tap counts too", {{1000, 20}, {5000, 20}, {9000, 20}}, {950, 4960, 9100}, -40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LearnTapLag(c.starts, c.taps), c.lag);
    }
}

// With the lag known, the start where the lag puts the line wins over a
// stronger one far from it; a line with nothing near moves by the lag.
TEST(ChooseSnap, FollowsTheLearnedLag)
{
    const std::vector<PhraseStart> starts = {{9620, 12}, {9880, 10}};
    EXPECT_EQ(ChooseSnap(starts, 10000, 200)->timeMs, 9880);
    EXPECT_EQ(ChooseSnap(starts, 10000, 380)->timeMs, 9620);
    const std::optional<SnapChoice> lagOnly = ChooseSnap({}, 10000, 230);
    ASSERT_TRUE(lagOnly);
    EXPECT_EQ(lagOnly->timeMs, 9770);
    EXPECT_FALSE(lagOnly->heard);
    EXPECT_EQ(ChooseSnap({}, 10000, 600)->timeMs, 9600) << "never further than the window";
    // A press to a familiar line comes up to 100 ms before it: a start
    // 40-120 ms after the tap counts 0.4 of one where the lag puts it.
    const struct {
        const char* name;
        std::vector<PhraseStart> starts;
        int expected;
    } early[] = {
        {"120 ms after the tap, 2.5 times as strong", {{9800, 10}, {10120, 25.1f}}, 10120},
        {"just under 2.5 times", {{9800, 10}, {10120, 24.9f}}, 9800},
        {"40 ms after", {{9800, 10}, {10040, 25.1f}}, 10040},
        {"39 ms after: only as far from the lag", {{9800, 10}, {10039, 25.1f}}, 9800},
        {"121 ms after", {{9800, 10}, {10121, 25.1f}}, 9800},
    };
    for (const auto& c : early) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ChooseSnap(c.starts, 10000, 200)->timeMs, c.expected);
    }
    EXPECT_FALSE(ChooseSnap({}, 10000, std::nullopt));
}

// A start too unsure to take (confidence below 0.1) more than 80 ms from
// where the lag puts the line: the line stays where it was tapped.
TEST(ChooseSnap, LeavesTheTapForAnUnsureStartFarFromTheLag)
{
    const int lag = 200;  // puts the line tapped at 10 s at 9.8 s
    const struct {
        const char* name;
        PhraseStart start;
        std::optional<int> expected;
    } cases[] = {
        {"unsure, 81 ms from the lag", {9719, 3.6f}, std::nullopt},
        {"unsure, 80 ms from the lag", {9720, 3.6f}, 9720},
        {"unsure, after the tap", {10150, 8}, std::nullopt},
        {"sure enough, 81 ms from the lag", {9719, 4}, 9719},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<SnapChoice> choice = ChooseSnap({c.start}, 10000, lag);
        EXPECT_EQ(choice ? std::optional<int>(choice->timeMs) : std::nullopt, c.expected);
        if (choice) {
            EXPECT_NEAR(choice->confidence, 0.1f, 0.01f) << "a case at the edge";
        }
    }
}

// A line's first syllable is often softer than its second: a start up to
// 250 ms before the chosen one, at least half as strong, begins the line.
TEST(ChooseSnap, TakesTheLinesFirstSyllable)
{
    const struct {
        const char* name;
        std::vector<PhraseStart> starts;
        int expected;
    } cases[] = {
        {"a softer syllable just before", {{9950, 6}, {10100, 12}}, 9950},
        {"too soft", {{9950, 5.9f}, {10100, 12}}, 10100},
        {"the closest of two", {{9900, 7}, {9950, 6}, {10100, 12}}, 9950},
        {"too far before", {{9849, 8}, {10100, 12}}, 10100},
        {"250 ms before is near enough", {{9850, 8}, {10100, 12}}, 9850},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ChooseSnap(c.starts, 10200, 100)->timeMs, c.expected);
    }
}

// Far from where the learned lag (200 ms) puts the line, a start counts 0.2
// of one there, but 0.4 when the tap lags it by more (a press can come up to
// 450 ms late) or when the tap comes 40-120 ms before it (a familiar line).
// Told by the confidence of a lone start of 10 (0.5 where the lag puts it).
TEST(ChooseSnap, CountsAStartFarFromTheLagByHowPressesGo)
{
    const struct {
        const char* name;
        int startMs;
        float confidence;
    } cases[] = {
        {"where the lag puts it", 9800, 0.5f},
        {"the tap 380 ms after it", 9620, 0.2f},
        {"the tap 40 ms before it", 10040, 0.2f},
        {"the tap 39 ms after it", 9961, 0.2f * 0.5f + 0.8f * 0.5f * std::exp(-0.5f * (161.0f / 60) * (161.0f / 60))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<SnapChoice> choice = ChooseSnap({{c.startMs, 10}}, 10000, 200);
        ASSERT_TRUE(choice);
        EXPECT_EQ(choice->timeMs, c.startMs);
        EXPECT_FLOAT_EQ(choice->confidence, c.confidence);
    }
}

// A start where no voiced pitch begins counts 0.2 of one where it clearly
// does, and as much in between: a drum in the line's first moments loses to
// the line's voiced start.
TEST(ChooseSnap, WeighsStartsByTheVoicedPitchBeginningThere)
{
    const struct {
        const char* name;
        PhraseStart drum, voiced;
        int expected;
    } cases[] = {
        {"unvoiced, 5 times as strong", {9850, 49.9f, 0.0f}, {9800, 10, 1.0f}, 9800},
        {"unvoiced, over 5 times as strong", {9850, 50.5f, 0.0f}, {9800, 10, 1.0f}, 9850},
        {"half voiced (0.6), 1.5 times as strong", {9850, 15.2f, 0.5f}, {9800, 10, 0.9f}, 9800},
        {"half voiced, over 1.53 times", {9850, 15.4f, 0.5f}, {9800, 10, 0.9f}, 9850},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both as near where the lag puts the line (9.825 s).
        EXPECT_EQ(ChooseSnap({c.drum, c.voiced}, 10000, 175)->timeMs, c.expected);
    }
}

// A start whose sound dies away from its attack counts 0.3 of one that holds
// as a sung syllable does, and as much in between: a plucked chord on the
// off-beat loses to the voice's entry unless over 3.3 times as strong. How
// clearly the chosen start is heard does not depend on it.
TEST(ChooseSnap, WeighsStartsByHowTheirSoundHolds)
{
    const struct {
        const char* name;
        PhraseStart pluck;
        int expected;
    } against[] = {
        {"dying, 3.3 times as strong", {9850, 33.2f, 1.0f, 0.0f}, 9800},
        {"dying, over 3.34 times as strong", {9850, 33.5f, 1.0f, 0.0f}, 9850},
        {"half held (0.65), as strong", {9850, 10, 1.0f, 0.5f}, 9800},
    };
    for (const auto& c : against) {
        SCOPED_TRACE(c.name);
        // Both as near where the lag puts the line (9.825 s).
        EXPECT_EQ(ChooseSnap({{9800, 10}, c.pluck}, 10000, 175)->timeMs, c.expected);
    }
    EXPECT_FLOAT_EQ(ChooseSnap({{9800, 10, 1.0f, 0.0f}}, 10000, 200)->confidence, 0.5f) << "a lone dying start";
    // Beside a start of 10, another as strong takes a quarter of the confidence
    // (0.5 less half of 1); a dying one 0.3 of that.
    const auto besidePluck = [](float held) {
        return ChooseSnap({{9800, 10}, {9850, 10, 1.0f, held}}, 10000, 175)->confidence;
    };
    EXPECT_NEAR(besidePluck(0.0f) / besidePluck(1.0f), 0.85f / 0.5f, 1e-4f);
}

// Where the line is expected after the line before: a start within 150 ms of
// it counts twice, one over 300 ms before it half. Told by the confidence of
// a lone start of 10 where the lag puts the line (0.5 as it is).
TEST(ChooseSnap, WeighsStartsByWhereTheLineIsExpected)
{
    const struct {
        const char* name;
        std::optional<int> expectedMs;
        float confidence;
    } cases[] = {
        {"nothing expected", std::nullopt, 0.5f},
        {"expected there", 9800, 1.0f},
        {"150 ms after it", 9950, 1.0f},
        {"151 ms after it", 9951, 0.5f},
        {"150 ms before it", 9650, 1.0f},
        {"300 ms before where it is expected", 10100, 0.5f},
        {"301 ms before", 10101, 0.25f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<SnapChoice> choice = ChooseSnap({{9800, 10}}, 10000, 200, {}, c.expectedMs);
        ASSERT_TRUE(choice);
        EXPECT_EQ(choice->timeMs, 9800);
        EXPECT_FLOAT_EQ(choice->confidence, c.confidence);
    }
}

// The time a syllable takes: over lines placed surely (above 0.3) one after
// the other, the time between their starts over the first one's syllables,
// the low fifth of these.
TEST(PaceOfSong, TakesTheLowEndOfTheTimesPerSyllableOfSurelyPlacedLines)
{
    const auto sure = [](int ms, int syllables) { return PlacedLine{ms, 0.9f, syllables}; };
    const struct {
        const char* name;
        std::vector<PlacedLine> lines;
        std::optional<int> pace;
    } cases[] = {
        // 180, 200, 220, 250, 400, 800 ms a syllable: the low fifth is the second.
        {"six pairs", {sure(0, 5), sure(900, 5), sure(1900, 5), sure(3000, 4), sure(4000, 5), sure(6000, 2), sure(7600, 1)}, 200},
        {"three pairs", {sure(0, 4), sure(1000, 4), sure(2000, 4), sure(2800, 1)}, 200},
        {"two pairs are too few", {sure(0, 4), sure(1000, 4), sure(2000, 4)}, std::nullopt},
        {"0.3 is not sure enough", {sure(0, 4), sure(1000, 4), {2000, 0.3f, 4}, sure(3000, 4), sure(4000, 4)}, std::nullopt},
        {"just over 0.3 is", {sure(0, 4), sure(1000, 4), {2000, 0.31f, 4}, sure(3000, 4), sure(4000, 4)}, 250},
        {"a line moved by the lag alone tells nothing", {sure(0, 4), sure(1000, 4), {2000, std::nullopt, 4}, sure(3000, 4), sure(4000, 4)}, std::nullopt},
        {"a line of no syllables tells nothing", {sure(0, 0), sure(1000, 4), sure(2000, 4), sure(3000, 0), sure(4000, 4)}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PaceOfSong(c.lines), c.pace);
    }
}

TEST(ChooseSnap, IsSurestOfAClearStartWhereTheLagPutsIt)
{
    const int lag = 200;
    const float clear = ChooseSnap({{9800, 30}}, 10000, lag)->confidence;
    const float weaker = ChooseSnap({{9800, 10}}, 10000, lag)->confidence;
    const float rivalled = ChooseSnap({{9800, 30}, {9700, 25}}, 10000, lag)->confidence;
    const float farFromLag = ChooseSnap({{9620, 30}}, 10000, lag)->confidence;
    const float lagOnly = ChooseSnap({}, 10000, lag)->confidence;
    EXPECT_FLOAT_EQ(clear, 1.0f);
    EXPECT_GT(clear, weaker);
    EXPECT_GT(clear, rivalled);
    EXPECT_GT(clear, farFromLag);
    EXPECT_GT(weaker, lagOnly);
    EXPECT_LT(lagOnly, kWeakSnapConfidence);
    EXPECT_GE(weaker, kWeakSnapConfidence);
}

TEST(ProposeSnaps, KeepsEveryLineAfterTheOneBeforeIt)
{
    // The first two lines would go to the same start; the second stays 50 ms
    // after the first (lines without text: nothing to sing before the next).
    const LrcContent content("[00:01.000]\n[00:01.020]\n[00:01.300]\n");
    const std::vector<PhraseStart> starts = {{800, 20}};
    const std::vector<SnapProposal> proposals = ProposeSnaps(content, starts);
    ASSERT_EQ(proposals.size(), 3u);
    EXPECT_EQ(proposals[0].newTimeMs, 800);
    EXPECT_EQ(proposals[1].newTimeMs, 800 + kSnapMinGapMs);
    EXPECT_EQ(proposals[2].newTimeMs, 1300 - kUsualTapLagMs) << "no start near: moved by the usual lag";
}

TEST(CountSyllables, CountsVowelGroupsOfLatinWordsAndEachHanKanaOrHangul)
{
    const struct {
        const char* text;
        int syllables;
    } cases[] = {
        {"", 0},
        {"Morning light is on the river", 8},
        {"rhythm", 1},  // a word without vowels is still sung
        {"don't stop", 2},
        {"河上洒满晨光", 6},
        {"一", 1},  // the first Han character
        {"こんにちは ー", 5},
        {"사랑해", 3},
        {"I love 你", 4},
        {"123 ...!", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CountSyllables(c.text), c.syllables);
    }
}

// The line before sings four syllables from 1.0 s: the next line's start is
// not taken before 1.4 s, even where the lag points.
TEST(ProposeSnaps, TakesNoStartBeforeTheLineBeforeCanHaveBeenSung)
{
    const LrcContent content("[00:01.200]go to the top\n[00:01.600]next\n[00:05.200]a\n[00:09.200]b\n");
    const std::vector<PhraseStart> starts = {{1000, 20}, {1350, 20}, {1450, 20}, {5000, 20}, {9000, 20}};
    const std::vector<SnapProposal> proposals = ProposeSnaps(content, starts);
    ASSERT_GE(proposals.size(), 2u);
    EXPECT_EQ(proposals[0].newTimeMs, 1000);
    EXPECT_EQ(proposals[1].newTimeMs, 1450);
}

// Lines sung straight on, four syllables a second: five clear lines teach
// the lag (200 ms) and the pace (250 ms a syllable). The sixth, pressed 50 ms
// early, has a start where the lag points and one where the line before
// ends, 260 ms after: the lag floor holds it where the lag puts it, pace or
// none (a start that far from the lag is no clear evidence).
TEST(ProposeSnaps, HoldsALineToTheLagOverTheSongsPace)
{
    std::string lrc;
    std::vector<PhraseStart> starts;
    for (int i = 0; i < 5; ++i) {
        lrc += "[00:0" + std::to_string(1 + i) + ".20]la la la la\n";
        starts.push_back({1000 * (i + 1), 20});
    }
    lrc += "[00:05.94]la la la la\n";
    starts.push_back({5740, 8});
    starts.push_back({6000, 11});
    const std::vector<SnapProposal> proposals = ProposeSnaps(LrcContent(lrc), starts);
    ASSERT_EQ(proposals.size(), 6u);
    EXPECT_EQ(proposals[5].newTimeMs, 5740);

    // With too few lines placed surely to learn the pace from, the same.
    const std::vector<SnapProposal> alone =
        ProposeSnaps(LrcContent("[00:01.20]la\n[00:02.20]la\n[00:03.20]la\n[00:05.94]la la la la\n"),
                     {{1000, 20}, {2000, 20}, {3000, 20}, {5740, 8}, {6000, 11}});
    ASSERT_EQ(alone.size(), 4u);
    EXPECT_EQ(alone[3].newTimeMs, 5740);
}

// The lag floor: every line where the file's lag puts it, unless a voiced
// start beats that point: a strong one near it, or one heard clearly anywhere
// in the window. Lines tapped 10.0 s, 20.0 s, ...
TEST(ProposeSnaps, HoldsEveryLineToTheFilesLagUnlessAClearStartBeatsIt)
{
    const std::string lrc = "[00:10.000]a\n[00:20.000]b\n[00:30.000]c\n[00:40.000]d\n";
    // Starts for the first three lines, lagMs before their taps; none for the last.
    const auto at = [](int lagMs) {
        std::vector<PhraseStart> starts;
        for (int s = 10; s <= 30; s += 10) starts.push_back({s * 1000 - lagMs, 20});
        return starts;
    };
    const struct {
        const char* name;
        std::vector<PhraseStart> starts;
        std::vector<int> moved;  // the new times
    } cases[] = {
        {"no start heard: where the usual lag puts them", {}, {9790, 19790, 29790, 39790}},
        {"clear starts agreeing on 150 ms: the line unheard moves by it too", at(150), {9850, 19850, 29850, 39850}},
        {"clear starts agreeing on -50 ms (tapped ahead)", at(-50), {10050, 20050, 30050, 40050}},
        {"a strong voiced start near the lag point: taken", {{9740, 20}}, {9740, 19790, 29790, 39790}},
        {"a faint one there: the lag point", {{9740, 4}}, {9790, 19790, 29790, 39790}},
        {"a strong unvoiced one there (the band's hit): the lag point", {{9740, 30, 0.4f}}, {9790, 19790, 29790, 39790}},
        {"a strong unvoiced start before it (a breath): the lag point", {{9650, 30, 0.2f}}, {9790, 19790, 29790, 39790}},
        {"a middling start 90 ms after it (a swell): the lag point", {{9880, 10}}, {9790, 19790, 29790, 39790}},
        {"a clear voiced start 140 ms before it (a late press): taken", {{9650, 40}}, {9650, 19790, 29790, 39790}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> moved;
        for (const SnapProposal& p : ProposeSnaps(LrcContent(lrc), c.starts)) moved.push_back(p.newTimeMs);
        EXPECT_EQ(moved, c.moved);
    }
}

// S on any one line puts it where Shift+S puts it, the file's lag learned
// from all its lines (the neighbours far enough not to hold it).
TEST(ProposeSnapOf, PutsALineWhereSnapAllPutsIt)
{
    const struct {
        const char* name;
        const char* lrc;
        std::vector<PhraseStart> starts;
    } cases[] = {
        {"a file with a lag of its own, one line unheard", "[00:10.00]a\n[00:20.00]b\n[00:30.00]c\n[00:40.00]d\n",
         {{9860, 20}, {19850, 25}, {29860, 20}}},
        {"the usual lag, one start taken", "[00:10.00]a\n[00:20.00]b\n[00:30.00]c\n", {{19760, 30}}},
        {"with an offset", "[offset:300]\n[00:10.30]a\n[00:20.30]b\n[00:30.30]c\n[00:40.30]d\n",
         {{9700, 20}, {19700, 20}, {29700, 20}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const LrcContent content(c.lrc);
        std::map<int, int> all;
        for (const SnapProposal& p : ProposeSnaps(content, c.starts)) all[p.tag] = p.newTimeMs;
        ASSERT_EQ(int(all.size()), content.Count());
        for (int tag = 0; tag < content.Count(); ++tag) {
            const std::optional<SnapProposal> one = ProposeSnapOf(content, c.starts, {}, tag);
            ASSERT_TRUE(one) << tag;
            EXPECT_EQ(one->newTimeMs, all[tag]) << tag;
        }
    }
}

TEST(WeakestFirst, ListsTheLeastSureFirstAndKeepsFileOrderAmongEquals)
{
    const std::vector<SnapProposal> proposals = {
        {0, 1, 0, 10, 0.9f}, {1, 2, 0, 10, 0.2f}, {2, 3, 0, 10, 0.5f}, {3, 4, 0, 10, 0.2f}};
    std::vector<int> tags;
    for (const SnapProposal& p : WeakestFirst(proposals)) tags.push_back(p.tag);
    EXPECT_EQ(tags, (std::vector<int>{1, 3, 2, 0}));
}

// Lines close together never snap onto one start: each stays after the one
// before it, at least kSnapMinGapMs, and before the one after it.
TEST(ProposeSnaps, KeepsEveryLineBetweenItsNeighbours)
{
    struct Case {
        const char* name;
        const char* lrc;
        std::vector<PhraseStart> starts;
        std::vector<int> moved;  // the new times, in file order
    };
    const Case cases[] = {
        {"two lines 150 ms apart, one start before both", "[00:03.70]a\n[00:03.85]b\n", {{3500, 20}}, {3500, 3640}},
        {"the second takes the next start after the first is sung", "[00:03.70]a\n[00:03.85]b\n",
         {{3500, 20}, {3620, 30}}, {3500, 3620}},
        {"a line does not jump past the next", "[00:05.00]a\n[00:05.10]b\n", {{5140, 30}}, {4790, 5140}},
        {"out of file order: by time", "[00:05.10]b\n[00:05.00]a\n", {{4950, 30}}, {5050, 4950}},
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
