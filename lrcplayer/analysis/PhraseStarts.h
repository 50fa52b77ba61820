#pragma once
// Voice onsets: the moments a sung or spoken phrase begins.
//
// aubio's onset detector finds every onset (a word, a drum hit, a chord); each
// is then weighed by what a phrase start looks like in the voice band: a
// quieter stretch before it, and sound that rises well above that stretch and
// holds for a while after it. A drum hit rises but does not hold; a word in
// the middle of a phrase holds but has no quiet before it.

#include <cstddef>
#include <memory>
#include <vector>

struct PhraseStart {
    int timeMs;
    // How clearly a phrase begins here: the rise in dB over the quieter
    // stretch before, weighted by how much of the next moments hold it.
    float strength;
};

class PhraseStartDetector {
public:
    explicit PhraseStartDetector(int sampleRate);
    ~PhraseStartDetector();
    PhraseStartDetector(const PhraseStartDetector&) = delete;
    PhraseStartDetector& operator=(const PhraseStartDetector&) = delete;

    // The song's samples, mono, in order.
    void Process(const float* samples, std::size_t count);
    // Every onset with its strength, in time order.
    std::vector<PhraseStart> Finish();

    // The voice band's level in dB, one value per kEnvelopeMs.
    static constexpr int kEnvelopeMs = 5;
    const std::vector<float>& Envelope() const { return m_envelope; }

private:
    class Impl;
    void TakeEnvelopeSample(float sample);

    std::unique_ptr<Impl> m_impl;
    std::vector<float> m_envelope;
};
