#include "lrcplayer/analysis/PhraseStarts.h"

#include "lrcplayer/analysis/PhraseWeighing.h"
#include "lrcplayer/analysis/VoiceSpectrum.h"

#include <algorithm>

namespace {

constexpr int kPeakHalfMs = 40;       // a peak is the highest within this either side
constexpr int kSurroundHalfMs = 1000;  // and clearly above the usual over this
constexpr int kUsualStepMs = 80;
constexpr float kAboveUsual = 1.3f;
constexpr float kSilenceDb = -90.0f;

}  // namespace

PhraseStartDetector::PhraseStartDetector(int sampleRate, int channels)
    : m_spectrum(std::make_unique<VoiceSpectrum>(sampleRate, channels))
{
}

PhraseStartDetector::~PhraseStartDetector() = default;

void PhraseStartDetector::Process(const float* samples, std::size_t count) { m_spectrum->Process(samples, count); }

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
    VoiceSpectrum::Result voice = m_spectrum->Finish();
    // Frame f is heard at offsetMs + f * kFrameMs: put silent frames before,
    // so that frame i is heard at i * kFrameMs.
    const long lead = voice.offsetMs / VoiceSpectrum::kFrameMs;
    voice.levelDb.insert(voice.levelDb.begin(), std::size_t(lead), kSilenceDb);
    voice.rise.insert(voice.rise.begin(), std::size_t(lead), 0.0f);
    return WeighOnsets(voice.levelDb, VoiceSpectrum::kFrameMs, PickOnsets(voice.rise, VoiceSpectrum::kFrameMs));
}
