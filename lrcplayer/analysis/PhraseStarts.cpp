#include "lrcplayer/analysis/PhraseStarts.h"

#include "lrcplayer/analysis/PhraseWeighing.h"
#include "lrcplayer/analysis/VoiceSeparation.h"

#include <algorithm>

namespace {

constexpr int kPeakHalfMs = 40;       // a peak is the highest within this either side
constexpr int kSurroundHalfMs = 1000;  // and clearly above the usual over this
constexpr int kUsualStepMs = 80;
constexpr float kAboveUsual = 1.3f;
constexpr float kSilenceDb = -90.0f;
// A consonant's hiss before a voiced start: at most this long, this far above
// the hiss of the stretch before it.
constexpr int kLongestConsonantMs = 160;
constexpr int kBeforeConsonantMs = 400;
constexpr float kHissAboveDb = 6.0f;
constexpr double kHitFadeDb = 10.0;
// An attack's first moments, and the stretch after it that a held or
// swelling sound is still loud in; falling this far (dB) from the attack to
// that stretch holds nothing, rising to it holds fully.
constexpr int kAttackMs = 40;
constexpr int kHeldFromMs = 100;
constexpr int kHeldToMs = 300;
constexpr float kDiesDb = -6.0f;
constexpr float kHoldsDb = 3.0f;

}  // namespace

PhraseStartDetector::PhraseStartDetector(int sampleRate, int channels)
    : m_separation(std::make_unique<VoiceSeparation>(sampleRate, channels))
{
}

PhraseStartDetector::~PhraseStartDetector() = default;

void PhraseStartDetector::Process(const float* samples, std::size_t count) { m_separation->Process(samples, count); }

// The usual level of the rise around every frame: the median over
// kSurroundHalfMs either side, taken every kUsualStepMs.
std::vector<float> UsualRise(const std::vector<float>& rise, int frameMs)
{
    const long n = long(rise.size()), half = kSurroundHalfMs / frameMs, step = std::max(1, kUsualStepMs / frameMs);
    std::vector<float> usual(rise.size());
    std::vector<float> around;
    for (long f = 0; f < n; f += step) {
        around.assign(rise.begin() + std::max(0L, f - half), rise.begin() + std::min(n, f + half + 1));
        std::nth_element(around.begin(), around.begin() + std::ptrdiff_t(around.size() / 2), around.end());
        std::fill(usual.begin() + f, usual.begin() + std::min(n, f + step), around[around.size() / 2]);
    }
    return usual;
}

// A consonant's hiss holds up to the voice; a drum hit's fades.
bool FadesLikeAHit(const std::vector<float>& hissDb, long from, long to)
{
    const long third = (to - from) / 3;
    if (third < 1) return false;
    const auto mean = [&](long a, long b) {
        double sum = 0.0;
        for (long f = a; f < b; ++f) sum += hissDb[std::size_t(f)];
        return sum / double(b - a);
    };
    return mean(from, from + third) - mean(to - third, to) > kHitFadeDb;
}

int ConsonantStart(const std::vector<float>& hissDb, int frameMs, int voicedMs)
{
    const long voiced = voicedMs / frameMs;
    const long earliest = std::max(0L, voiced - kLongestConsonantMs / frameMs);
    const long before = std::max(0L, voiced - kBeforeConsonantMs / frameMs);
    if (earliest <= before || voiced > long(hissDb.size())) return voicedMs;
    std::vector<float> quiet(hissDb.begin() + before, hissDb.begin() + earliest);
    std::nth_element(quiet.begin(), quiet.begin() + std::ptrdiff_t(quiet.size() / 2), quiet.end());
    const float threshold = quiet[quiet.size() / 2] + kHissAboveDb;
    long start = voiced;
    while (start > earliest && hissDb[std::size_t(start - 1)] >= threshold) {
        // Far louder hiss further back is a hit's tail: no consonant's to follow.
        if (hissDb[std::size_t(start - 1)] > hissDb[std::size_t(voiced - 1)] + kHitFadeDb) return voicedMs;
        --start;
    }
    return FadesLikeAHit(hissDb, start, voiced) ? voicedMs : int(start * frameMs);
}

float AttackHeld(const std::vector<float>& levelDb, int frameMs, int timeMs)
{
    const auto loudest = [&](int fromMs, int toMs) {
        float best = kSilenceDb;
        for (long f = std::max(0, fromMs) / frameMs; f < toMs / frameMs && f < long(levelDb.size()); ++f) {
            best = std::max(best, levelDb[std::size_t(f)]);
        }
        return best;
    };
    const float change = loudest(timeMs + kHeldFromMs, timeMs + kHeldToMs) - loudest(timeMs, timeMs + kAttackMs);
    return std::clamp((change - kDiesDb) / (kHoldsDb - kDiesDb), 0.0f, 1.0f);
}

std::vector<Onset> PickOnsets(const std::vector<float>& rise, int frameMs)
{
    const long n = long(rise.size());
    const long peakHalf = kPeakHalfMs / frameMs;
    const std::vector<float> usual = UsualRise(rise, frameMs);
    std::vector<Onset> onsets;
    for (long f = 0; f < n; ++f) {
        const float here = rise[std::size_t(f)];
        if (here <= 0.0f) continue;
        const long from = std::max(0L, f - peakHalf), to = std::min(n, f + peakHalf + 1);
        if (*std::max_element(rise.begin() + from, rise.begin() + to) > here) continue;
        if (f > from && rise[std::size_t(f) - 1] == here) continue;  // a flat top counts once
        const float sharpness = here / std::max(usual[std::size_t(f)], 1e-9f);
        if (sharpness > kAboveUsual) onsets.push_back({int(f * frameMs), sharpness});
    }
    return onsets;
}

std::vector<PhraseStart> PhraseStartDetector::Finish()
{
    VoiceSeparation::Result voice = m_separation->Finish();
    // Frame f is heard at offsetMs + f * kFrameMs: put silent frames before,
    // so that frame i is heard at i * kFrameMs.
    const long lead = voice.offsetMs / VoiceSeparation::kFrameMs;
    voice.levelDb.insert(voice.levelDb.begin(), std::size_t(lead), kSilenceDb);
    voice.rise.insert(voice.rise.begin(), std::size_t(lead), 0.0f);
    voice.hissDb.insert(voice.hissDb.begin(), std::size_t(lead), kSilenceDb);
    voice.soundingDb.insert(voice.soundingDb.begin(), std::size_t(lead), kSilenceDb);
    voice.voicing.periodicity.insert(voice.voicing.periodicity.begin(), std::size_t(lead), 0.0f);
    voice.voicing.periodMs.insert(voice.voicing.periodMs.begin(), std::size_t(lead), 0.0f);
    voice.voicing.energy.insert(voice.voicing.energy.begin(), std::size_t(lead), 0.0f);
    m_voice = {VoiceSeparation::kFrameMs, std::move(voice.soundingDb), voice.voicing};
    std::vector<PhraseStart> starts =
        WeighSharpOnsets(voice.levelDb, VoiceSeparation::kFrameMs, PickOnsets(voice.rise, VoiceSeparation::kFrameMs));
    for (PhraseStart& start : starts) {
        // The pitch begins at the vowel, after the consonant's hiss.
        start.voiced = PitchBeginning(voice.voicing, start.timeMs);
        start.timeMs = ConsonantStart(voice.hissDb, VoiceSeparation::kFrameMs, start.timeMs);
    }
    std::stable_sort(starts.begin(), starts.end(), [](const PhraseStart& a, const PhraseStart& b) { return a.timeMs < b.timeMs; });
    starts = MergeNearby(starts);
    for (PhraseStart& start : starts) start.held = AttackHeld(m_voice.db, m_voice.frameMs, start.timeMs);
    return starts;
}
