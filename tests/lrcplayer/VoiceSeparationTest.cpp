/*
 * Tests the separation of a stereo mix's centre and the onset helpers built on it. Synthetic 16
 * kHz stereo tones go through VoiceSeparation's Process and then Finish, and the per-frame level
 * and rise are read back by time, counted from the result's offsetMs. PickOnsets, WeighSharpOnsets
 * and ConsonantStart are checked on hand-built frame vectors, with tables of cases placed just
 * either side of each threshold.
 */
#include "lrcplayer/analysis/PhraseStarts.h"
#include "lrcplayer/analysis/PhraseWeighing.h"
#include "lrcplayer/analysis/VoiceSeparation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr int kRate = 16000;

// Stereo samples: a 440 Hz tone from fromMs on, at `left` and `right` gains.
std::vector<float> Tone(int lengthMs, int fromMs, float left, float right)
{
    // Samples are interleaved left and right, two floats per frame: 1000 ms at 16 kHz gives 2 *
    // 16000 = 32000 floats.
    std::vector<float> samples(std::size_t(2 * kRate * lengthMs / 1000), 0.0f);
    // The loop starts at the sample frame for fromMs (300 ms gives 4800). The bound 2 * i + 1 <
    // size keeps the right channel's write in range.
    for (std::size_t i = std::size_t(kRate * fromMs / 1000); 2 * i + 1 < samples.size(); ++i) {
        const float s = 0.3f * float(std::sin(2 * M_PI * 440.0 * double(i) / kRate));
        samples[2 * i] = left * s;
        samples[2 * i + 1] = right * s;
    }
    return samples;
}

VoiceSeparation::Result Analyze(const std::vector<float>& stereo)
{
    VoiceSeparation spectrum(kRate, 2);
    // Process takes a count of stereo frames, which is half the number of floats.
    spectrum.Process(stereo.data(), stereo.size() / 2);
    return spectrum.Finish();
}

float LevelAt(const VoiceSeparation::Result& r, int ms)
{
    // Converts a time in ms to the result's frame index, measured from offsetMs.
    return r.levelDb[std::size_t((ms - r.offsetMs) / VoiceSeparation::kFrameMs)];
}

TEST(VoiceSeparation, WeighsUpTheCentreAndTakesOutWhatIsPanned)
{
    const VoiceSeparation::Result centre = Analyze(Tone(1000, 300, 1.0f, 1.0f));
    const VoiceSeparation::Result panned = Analyze(Tone(1000, 300, 1.0f, 0.0f));
    EXPECT_GT(LevelAt(centre, 400), -40.0f);
    // These tests expect -90 dB wherever no centre signal is left.
    EXPECT_EQ(LevelAt(panned, 400), -90.0f) << "a hard-panned tone has no centre";
    EXPECT_EQ(LevelAt(centre, 200), -90.0f) << "silence before the tone";
}

TEST(VoiceSeparation, KeepsTheEntryOfAToneAndTakesOutWhatItHolds)
{
    const VoiceSeparation::Result r = Analyze(Tone(1200, 300, 1.0f, 1.0f));
    EXPECT_GT(LevelAt(r, 350), LevelAt(r, 1000) + 30.0f) << "a held tone fades out of the voice's level";
    const std::size_t entry = std::size_t((300 - r.offsetMs) / VoiceSeparation::kFrameMs);
    float riseAtEntry = 0.0f;
    // The rise is searched from two frames before the entry to five after it, so a peak a frame or
    // so off still counts.
    for (std::size_t f = entry - 2; f < entry + 6; ++f) riseAtEntry = std::max(riseAtEntry, r.rise[f]);
    EXPECT_GT(riseAtEntry, 0.1f);
    EXPECT_LT(r.rise[std::size_t((900 - r.offsetMs) / VoiceSeparation::kFrameMs)], 0.001f) << "nothing rises in a held tone";
}

TEST(PickOnsets, FindsPeaksAboveTheUsualRiseWithTheirSharpness)
{
    constexpr int kFrameMs = 8;
    std::vector<float> rise(400, 1.0f);
    rise[100] = 5.0f;   // five times the usual
    // With a usual rise of 1.0, a value of exactly 1.3 is not picked and 1.31 is, so the cut must
    // be strictly above 1.3.
    rise[250] = 1.3f;   // not clearly above: exactly the threshold
    rise[300] = 1.31f;  // just above it
    const std::vector<Onset> onsets = PickOnsets(rise, kFrameMs);
    ASSERT_EQ(onsets.size(), 2u);
    EXPECT_EQ(onsets[0].timeMs, 100 * kFrameMs);
    EXPECT_FLOAT_EQ(onsets[0].sharpness, 5.0f);
    EXPECT_EQ(onsets[1].timeMs, 300 * kFrameMs);
    EXPECT_FLOAT_EQ(onsets[1].sharpness, 1.31f);
}

TEST(WeighSharpOnsets, AddsFourDbPerStepOfSharpnessUpToFourSteps)
{
    std::vector<float> envelope(400, -60.0f);
    for (std::size_t f = 200; f < 300; ++f) envelope[f] = -20.0f;
    // The baseline is the plain WeighOnsets strength for one onset at 1000 ms. With 5 ms frames
    // that is frame 200, where the envelope jumps from -60 to -20 dB.
    const float plain = WeighOnsets(envelope, 5, {1000}).front().strength;
    const struct {
        float sharpness;
        float added;
    } cases[] = {{1.0f, 0.0f}, {0.5f, 0.0f}, {2.5f, 6.0f}, {5.0f, 16.0f}, {9.0f, 16.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sharpness);
        EXPECT_FLOAT_EQ(WeighSharpOnsets(envelope, 5, {{1000, c.sharpness}}).front().strength, plain + c.added);
    }
}

// The hiss of an s or f straight before a voiced start is where the line
// begins; a hit's fading hiss is not, nor hiss further back than 160 ms.
TEST(ConsonantStart, ReachesBackThroughAHeldHissOnly)
{
    constexpr int kFrameMs = 8;
    // Builds 300 frames at -60 dB and writes the given runs, as frames at a level, one after
    // another from frame 100.
    const auto hiss = [](std::vector<std::pair<int, float>> runs) {
        std::vector<float> db(300, -60.0f);
        int frame = 100;
        for (auto [frames, level] : runs) {
            for (int i = 0; i < frames; ++i) db[std::size_t(frame++)] = level;
        }
        return db;
    };
    // Hiss runs end at frame 100 + their frames; the voiced start is there.
    const struct {
        const char* name;
        std::vector<float> db;
        int voicedFrame;
        int startFrame;
    } cases[] = {
        {"no hiss", hiss({}), 120, 120},
        {"80 ms of held hiss", hiss({{10, -30.0f}}), 110, 100},
        {"hiss 5.9 dB up is none", hiss({{10, -54.1f}}), 110, 110},
        {"hiss 6 dB up counts", hiss({{10, -54.0f}}), 110, 100},
        {"no further back than 160 ms", hiss({{30, -30.0f}}), 130, 110},
        {"a hit's fading hiss", hiss({{3, -10.0f}, {3, -20.0f}, {3, -35.0f}}), 109, 109},
        {"a hit's tail ahead of a held hiss", hiss({{2, -10.0f}, {8, -30.0f}}), 110, 110},
        {"a held hiss 10 dB louder further back", hiss({{2, -20.0f}, {8, -30.0f}}), 110, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Frames are converted to ms at 8 ms each, both for the voiced start passed in and for the
        // start expected back.
        EXPECT_EQ(ConsonantStart(c.db, kFrameMs, c.voicedFrame * kFrameMs), c.startFrame * kFrameMs);
    }
}

}  // namespace
