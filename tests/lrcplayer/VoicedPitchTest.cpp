#include "lrcplayer/analysis/PhraseStarts.h"
#include "lrcplayer/analysis/VoicedPitch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

constexpr int kRate = 16000;
constexpr int kSize = 512;
constexpr int kFrameMs = 8;
constexpr int kLowBin = 5;  // 156 Hz, as the voice's band begins
constexpr int kBins = 155;

// The magnitudes of bins kLowBin.. of one Hann-windowed frame of samples.
std::vector<float> FrameSpectrum(const std::vector<float>& samples)
{
    std::vector<float> magnitudes;
    for (int k = kLowBin; k < kLowBin + kBins; ++k) {
        double re = 0.0, im = 0.0;
        for (int i = 0; i < kSize; ++i) {
            const double w = 0.5 - 0.5 * std::cos(2 * M_PI * i / kSize);
            re += w * samples[std::size_t(i)] * std::cos(2 * M_PI * k * i / kSize);
            im -= w * samples[std::size_t(i)] * std::sin(2 * M_PI * k * i / kSize);
        }
        magnitudes.push_back(float(std::hypot(re, im)));
    }
    return magnitudes;
}

std::vector<float> Harmonics(double hz, int count)
{
    std::vector<float> samples(kSize);
    for (int i = 0; i < kSize; ++i) {
        for (int h = 1; h <= count; ++h) samples[std::size_t(i)] += float(std::sin(2 * M_PI * hz * h * i / kRate) / h);
    }
    return samples;
}

std::vector<float> Noise()
{
    std::mt19937 random(7);
    std::normal_distribution<float> normal(0.0f, 0.3f);
    std::vector<float> samples(kSize);
    for (float& s : samples) s = normal(random);
    return samples;
}

Voicing MeasureOne(const std::vector<float>& samples)
{
    return MeasureVoicing(FrameSpectrum(samples), 1, kBins, kLowBin, kSize, kRate, kFrameMs);
}

// A sung vowel's harmonics are periodic at its pitch; noise (a hi-hat, a
// consonant's hiss) is not.
TEST(MeasureVoicing, FindsThePitchOfHarmonicsAndNoneInNoise)
{
    const struct {
        const char* name;
        std::vector<float> samples;
        float periodicity, periodMs;
    } cases[] = {
        {"a voice at 200 Hz", Harmonics(200.0, 12), 0.95f, 5.0f},
        {"a voice at 125 Hz, its fundamental under the band", Harmonics(125.0, 20), 0.75f, 8.0f},
        {"a voice at 400 Hz", Harmonics(400.0, 6), 0.95f, 2.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Voicing v = MeasureOne(c.samples);
        EXPECT_GE(v.periodicity[0], c.periodicity);
        EXPECT_NEAR(v.periodMs[0], c.periodMs, 0.07f);
    }
    const Voicing noise = MeasureOne(Noise());
    EXPECT_LT(noise.periodicity[0], 0.5f);
    EXPECT_GT(noise.energy[0], 0.0f);
    const Voicing silence = MeasureOne(std::vector<float>(kSize, 0.0f));
    EXPECT_EQ(silence.periodicity[0], 0.0f);
    EXPECT_EQ(silence.energy[0], 0.0f);
}

// Frames of 8 ms: up to 400 ms at `before` (periodicity, energy, period),
// from there on at `after`.
Voicing Steps(float pBefore, float eBefore, float periodBefore, float pAfter, float eAfter, float periodAfter)
{
    Voicing v{kFrameMs, {}, {}, {}};
    for (int f = 0; f < 100; ++f) {
        const bool after = f >= 50;
        v.periodicity.push_back(after ? pAfter : pBefore);
        v.energy.push_back(after ? eAfter : eBefore);
        v.periodMs.push_back(after ? periodAfter : periodBefore);
    }
    return v;
}

// The periodicity after a start, times the share of the periodic energy
// after it that was not there before on the same pitch.
TEST(PitchBeginning, WeighsAPitchThatBeginsAgainstWhatWasThereBefore)
{
    const struct {
        const char* name;
        Voicing voicing;
        int atMs;
        float expected;
    } cases[] = {
        {"out of silence", Steps(0, 0, 0, 0.9f, 1, 5), 400, 0.9f},
        {"over half its periodic energy before, on its pitch", Steps(0.9f, 0.5f, 5, 0.9f, 1, 5), 400, 0.45f},
        {"on a pitch under 6 % away: the same", Steps(0.9f, 0.5f, 5.29f, 0.9f, 1, 5), 400, 0.45f},
        {"on a pitch over 6 % away: another", Steps(0.9f, 0.5f, 5.31f, 0.9f, 1, 5), 400, 0.9f},
        {"held all through", Steps(0.9f, 1, 5, 0.9f, 1, 5), 600, 0.0f},
        {"louder before: nothing begins", Steps(0.9f, 2, 5, 0.9f, 1, 5), 400, 0.0f},
        {"noise after", Steps(0, 0, 0, 0.1f, 1, 3), 400, 0.1f},
        {"a start just before the change: a quarter of it unvoiced", Steps(0, 0, 0, 0.9f, 1, 5), 360, 0.675f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(PitchBeginning(c.voicing, c.atMs), c.expected, 0.01f);
    }
    EXPECT_EQ(PitchBeginning(Voicing{}, 400), 0.0f) << "nothing measured";
    EXPECT_EQ(PitchBeginning(Steps(0, 0, 0, 0.9f, 1, 5), 900), 0.0f) << "past the end";
}

// The stereo mixes below: 2.5 s of the centre, a sung 200 Hz vowel held from
// 1.5 s to 2 s after whatever comes at 0.5 s.
std::vector<float> CentreMix() { return std::vector<float>(std::size_t(2 * kRate * 5 / 2), 0.0f); }

void AddSungVowel(std::vector<float>& stereo)
{
    for (int i = 3 * kRate / 2; i < 2 * kRate; ++i) {
        float s = 0.0f;
        for (int h = 1; h <= 12; ++h) s += 0.1f * float(std::sin(2 * M_PI * 200.0 * h * i / kRate) / h);
        stereo[std::size_t(2 * i)] = stereo[std::size_t(2 * i + 1)] = s;
    }
}

std::vector<PhraseStart> PhraseStartsOf(const std::vector<float>& stereo)
{
    PhraseStartDetector detector(kRate, 2);
    detector.Process(stereo.data(), stereo.size() / 2);
    return detector.Finish();
}

PhraseStart StartNear(const std::vector<PhraseStart>& starts, int ms)
{
    for (const PhraseStart& s : starts) {
        if (std::abs(s.timeMs - ms) <= 40) return s;
    }
    ADD_FAILURE() << "no start near " << ms;
    return PhraseStart{};
}

// Through the whole analysis, a stereo mix of the centre: a burst of noise
// (a snare) at 0.5 s, a sung 200 Hz vowel at 1.5 s. Each is a phrase start;
// only the vowel's is voiced.
TEST(PhraseStartDetector, TellsAVoicedStartFromANoiseBurst)
{
    std::vector<float> stereo = CentreMix();
    std::mt19937 random(3);
    std::normal_distribution<float> normal(0.0f, 0.3f);
    for (int i = kRate / 2; i < kRate / 2 + kRate / 5; ++i) {
        const float s = normal(random) * float(std::exp(-double(i - kRate / 2) / (0.04 * kRate)));
        stereo[std::size_t(2 * i)] = stereo[std::size_t(2 * i + 1)] = s;
    }
    AddSungVowel(stereo);
    const std::vector<PhraseStart> starts = PhraseStartsOf(stereo);
    const auto near = [&](int ms) { return StartNear(starts, ms); };
    EXPECT_LT(near(500).voiced, 0.5f);
    EXPECT_GT(near(1500).voiced, 0.95f);
}

// How a start's sound holds after its attack, from the voice's level (8 ms
// frames, the attack at 400 ms): the loudest of 100-300 ms after it against
// the loudest of its first 40 ms; falling 6 dB holds nothing, rising 3 dB
// holds fully.
TEST(AttackHeld, TellsADyingSoundFromAHeldOne)
{
    const struct {
        const char* name;
        float dbPerSecond;  // from the attack on
        float expected;
    } cases[] = {
        {"a vowel held at its level", 0.0f, 6.0f / 9.0f},
        {"a line swelling 20 dB/s", 20.0f, 1.0f},
        {"a pluck dying 30 dB/s", -30.0f, 3.0f / 9.0f},
        {"a hit dying 60 dB/s", -60.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<float> level(50, -60.0f);
        for (int f = 0; f < 100; ++f) level.push_back(c.dbPerSecond * float(f * kFrameMs) / 1000.0f);
        EXPECT_NEAR(AttackHeld(level, kFrameMs, 400), c.expected, 0.03f);
    }
    EXPECT_EQ(AttackHeld(std::vector<float>(60, -20.0f), kFrameMs, 400), 0.0f) << "the song ends after the attack";
}

// Through the whole analysis, the centre of a stereo mix: a plucked chord
// dying from its attack at 0.5 s (its high harmonics first), a sung 200 Hz
// vowel held from 1.5 s.
TEST(PhraseStartDetector, TellsAHeldVowelFromAPluck)
{
    std::vector<float> stereo = CentreMix();
    for (int i = kRate / 2; i < kRate; ++i) {
        const double t = double(i - kRate / 2) / kRate;
        float s = 0.0f;
        for (double hz : {220.0, 277.2, 329.6}) {
            for (int h = 1; h <= 8; ++h) s += 0.05f * float(std::sin(2 * M_PI * hz * h * t) * std::exp(-t * (4 + 2 * h)) / h);
        }
        stereo[std::size_t(2 * i)] = stereo[std::size_t(2 * i + 1)] = s;
    }
    AddSungVowel(stereo);
    const std::vector<PhraseStart> starts = PhraseStartsOf(stereo);
    const auto near = [&](int ms) { return StartNear(starts, ms); };
    // The harmonic part's level smears a pluck's attack over its first 100 ms
    // or so: it has fallen 1-2 dB by then, a held vowel not at all.
    EXPECT_NEAR(near(500).held, 0.43f, 0.1f);
    EXPECT_NEAR(near(1500).held, 6.0f / 9.0f, 0.03f);
}

}  // namespace
