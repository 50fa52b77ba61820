/*
 * Estimates each word's share of a line's time. SyllablesOf counts vowel groups in a Latin word
 * and gives 1 for a word whose first letter is a Han character, kana or Hangul syllable.
 * SplitWords cuts the text at WordStarts. SungWordCount finds where a translation after a wide gap
 * begins.
 */
#include "lrcplayer/document/WordSyllables.h"

#include "lrcplayer/document/WordText.h"

#include <algorithm>

namespace {

bool IsVowel(char32_t c)
{
    static constexpr std::u32string_view kVowels =
        U"aeiouyAEIOUYàáâãäåæèéêëìíîïòóôõöøùúûüýÀÁÂÃÄÅÆÈÉÊËÌÍÎÏÒÓÔÕÖØÙÚÛÜÝ";
    return kVowels.find(c) != std::u32string_view::npos;
}

// Every code point from U+00C0 up counts as a letter, Han and kana included, so IsOwnWordText
// tests the first such letter.
bool IsLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c >= 0xC0; }

char32_t Lower(char32_t c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; }

bool IsOwnWordText(std::u32string_view word)
{
    const auto first = std::find_if(word.begin(), word.end(), IsLetter);
    return first != word.end() && IsOwnWord(*first);
}

bool HasWideGapAfter(std::u32string_view word)
{
    // Either two spaces in a row or one ideographic space marks the wide gap.
    return word.find(U"  ") != std::u32string_view::npos || word.find(U'\u3000') != std::u32string_view::npos;
}

}  // namespace

int SyllablesOf(std::u32string_view word)
{
    if (IsOwnWordText(word)) return 1;
    int groups = 0;
    bool inVowels = false;
    std::size_t last = std::u32string_view::npos;  // the last letter
    for (std::size_t i = 0; i < word.size(); ++i) {
        const bool vowel = IsVowel(word[i]);
        // A group starts at each vowel after a non-vowel: "breeze" has "ee" and "e", 2 groups,
        // which the final-e rule below brings to 1.
        if (vowel && !inVowels) ++groups;
        inVowels = vowel;
        if (IsLetter(word[i])) last = i;
    }
    // "the", "where", "breeze": a final e after a consonant is silent, but not
    // in "-le" ("little").
    if (groups > 1 && last != std::u32string_view::npos && last >= 2 && Lower(word[last]) == 'e' &&
        !IsVowel(word[last - 1]) && Lower(word[last - 1]) != 'l') {
        --groups;
    }
    // A word without vowels, such as "hmm", has 0 groups yet counts as 1.
    return std::max(groups, 1);
}

std::vector<std::u32string> SplitWords(std::u32string_view text)
{
    const std::vector<std::size_t> starts = WordStarts(text);
    std::vector<std::u32string> words;
    for (std::size_t k = 0; k < starts.size(); ++k) {
        // The last word runs to the end of the text, taking any spaces after it.
        const std::size_t end = k + 1 < starts.size() ? starts[k + 1] : text.size();
        words.emplace_back(text.substr(starts[k], end - starts[k]));
    }
    return words;
}

std::size_t SungWordCount(const std::vector<std::u32string>& words)
{
    for (std::size_t k = 1; k < words.size(); ++k) {
        // The split is at the first wide gap where the script changes: "hello world  你好" gives 2,
        // and "你好  hello" gives 2 as well.
        if (HasWideGapAfter(words[k - 1]) && IsOwnWordText(words[k - 1]) != IsOwnWordText(words[k])) return k;
    }
    return words.size();
}
