#pragma once
// Voiced, pitched sound in the voice's range (80-1000 Hz), frame by frame:
// how periodic each frame of the separated voice is, from its autocorrelation
// (the inverse FFT of its power spectrum, corrected for the analysis window),
// and at which period. A sung vowel is periodic; a drum, a hi-hat or a
// consonant's hiss is not.
//
// A phrase start is where such a pitch begins: voiced after it, and unvoiced
// or on another pitch before it. A held pad is pitched too, but its pitch
// began long before.

#include <cstddef>
#include <vector>

struct Voicing {
    int frameMs = 0;
    // 0..1 per frame: the autocorrelation's highest peak over the voice's
    // periods, against the frame's energy.
    std::vector<float> periodicity;
    std::vector<float> periodMs;  // the period at that peak
    std::vector<float> energy;    // the frame's energy (autocorrelation at lag 0)
};

// spectrum: frames x bins magnitudes, bin b being FFT bin lowBin + b of an
// fftSize-point transform of Hann-windowed frames at sampleRate.
Voicing MeasureVoicing(const std::vector<float>& spectrum, std::size_t frames, int bins, int lowBin, int fftSize,
                       int sampleRate, int frameMs);

// How clearly a voiced pitch begins at timeMs, 0..1: the periodicity just
// after it, times the share of the periodic energy after it that was not
// there just before (only the same pitch counts as already there; a quiet
// frame counts for little, whatever its periodicity).
float PitchBeginning(const Voicing& voicing, int timeMs);
