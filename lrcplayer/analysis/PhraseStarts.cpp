#include "lrcplayer/analysis/PhraseStarts.h"

#include "lrcplayer/analysis/PhraseWeighing.h"

#include <aubio/aubio.h>

#include <cmath>

namespace {

constexpr int kHopMs = 20;
constexpr unsigned kWindowAt16k = 512;
// The voice's presence band: consonants and the singer's formant stand out
// here, above most instruments' fundamentals and below the cymbals.
constexpr double kVoiceBandLowHz = 2000.0;
constexpr double kVoiceBandHighHz = 5000.0;
constexpr float kSilenceDb = -90.0f;

// A second-order Butterworth filter, high-pass or low-pass.
class Biquad {
public:
    enum Kind { HighPass, LowPass };
    Biquad(Kind kind, double cutoffHz, int sampleRate)
    {
        const double k = std::tan(M_PI * cutoffHz / sampleRate);
        const double norm = 1.0 / (1.0 + M_SQRT2 * k + k * k);
        m_b0 = kind == HighPass ? norm : k * k * norm;
        m_b1 = kind == HighPass ? -2.0 * m_b0 : 2.0 * m_b0;
        m_b2 = m_b0;
        m_a1 = 2.0 * (k * k - 1.0) * norm;
        m_a2 = (1.0 - M_SQRT2 * k + k * k) * norm;
    }
    float operator()(float x)
    {
        const double y = m_b0 * x + m_z1;
        m_z1 = m_b1 * x - m_a1 * y + m_z2;
        m_z2 = m_b2 * x - m_a2 * y;
        return float(y);
    }

private:
    double m_b0, m_b1, m_b2, m_a1, m_a2;
    double m_z1 = 0.0, m_z2 = 0.0;
};

struct AubioOnsetFree {
    void operator()(aubio_onset_t* o) const { del_aubio_onset(o); }
};
struct FvecFree {
    void operator()(fvec_t* v) const { del_fvec(v); }
};

}  // namespace

class PhraseStartDetector::Impl {
public:
    explicit Impl(int sampleRate)
        : hop(unsigned(sampleRate * kHopMs / 1000)),
          envelopeFrame(std::size_t(sampleRate * kEnvelopeMs / 1000)),
          highPass(Biquad::HighPass, kVoiceBandLowHz, sampleRate),
          lowPass(Biquad::LowPass, kVoiceBandHighHz, sampleRate),
          onset(new_aubio_onset("hfc", WindowFor(sampleRate), hop, unsigned(sampleRate))),
          input(new_fvec(hop)),
          found(new_fvec(1))
    {
        aubio_onset_set_minioi_ms(onset.get(), 50);
        aubio_onset_set_silence(onset.get(), -60);
    }

    // The same span of time at any rate, as a power of two.
    static unsigned WindowFor(int sampleRate)
    {
        unsigned window = kWindowAt16k;
        while (double(window) < kWindowAt16k * sampleRate / 16000.0) window *= 2;
        return window;
    }

    void TakeHopSample(float sample)
    {
        input->data[filled++] = sample;
        if (filled < hop) return;
        filled = 0;
        aubio_onset_do(onset.get(), input.get(), found.get());
        if (found->data[0] != 0) onsetsMs.push_back(int(std::lround(aubio_onset_get_last_ms(onset.get()))));
    }

    const unsigned hop;
    const std::size_t envelopeFrame;
    Biquad highPass;
    Biquad lowPass;
    std::unique_ptr<aubio_onset_t, AubioOnsetFree> onset;
    std::unique_ptr<fvec_t, FvecFree> input;
    std::unique_ptr<fvec_t, FvecFree> found;
    unsigned filled = 0;
    double frameEnergy = 0.0;
    std::size_t frameCount = 0;
    std::vector<int> onsetsMs;
};

PhraseStartDetector::PhraseStartDetector(int sampleRate) : m_impl(std::make_unique<Impl>(sampleRate)) {}

PhraseStartDetector::~PhraseStartDetector() = default;

void PhraseStartDetector::Process(const float* samples, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        m_impl->TakeHopSample(samples[i]);
        TakeEnvelopeSample(m_impl->lowPass(m_impl->highPass(samples[i])));
    }
}

void PhraseStartDetector::TakeEnvelopeSample(float sample)
{
    m_impl->frameEnergy += double(sample) * sample;
    if (++m_impl->frameCount < m_impl->envelopeFrame) return;
    const double meanSquare = m_impl->frameEnergy / double(m_impl->frameCount);
    m_envelope.push_back(std::max(kSilenceDb, float(10.0 * std::log10(meanSquare + 1e-12))));
    m_impl->frameEnergy = 0.0;
    m_impl->frameCount = 0;
}

std::vector<PhraseStart> PhraseStartDetector::Finish()
{
    return WeighOnsets(m_envelope, kEnvelopeMs, m_impl->onsetsMs);
}
