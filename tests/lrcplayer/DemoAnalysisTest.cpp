// The analysis on the demo song: its phrase starts against the true line
// starts, and snap on lines tapped late. The demo's MP3 plays its sound about
// 25 ms after the times it was made with (the encoder's delay, which the file
// does not record), so a start found there is right.

#include "lrcplayer/analysis/PhraseStarts.h"
#include "lrcplayer/analysis/SongAnalysis.h"
#include "lrcplayer/analysis/SongDecoder.h"
#include "lrcplayer/analysis/Snap.h"
#include "tests/lrcplayer/DemoSong.h"
#include "tests/lrcplayer/DemoTimes.h"
#include "tests/unit/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

std::vector<PhraseStart> StartsOf(const std::vector<float>& samples)
{
    PhraseStartDetector detector(kAnalysisRate);
    detector.Process(samples.data(), samples.size());
    return detector.Finish();
}

// A snare-like hit: a burst of noise, louder than the voice in its band,
// fading within about 60 ms.
void AddDrumHit(std::vector<float>& samples, int atMs)
{
    unsigned seed = 12345u + unsigned(atMs);
    const long first = long(atMs) * kAnalysisRate / 1000;
    for (long i = 0; i < kAnalysisRate / 10 && first + i < long(samples.size()); ++i) {
        seed = seed * 1103515245u + 12345u;
        const float noise = float((seed >> 16) & 0x7FFF) / 16384.0f - 1.0f;
        samples[std::size_t(first + i)] += 0.5f * noise * std::exp(-float(i) / (kAnalysisRate * 0.015f));
    }
}

TEST(DemoAnalysis, FindsAClearPhraseStartAtEveryLine)
{
    const std::vector<PhraseStart> starts = StartsOf(Demo().samples);
    for (int truth : Demo().lineStartsMs) {
        SCOPED_TRACE(truth);
        const auto strongest = std::max_element(starts.begin(), starts.end(), [&](const PhraseStart& a, const PhraseStart& b) {
            const auto near = [&](const PhraseStart& s) { return std::abs(s.timeMs - truth) <= 400; };
            return std::make_pair(near(a), a.strength) < std::make_pair(near(b), b.strength);
        });
        ASSERT_NE(strongest, starts.end());
        EXPECT_GE(strongest->timeMs, truth);
        EXPECT_LE(strongest->timeMs, truth + 40);
        EXPECT_GE(strongest->strength, 10.0f);
    }
}

TEST(DemoAnalysis, SnapsLateTapsToTheLineStarts)
{
    const SnapErrors errors = SnapLateTaps(StartsOf(Demo().samples), Demo().lineStartsMs);
    EXPECT_LE(errors.median, 30);
    EXPECT_LE(errors.worst, 60);
}

// A drum hit in the quiet before each line rises as sharply as the voice but
// does not hold: snap still takes the voice, with the hit in every window (a
// hit is at least `before` ms from its line's start). 100 ms after a hit, the
// breath of "Here" is lost in the hit's tail: that line is heard from its
// vowel, 80 ms on.
TEST(DemoAnalysis, PrefersThePhraseStartOverADrumHitBeforeIt)
{
    const struct {
        int before;
        int worst;
    } cases[] = {{100, 85}, {200, 60}};
    for (const auto [before, worst] : cases) {
        SCOPED_TRACE(before);
        std::vector<float> samples = Demo().samples;
        for (int truth : Demo().lineStartsMs) {
            if (truth >= before) AddDrumHit(samples, truth - before);
        }
        const SnapErrors errors = SnapLateTaps(StartsOf(samples), Demo().lineStartsMs, 400 - before);
        EXPECT_LE(errors.median, 30);
        EXPECT_LE(errors.worst, worst);
    }
}

TEST(SongDecoder, ReportsWhatItCannotDecode)
{
    TempDir dir;
    dir.MakeFile("words.mp3", "not a song at all\n");
    for (const std::string& path : {dir / "missing.mp3", dir / "words.mp3", dir.Path()}) {
        SCOPED_TRACE(path);
        std::string error;
        std::size_t samples = 0;
        EXPECT_FALSE(DecodeSong(path, kAnalysisRate, [&](const float*, std::size_t n) { samples += n; }, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(samples, 0u);
    }
}

TEST(SongAnalysis, DecodesTheWholeSongOnce)
{
    PeakPyramid peaks(kAnalysisRate);
    SongAnalysisOutput output;
    output.peaks = &peaks;
    long long progress = 0;
    output.onProgress = [&](long long samples) { progress = samples; };
    std::string error;
    ASSERT_TRUE(AnalyzeSong(DemoPath("demo.mp3"), output, &error)) << error;
    EXPECT_EQ(peaks.SampleCount(), Demo().samples.size());
    EXPECT_EQ(progress, (long long)Demo().samples.size());
    EXPECT_NEAR(double(output.durationMs), 31000.0, 100.0);
    EXPECT_EQ(output.phraseStarts.size(), StartsOf(Demo().samples).size());
}

}  // namespace
