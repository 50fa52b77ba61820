// How many syllables a word has, and which words of a line are sung.

#include "lrcplayer/document/WordSyllables.h"
#include "lrcplayer/document/WordText.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::u32string> Words(const char* utf8) { return SplitWords(CodePointsOf(utf8)); }

TEST(WordSyllables, CountsVowelGroupsLessASilentEAndOneForEachHanKanaOrHangul)
{
    const struct {
        const char* word;
        int syllables;
    } cases[] = {
        {"joy", 1}, {"the", 1}, {"breeze", 1}, {"where ", 1}, {"river,", 2}, {"little", 2},
        {"gentle", 2}, {"evening", 3}, {"lighter", 2}, {"Morning", 2}, {"café", 2}, {"42", 1},
        {"hmm", 1}, {"河", 1}, {"好，", 1}, {"き", 1}, {"랑", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(SyllablesOf(CodePointsOf(c.word)), c.syllables);
    }
}

TEST(WordSyllables, SplitsAsTheWordTagsDo)
{
    const std::vector<std::u32string> words = Words("  \"Stay\" 陪我 until");
    const std::vector<std::u32string> expected = {U"Stay\" ", U"陪", U"我 ", U"until"};
    EXPECT_EQ(words, expected);
    EXPECT_TRUE(Words(" ... ").empty());
}

TEST(WordSyllables, ATranslationInAnotherScriptAfterAWideGapIsNotSung)
{
    const struct {
        const char* text;
        std::size_t sung;
    } cases[] = {
        {"Morning light  河上洒满晨光", 2},
        {"河上洒满  Morning light", 4},
        {"河上洒满\u3000Morning", 4},
        {"Morning light  河上  more", 2},
        {"Morning  light", 2},      // one script: a wide gap is only a space
        {"Morning light 河上", 4},  // one space: all of it is sung
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SungWordCount(Words(c.text)), c.sung);
    }
}

}  // namespace
