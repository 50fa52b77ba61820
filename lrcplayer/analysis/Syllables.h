#pragma once
// How many syllables a lyric line sings, counted from its text: a Latin word
// its groups of vowels (at least one), each Han character, kana or Hangul
// syllable one. Digits and punctuation sing nothing.

#include <string_view>

int CountSyllables(std::string_view utf8);
