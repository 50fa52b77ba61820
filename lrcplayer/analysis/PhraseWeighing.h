#pragma once
// Weighing onsets as phrase starts, from the voice band's level around them.

#include "lrcplayer/analysis/PhraseStarts.h"

#include <vector>

// Each onset placed where its rise begins, with its strength (see
// PhraseStart), in time order. envelope: the level in dB, one value per
// frameMs; before the song's start counts as silence.
std::vector<PhraseStart> WeighOnsets(const std::vector<float>& envelope, int frameMs,
                                     const std::vector<int>& onsetsMs);
