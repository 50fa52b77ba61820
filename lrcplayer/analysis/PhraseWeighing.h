#pragma once
// Weighing onsets as phrase starts, from the voice band's level around them.

#include "lrcplayer/analysis/PhraseStarts.h"

#include <vector>

// Each onset placed where its rise begins, with its strength (see
// PhraseStart), in time order. envelope: the level in dB, one value per
// frameMs; before the song's start counts as silence.
std::vector<PhraseStart> WeighOnsets(const std::vector<float>& envelope, int frameMs,
                                     const std::vector<int>& onsetsMs);

// An onset with how sharply the voice rose there: the rise's peak over its
// usual level around (1: as usual).
struct Onset {
    int timeMs;
    float sharpness;
};
// The same, each start's strength raised by kSharpnessWeight dB for every
// step its onset's sharpness stands above the usual.
constexpr float kSharpnessWeight = 4.0f;
std::vector<PhraseStart> WeighOnsets(const std::vector<float>& envelope, int frameMs,
                                     const std::vector<Onset>& onsets);
