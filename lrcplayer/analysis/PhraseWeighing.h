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
// The same, each start's rise raised by kSharpnessWeight dB for every step
// its onset's sharpness stands above the usual (kSharpestCounted steps at
// most), then weighted by how long it holds.
constexpr float kSharpnessWeight = 4.0f;
constexpr float kSharpestCounted = 4.0f;
// Starts in time order, one of each run closer than 60 ms: the clearer one,
// the earlier one when they are about as clear.
std::vector<PhraseStart> MergeNearby(const std::vector<PhraseStart>& starts);

std::vector<PhraseStart> WeighSharpOnsets(const std::vector<float>& envelope, int frameMs,
                                          const std::vector<Onset>& onsets);
