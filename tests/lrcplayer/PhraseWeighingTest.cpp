/*
 * Checks WeighOnsets, which takes a level envelope with one value per frame, the frame length and
 * detected onset times, and returns phrase starts with a time and a strength. A rise after a held
 * quiet stretch should come out strong and placed at the rise itself. Words inside a phrase and
 * short hits should weigh much less.
 */
#include "lrcplayer/analysis/PhraseWeighing.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int kFrameMs = 5;
constexpr float kQuiet = -60.0f;
constexpr float kLoud = -20.0f;

// A level envelope: quiet, with loud stretches [fromMs, toMs).
std::vector<float> Envelope(int lengthMs, std::vector<std::pair<int, int>> loud)
{
    // One level per 5 ms frame: a loud stretch [1000, 2000) sets frames 200 to 399.
    std::vector<float> levels(std::size_t(lengthMs / kFrameMs), kQuiet);
    for (auto [from, to] : loud) {
        for (int ms = from; ms < to; ms += kFrameMs) levels[std::size_t(ms / kFrameMs)] = kLoud;
    }
    return levels;
}

PhraseStart Only(const std::vector<PhraseStart>& starts)
{
    EXPECT_EQ(starts.size(), 1u);
    // If WeighOnsets returns nothing, {-1, 0} lets the test go on with the failure already
    // counted.
    return starts.empty() ? PhraseStart{-1, 0} : starts.front();
}

TEST(WeighOnsets, AStartAfterAQuietStretchThatHoldsIsStrong)
{
    const auto phrase = Envelope(3000, {{1000, 2000}});
    const PhraseStart start = Only(WeighOnsets(phrase, kFrameMs, {1030}));  // the detector comes a little late
    EXPECT_EQ(start.timeMs, 1000);
    EXPECT_GE(start.strength, 30.0f);

    // A phrase loud from the first frame has no quiet before it, yet it still counts as strong, at
    // 0.
    const PhraseStart atSongStart = Only(WeighOnsets(Envelope(3000, {{0, 1000}}), kFrameMs, {10}));
    EXPECT_EQ(atSongStart.timeMs, 0);
    EXPECT_GE(atSongStart.strength, 30.0f);
}

TEST(WeighOnsets, WordsInsideAPhraseAndDrumHitsAreWeak)
{
    const float phraseStart = Only(WeighOnsets(Envelope(3000, {{1000, 2000}}), kFrameMs, {1000})).strength;
    const struct {
        const char* name;
        std::vector<float> envelope;
        int onsetMs;
    } weak[] = {
        {"a word 150 ms into a phrase", Envelope(3000, {{1000, 2000}}), 1150},
        {"a drum hit in a quiet stretch", Envelope(3000, {{1000, 1040}}), 1000},
        {"a drum hit 100 ms before the phrase", Envelope(3000, {{900, 940}, {1000, 2000}}), 900},
    };
    for (const auto& c : weak) {
        SCOPED_TRACE(c.name);
        // Weak means less than a quarter of the strength of a real phrase start.
        EXPECT_LT(Only(WeighOnsets(c.envelope, kFrameMs, {c.onsetMs})).strength, phraseStart / 4);
    }
}

TEST(WeighOnsets, OneRiseReportedTwiceIsOneStart)
{
    // The onsets come unsorted. 1040 and 1010 both lie on the rise at 1000 and give a single
    // start.
    const auto starts = WeighOnsets(Envelope(3000, {{1000, 2000}}), kFrameMs, {1040, 1010});
    EXPECT_EQ(Only(starts).timeMs, 1000);
}

}  // namespace
