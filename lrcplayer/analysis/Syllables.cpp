/*
 * Counts the syllables a UTF-8 lyric line sings. It decodes the text one code point at a time and
 * gathers ASCII letters, plus apostrophes inside a word, into words. Each word counts its runs of
 * vowels, and at least one. Each Han, kana or Hangul syllable character counts one on its own.
 */
#include "lrcplayer/analysis/Syllables.h"

#include <cctype>

namespace {

// The next code point of utf8 from i (advanced past it); a broken byte is
// taken alone.
char32_t NextCodePoint(std::string_view utf8, std::size_t& i)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(utf8[k]); };
    const unsigned char lead = byte(i);
    // The sequence length comes from the lead byte: 0xE3 gives (0xE3 >> 4) == 0xE, so 3. A stray
    // continuation byte such as 0x9C falls to 1 and is skipped alone.
    const int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    // Stops at the end of the text, so a cut-off sequence reads no further; i still moves past its
    // full length, which ends the caller's loop.
    for (int k = 1; k < length && i + std::size_t(k) < utf8.size(); ++k) code = (code << 6) | (byte(i + std::size_t(k)) & 0x3F);
    i += std::size_t(length);
    return code;
}

bool IsSyllableCharacter(char32_t c)
{
    return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) ||  // Han
           (c >= 0x3041 && c <= 0x30FF && c != 0x30FC && c != 0x30FB) ||     // kana, not ー or ・
           (c >= 0xAC00 && c <= 0xD7A3);                                      // Hangul syllables
}

bool IsVowel(char32_t c)
{
    // c is always ASCII here, because only Latin letters and the apostrophe reach this call.
    switch (std::tolower(int(c))) {
    case 'a': case 'e': case 'i': case 'o': case 'u': case 'y': return true;
    default: return false;
    }
}

bool IsLatinLetter(char32_t c) { return c < 0x80 && std::isalpha(int(c)); }

}  // namespace

int CountSyllables(std::string_view utf8)
{
    int syllables = 0;
    int wordVowelGroups = 0;
    bool inWord = false, inVowels = false;
    const auto endWord = [&] {
        // A word with no vowel, such as "hmm", still counts 1; "beautiful" has the runs eau, i and
        // u, so it counts 3.
        if (inWord) syllables += wordVowelGroups > 0 ? wordVowelGroups : 1;
        inWord = inVowels = false;
        wordVowelGroups = 0;
    };
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t c = NextCodePoint(utf8, i);
        // An apostrophe only continues a word already begun, so "don't" stays one word with one
        // vowel run.
        if (IsLatinLetter(c) || (inWord && c == '\'')) {
            inWord = true;
            const bool vowel = IsVowel(c);
            if (vowel && !inVowels) ++wordVowelGroups;
            inVowels = vowel;
            continue;
        }
        endWord();
        if (IsSyllableCharacter(c)) ++syllables;
    }
    endWord();
    return syllables;
}
