#pragma once
// How much of a line with word tags has been sung at a position: every word
// before the one being sung, and of that one the share of its time gone by;
// an unsung translation after the words lights whole at its tag. Pure; the
// lyric view fills that much of the line's text.

#include "lrcplayer/document/LrcDocument.h"

#include <vector>

struct KaraokeWord {
    int textBegin = 0;   // in the line's text, in characters
    int textLength = 0;  // without the spaces after it
    int startMs = 0;     // heard
    int endMs = 0;       // heard: its end tag, the next word's start, or a while after its start
                         // (a translation: its start)
};

// A last word without an end tag is sung this long (or up to the line's end, if sooner).
constexpr int kKaraokeLastWordMs = 1000;

// The timed words of a row's line (LrcDocument::words), in heard times;
// lineEndMs: where the next line begins.
std::vector<KaraokeWord> KaraokeWordsOf(const std::vector<LrcWord>& words, int offsetMs, int lineEndMs);

// Characters of the line's text sung at positionMs (fractional within a
// word); 0 before the first word.
double SungCharacters(const std::vector<KaraokeWord>& words, int positionMs);
