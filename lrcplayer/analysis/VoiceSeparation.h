#pragma once
// What is left of a mix when what is not the voice is taken out, frame by
// frame: the short-time spectrum (FFTW) of the centre of the stereo image
// (mid less sides: voices are mixed to the centre, panned instruments and wide
// pads are not), its percussive part taken out by harmonic-percussive
// separation (median filtering across time and across frequency: a drum or a
// hi-hat is a short burst over many bins, a voice's harmonics hold for a while
// in a few), in the voice's band only.
//
// From that: the voice's level in dB and how sharply it rises, one value per
// kFrameMs each, for the onsets and their weighing.

#include "lrcplayer/analysis/VoicedPitch.h"

#include <cstddef>
#include <memory>
#include <vector>

class VoiceSeparation {
public:
    static constexpr int kFrameMs = 8;

    // channels: 1 or 2, the samples interleaved.
    VoiceSeparation(int sampleRate, int channels);
    ~VoiceSeparation();
    VoiceSeparation(const VoiceSeparation&) = delete;
    VoiceSeparation& operator=(const VoiceSeparation&) = delete;

    // count frames of `channels` samples each.
    void Process(const float* interleaved, std::size_t count);

    struct Result {
        std::vector<float> levelDb;  // the voice's level, per frame
        std::vector<float> rise;     // the voice's rise into each frame (spectral flux, >= 0)
        // The centre's hiss (2.5-7.5 kHz, what a held s, f or sh makes) in
        // dB, a short burst (a hi-hat) taken out.
        std::vector<float> hissDb;
        // The harmonic part's level in dB before what is held is taken out:
        // high while the voice sounds, vowels held included (levelDb is
        // mostly what begins).
        std::vector<float> soundingDb;
        // How periodic the harmonic part is, frame by frame (VoicedPitch.h).
        Voicing voicing;
        // The time of frame 0's middle: frame f is heard at offsetMs + f * kFrameMs.
        int offsetMs = 0;
    };
    Result Finish();

private:
    class Impl;
    std::unique_ptr<Impl> m_impl;
};
