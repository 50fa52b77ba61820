// Snap on small field songs, one per way a mix hides a line's start (made by
// tests/field/make-field.py at build time): hi-hats on every sixteenth, lines
// back to back, lines opening on a soft consonant, the voice 6 dB under the
// band, Mandarin. Each song's two tap passes are snapped as the command line
// snaps them; the bound is loose (accuracy is the benchmark's), but an
// analysis that hears the band instead of the voice misses it.

#include "lrcplayer/analysis/SnapProposals.h"
#include "lrcplayer/analysis/SongAnalysis.h"
#include "tests/field/FieldSong.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kNearMs = 100;

class FieldSnap : public testing::TestWithParam<const char*> {};

TEST_P(FieldSnap, PutsMostLinesNearTheirStarts)
{
    const std::string name = GetParam();
    const std::optional<FieldSong> song = ReadFieldSong(FIELD_TEST_SONGS, name);
    ASSERT_TRUE(song) << "no " << name << " in " << FIELD_TEST_SONGS;
    SongAnalysisOutput analysis;
    std::string error;
    ASSERT_TRUE(AnalyzeSong(std::string(FIELD_TEST_SONGS) + "/" + name + ".mp3", analysis, &error)) << error;
    std::vector<int> errors;
    for (const std::vector<int>& taps : song->tapPasses) {
        std::vector<int> snapped = taps;
        for (const SnapProposal& p : ProposeSnaps(LrcContent(FieldLrc(*song, taps)), analysis.phraseStarts)) {
            snapped[std::size_t(p.tag)] = p.newTimeMs;
        }
        for (std::size_t i = 0; i < taps.size(); ++i) errors.push_back(std::abs(snapped[i] - song->lineStartsMs[i]));
    }
    ASSERT_FALSE(errors.empty());
    std::sort(errors.begin(), errors.end());
    const auto near = std::count_if(errors.begin(), errors.end(), [](int e) { return e <= kNearMs; });
    EXPECT_LE(errors[errors.size() / 2], kNearMs);
    EXPECT_GE(2 * near, long(errors.size())) << "fewer than half the lines within " << kNearMs << " ms";
}

INSTANTIATE_TEST_SUITE_P(Songs, FieldSnap,
                         testing::Values("t-busy-hats", "t-back-to-back", "t-soft-start", "t-under", "t-mandarin"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param + 2;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace
