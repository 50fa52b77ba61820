#pragma once
// The words of a line's text, for timing a line that has no word tags yet:
// the text is split at spaces, and each Han character, kana or Hangul
// syllable is a word of its own; punctuation and spaces stay with the word
// before them. Each word knows how many syllables it likely has, which is how
// much of the line's time it takes when words are placed by themselves.

#include <cstddef>
#include <string_view>
#include <vector>

struct LineWord {
    std::size_t begin;  // byte offsets in the UTF-8 text; end is the next
    std::size_t end;    // word's begin (or the text's end)
    int syllables;      // at least 1
};

// Text before the first word (spaces, a leading quote) belongs to none.
std::vector<LineWord> SplitLineWords(std::string_view utf8);

// Likely syllables of one Latin word: its vowel groups, less a silent final e.
int LatinSyllables(std::string_view word);

// The words that are sung. A line that holds its words and, after a run of
// two or more spaces, a translation in another script (Latin words then Han
// characters, or the other way round) sings only the part before the run.
// Every word counts when there is no such part.
std::size_t SungWordCount(std::string_view utf8, const std::vector<LineWord>& words);
