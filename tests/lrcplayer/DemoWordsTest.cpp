// Placing the demo song's words by themselves against their true starts, each
// word spoken on its own (samples/make-demo.sh). The benchmark prints the
// figures; this holds them to a looser bound.

#include "lrcplayer/analysis/LrcWordPlacing.h"
#include "lrcplayer/analysis/PhraseStarts.h"
#include "lrcplayer/analysis/SongAnalysis.h"
#include "tests/lrcplayer/DemoSong.h"
#include "tests/lrcplayer/DemoTimes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace {

// Reads demo.txt a line at a time; an unreadable file gives no lines, and nothing is then placed.
std::vector<std::string> DemoTexts()
{
    std::vector<std::string> lines;
    std::ifstream in(DemoPath("demo.txt"));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

struct DemoCues {
    std::vector<int> onsetsMs;
    VoiceLevel voice;
};

// Word onsets come from what Finish returns, and the voice level is read from the detector only
// after Finish.
DemoCues DemoAnalysed()
{
    PhraseStartDetector detector(kAnalysisRate);
    detector.Process(Demo().samples.data(), Demo().samples.size());
    DemoCues cues{WordOnsetsMs(detector.Finish()), {}};
    cues.voice = detector.Voice();
    return cues;
}

TEST(DemoWords, TruthHasAWordStartForEverySpokenWordFromTheLineStart)
{
    const auto truths = ReadDemoWordsMs(DemoPath("demo.words"));
    ASSERT_EQ(truths.size(), Demo().lineStartsMs.size());
    for (std::size_t i = 0; i < truths.size(); ++i) {
        // At least four starts per line: the line start and three words after it.
        ASSERT_GE(truths[i].size(), 4u);
        EXPECT_EQ(truths[i].front(), Demo().lineStartsMs[i]);
        EXPECT_TRUE(std::is_sorted(truths[i].begin(), truths[i].end()));
    }
}

TEST(DemoWords, PlacesTheWordsNearTheirTrueStarts)
{
    const DemoCues cues = DemoAnalysed();
    const auto errors = PlaceDemoWordErrors(DemoTexts(), ReadDemoWordsMs(DemoPath("demo.words")), cues.onsetsMs,
                                            31000, cues.voice);
    // Each placed line adds one error per word after its first, so a count below 38 means a line
    // was not placed.
    ASSERT_EQ(errors.size(), 38u);
    const WordErrors summary = SummarizeWordErrors(errors);
    // Looser than the benchmark's figures: half the words within 70 ms, and three quarters within
    // 100 ms.
    EXPECT_LE(summary.median, 70);
    EXPECT_GE(summary.shareWithin100, 0.75);
}

}  // namespace
