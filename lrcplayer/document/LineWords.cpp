/*
 * Splits a line's UTF-8 text into words by the kind of each code point (space, character that is a
 * word alone, mark joining the one before, punctuation, letter), gives Latin words a syllable
 * count from their vowel groups, and finds where a translation after a wide gap begins, working on
 * SplitLineWords' result.
 */
#include "lrcplayer/document/LineWords.h"

#include <cctype>
#include <utility>

namespace {

enum class Kind { Space, Single, Attached, Punctuation, Letter };

// One code point of UTF-8 and its length; a byte that starts no valid
// sequence counts as a letter of one byte, so no text is lost.
std::pair<char32_t, std::size_t> CodePointAt(std::string_view s, std::size_t pos)
{
    const auto lead = static_cast<unsigned char>(s[pos]);
    // The lead byte gives the length: 110xxxxx is 2 bytes, 1110xxxx 3, 11110xxx 4, so 0xE3 >> 4 ==
    // 14 gives 3; a continuation byte gives 0.
    const std::size_t length = lead < 0x80 ? 1 : lead >> 5 == 6 ? 2 : lead >> 4 == 14 ? 3 : lead >> 3 == 30 ? 4 : 0;
    if (length == 0 || pos + length > s.size()) return {lead, 1};
    // 0x7F >> length keeps the lead's payload bits: five for 2 bytes, four for 3, three for 4.
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(s[pos + i]);
        if (next >> 6 != 2) return {lead, 1};
        c = c << 6 | (next & 0x3F);
    }
    return {c, length};
}

bool In(char32_t c, char32_t first, char32_t last) { return c >= first && c <= last; }

bool IsHan(char32_t c)
{
    return In(c, 0x4E00, 0x9FFF) || In(c, 0x3400, 0x4DBF) || In(c, 0xF900, 0xFAFF) || In(c, 0x20000, 0x3FFFF);
}

// Small kana, the long-vowel mark and the sound marks join the kana before.
bool IsAttachedKana(char32_t c)
{
    static constexpr std::u32string_view kSmall =
        U"ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶー゛゜゙゚ゝゞヽヾ";
    return kSmall.find(c) != std::u32string_view::npos;
}

Kind KindOf(char32_t c)
{
    if (c == ' ' || c == '\t' || c == 0x3000 || c == 0xA0) return Kind::Space;
    if (c < 0x80) return std::isalnum(int(c)) ? Kind::Letter : Kind::Punctuation;
    // Small kana lie inside the kana block, so Attached must be tested before Single or each would
    // become a word.
    if (IsAttachedKana(c) || In(c, 0x0300, 0x036F)) return Kind::Attached;
    if (IsHan(c) || In(c, 0x3040, 0x30FF) || In(c, 0xAC00, 0xD7AF) || In(c, 0x31F0, 0x31FF)) return Kind::Single;
    if (In(c, 0x2000, 0x206F) || In(c, 0x3000, 0x303F) || In(c, 0xFF00, 0xFF0F) || In(c, 0xFF1A, 0xFF20) ||
        In(c, 0xFF3B, 0xFF40) || In(c, 0xFF5B, 0xFF65) || In(c, 0x00A1, 0x00BF)) {
        return Kind::Punctuation;
    }
    return Kind::Letter;
}

bool IsVowel(char c)
{
    switch (std::tolower(static_cast<unsigned char>(c))) {
    case 'a': case 'e': case 'i': case 'o': case 'u': case 'y': return true;
    default: return false;
    }
}

bool IsSingleWord(std::string_view text, const LineWord& word)
{
    return KindOf(CodePointAt(text, word.begin).first) == Kind::Single;
}

}  // namespace

int LatinSyllables(std::string_view word)
{
    int groups = 0;
    bool inVowels = false;
    std::size_t lastLetter = std::string_view::npos;
    for (std::size_t i = 0; i < word.size(); ++i) {
        // A byte 0xC3, the lead of a two-byte accented letter, counts as a vowel and its next byte
        // does not, so "café" has two groups.
        const bool vowel = IsVowel(word[i]) || static_cast<unsigned char>(word[i]) == 0xC3;  // à, é, ö...
        if (vowel && !inVowels) ++groups;
        inVowels = vowel;
        // Trailing punctuation stays in words, so the final-e test looks at the last letter:
        // "breeze," drops to 1, "little" keeps 2, "the" has one group and stays 1.
        if (std::isalpha(static_cast<unsigned char>(word[i])) || static_cast<unsigned char>(word[i]) >= 0x80) lastLetter = i;
    }
    // "the", "where", "breeze": a final e after a consonant is silent, but
    // not in "-le" ("little").
    if (groups > 1 && lastLetter != std::string_view::npos && lastLetter >= 2 &&
        std::tolower(static_cast<unsigned char>(word[lastLetter])) == 'e' && !IsVowel(word[lastLetter - 1]) &&
        std::tolower(static_cast<unsigned char>(word[lastLetter - 1])) != 'l') {
        --groups;
    }
    // A word with no vowel, "hmm" or "42", still takes one syllable.
    return groups < 1 ? 1 : groups;
}

std::vector<LineWord> SplitLineWords(std::string_view utf8)
{
    std::vector<LineWord> words;
    bool latinOpen = false;  // the last word is a Latin word still taking letters
    for (std::size_t pos = 0; pos < utf8.size();) {
        const auto [c, length] = CodePointAt(utf8, pos);
        const Kind kind = KindOf(c);
        const bool starts = kind == Kind::Single || (kind == Kind::Letter && !latinOpen) ||
                            (kind == Kind::Attached && words.empty());
        if (starts) {
            // The previous word ends where this one begins, so spaces and punctuation after it
            // belong to it.
            if (!words.empty()) words.back().end = pos;
            words.push_back({pos, utf8.size(), 1});
        }
        // Punctuation leaves a Latin word open, so "don't" and "well-known" stay one word; a space
        // or a lone character closes it.
        if (kind == Kind::Space || kind == Kind::Single) latinOpen = false;
        if (kind == Kind::Letter) latinOpen = true;
        pos += length;
    }
    for (LineWord& word : words) {
        if (!IsSingleWord(utf8, word)) word.syllables = LatinSyllables(utf8.substr(word.begin, word.end - word.begin));
    }
    return words;
}

std::size_t SungWordCount(std::string_view utf8, const std::vector<LineWord>& words)
{
    for (std::size_t k = 1; k < words.size(); ++k) {
        const std::string_view before = utf8.substr(words[k - 1].begin, words[k].begin - words[k - 1].begin);
        const bool wideGap = before.find("  ") != std::string_view::npos ||
                             before.find("\xE3\x80\x80") != std::string_view::npos;
        // before is the previous word with its trailing spaces; a cut needs the gap and a change
        // of script, so "hello world  你好" gives 2.
        if (wideGap && IsSingleWord(utf8, words[k - 1]) != IsSingleWord(utf8, words[k])) return k;
    }
    return words.size();
}
