#pragma once
// Placing the words of a line by themselves, from the line's time and where
// sung syllables begin. Pure: the onsets come in as a list of times, so any
// onset finder can feed it.
//
// Each word takes time in proportion to its syllables (and a little of its
// own, for its consonants). The first word starts at the line's time; every
// later word starts on an onset. Of all the ways to put the words on the
// onsets in order, the one taken keeps each word's length closest to its
// share at one steady pace (the pace tried from fast to slow), with the last
// word's syllables reaching the end of the voice when it is known (else the
// last onset heard before the next line). A
// line with fewer onsets than words is spread at a usual pace instead, each
// word drawn to the onset nearest it within kWordDrawMs.

#include <optional>
#include <vector>

constexpr int kWordDrawMs = 150;

struct WordPlacingInput {
    int lineStartMs = 0;
    int limitMs = 0;              // the next line's time, or the song's end
    std::vector<int> syllables;   // per word; 0 for a word that is not sung
    std::vector<int> onsetsMs;    // onsets of the song, in time order
    // Where the line's singing ends, when the voice's level tells: no word
    // starts after it.
    std::optional<int> voiceEndMs;
    // Per onset, how sharply the voice rises there (dB; a word spoken after a
    // breath rises more than a syllable within one): the clearer ones are
    // taken first. Empty: all alike.
    std::vector<float> onsetRisesDb;
};

// Below this confidence a placing is weak: the window marks it.
constexpr float kWeakWordsConfidence = 0.4f;

struct PlacedWords {
    std::vector<int> startsMs;    // one per word, rising; the first is the line's time
    std::optional<int> endMs;     // where the last sung word likely ends
    // 0..1: words on onsets at a steady pace are sure, less so the more their
    // lengths stray from it; words spread for want of onsets are weak.
    float confidence = 1.0f;
};

PlacedWords PlaceWords(const WordPlacingInput& input);
