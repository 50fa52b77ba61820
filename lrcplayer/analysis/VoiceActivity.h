#pragma once
// Where the voice sounds, from its level (PhraseStarts.h: VoiceLevel), for
// placing words: a stretch of time is voiced where the level stands well
// above the quiet around it. What is loud and what is quiet is taken from the
// stretch itself and a little around it, so a soft song and a loud one are
// read alike.

#include "lrcplayer/analysis/PhraseStarts.h"

#include <optional>
#include <vector>

// Where the last voiced stretch between fromMs and toMs ends; nothing when
// the level is unknown there or nothing is voiced.
std::optional<int> VoiceEndMs(const VoiceLevel& voice, int fromMs, int toMs);

// The onsets between fromMs and toMs after which the voice sounds (a start in
// a pause, or under a held chord, is none of a word's).
std::vector<int> VoicedOnsetsMs(const std::vector<int>& onsetsMs, const VoiceLevel& voice, int fromMs, int toMs);

// Per onset, how far the voice's level rises over it: from the least just
// before to the most just after, in dB.
std::vector<float> OnsetRisesDb(const std::vector<int>& onsetsMs, const VoiceLevel& voice);

// Each onset moved back to the foot of its rise: the quietest moment in the
// little before it. An onset is found where the voice rises most sharply; a
// word begins where its sound starts to rise.
std::vector<int> RiseFeetMs(const std::vector<int>& onsetsMs, const VoiceLevel& voice);
