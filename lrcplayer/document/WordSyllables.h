#pragma once
// How much of a line's time each of its words likely takes, for placing
// words by themselves: a Han character, kana or Hangul syllable is one
// syllable; a Latin word has as many as its vowel groups, less a silent
// final e.

#include <string>
#include <string_view>
#include <vector>

// At least 1.
int SyllablesOf(std::u32string_view word);

// The words of a text without word tags, split as WordText.h splits them;
// text before the first word belongs to none.
std::vector<std::u32string> SplitWords(std::u32string_view text);

// How many words from the first are sung. A line that holds its words and,
// after a run of two or more spaces, a translation in another script (Latin
// words then Han characters, or the other way round) sings only the part
// before the run; otherwise every word.
std::size_t SungWordCount(const std::vector<std::u32string>& words);
