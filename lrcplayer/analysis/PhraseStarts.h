#pragma once
// Voice onsets: the moments a sung or spoken phrase begins.
//
// The mix is first reduced to the voice (lrcplayer/analysis/VoiceSeparation.h:
// the centre of the stereo image, percussion taken out, the voice's band);
// every sharp rise of what is left is an onset, and each is weighed by what a
// phrase start looks like: a quieter stretch before it, and sound that rises
// well above that stretch and holds for a while after it. A drum hit that
// got through rises but does not hold; a word in the middle of a phrase holds
// but has no quiet before it.

#include "lrcplayer/analysis/VoicedPitch.h"

#include <cstddef>
#include <memory>
#include <vector>

struct PhraseStart {
    int timeMs;
    // How clearly a phrase begins here: the rise in dB over the quieter
    // stretch before, weighted by how much of the next moments hold it.
    float strength;
    // 0..1: how clearly a voiced pitch in the voice's range begins here
    // (VoicedPitch.h); a drum or a hiss has none. A start given without it
    // counts as voiced.
    float voiced = 1.0f;
    // 0..1: how clearly the sound holds or swells after its attack (a sung
    // syllable's vowel, the words after it) rather than dying away from it (a
    // plucked chord, a drum); AttackHeld. A start given without it holds.
    float held = 1.0f;
};

class VoiceSeparation;

// How loud the voice sounds, one value per frameMs from the song's start
// (value i is heard at i * frameMs), held vowels included: where words can
// be, and where a line's singing ends.
struct VoiceLevel {
    int frameMs = 0;
    std::vector<float> db;
    // Its voiced pitch, frame by frame on the same frames.
    Voicing pitch;
};

class PhraseStartDetector {
public:
    // channels: 1 or 2 (interleaved); a stereo song's centre is weighed up.
    explicit PhraseStartDetector(int sampleRate, int channels = 1);
    ~PhraseStartDetector();
    PhraseStartDetector(const PhraseStartDetector&) = delete;
    PhraseStartDetector& operator=(const PhraseStartDetector&) = delete;

    // The song's samples in order: count frames of `channels` samples.
    void Process(const float* samples, std::size_t count);
    // Every onset with its strength, in time order.
    std::vector<PhraseStart> Finish();
    // The voice's level, once Finish has run.
    const VoiceLevel& Voice() const { return m_voice; }

private:
    std::unique_ptr<VoiceSeparation> m_separation;
    VoiceLevel m_voice;
};

// Where the sound of a start heard voiced at voicedMs begins: back through
// the hiss of a consonant (s, f, sh, ch, t) that comes straight before it.
int ConsonantStart(const std::vector<float>& hissDb, int frameMs, int voicedMs);

// How clearly the sound at timeMs holds after its attack, 0..1, from the
// voice's level (dB, one value per frameMs): the loudest of the 100-300 ms
// after it against the loudest of its first 40 ms.
float AttackHeld(const std::vector<float>& levelDb, int frameMs, int timeMs);

struct Onset;
// The onsets in a rise curve (one value per frameMs): the frames where it
// peaks, clearly above its usual level around them (the median over a
// second), with how far above.
std::vector<Onset> PickOnsets(const std::vector<float>& rise, int frameMs);
