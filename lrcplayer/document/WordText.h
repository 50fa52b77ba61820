#pragma once
// Words of lyric text, without tags: where a word starts, and which word tags
// a line edited as text keeps.
//
// A word is text up to a space, or a Han character, kana or Hangul syllable of
// its own; punctuation and spaces stay with the word before them.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

std::u32string CodePointsOf(std::string_view utf8);
std::string Utf8Of(std::u32string_view text);

// Han characters, kana and Hangul syllables: each one a word.
bool IsOwnWord(char32_t c);

// Whether a word starts at pos (pos < text.size()).
bool StartsWord(std::u32string_view text, std::size_t pos);

// Where each word of text starts.
std::vector<std::size_t> WordStarts(std::u32string_view text);

// A run of a line's text and the word tag before it (-1: none).
struct TaggedRun {
    int wordTag = -1;
    std::u32string text;
};

// `edited`, a new text for the runs `old`, as old runs kept and new text: a
// run is kept where it is unchanged and still a whole word, matched from the
// line's start (old[0, front)) and from its end (old[back, size)); the changed
// text between is `middle`, a run without a tag.
struct KeptRuns {
    std::size_t front = 0;
    std::u32string middle;
    std::size_t back = 0;
};
KeptRuns KeepUnchangedWords(const std::vector<TaggedRun>& old, std::u32string_view edited);
