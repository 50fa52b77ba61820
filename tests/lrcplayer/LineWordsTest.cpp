// Splitting a line's text into words, and how many syllables each has.

#include "lrcplayer/document/LineWords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Turns each word's byte range back into its text, so that cases can be written as strings. end is
// one past the word's last byte.
std::vector<std::string> WordsOf(const std::string& text)
{
    std::vector<std::string> words;
    for (const LineWord& word : SplitLineWords(text)) words.push_back(text.substr(word.begin, word.end - word.begin));
    return words;
}

// A word keeps the spaces and punctuation that follow it. Leading spaces, and a line of only
// spaces and dots, belong to no word. Small kana and the long-vowel mark join the character before
// them.
TEST(LineWords, SplitsAtSpacesAndGivesEachHanKanaAndHangulItsOwnWord)
{
    const struct {
        std::string text;
        std::vector<std::string> words;
    } cases[] = {
        {"And all the joy", {"And ", "all ", "the ", "joy"}},
        {"Hello, world!  ", {"Hello, ", "world!  "}},
        {"  leading spaces", {"leading ", "spaces"}},
        {"don't rock-n-roll", {"don't ", "rock-n-roll"}},
        {"河上洒满晨光", {"河", "上", "洒", "满", "晨", "光"}},
        {"你好，世界。", {"你", "好，", "世", "界。"}},
        {"きょうは", {"きょ", "う", "は"}},
        {"カーテン", {"カー", "テ", "ン"}},
        {"사랑해 요", {"사", "랑", "해 ", "요"}},
        {"river  河上", {"river  ", "河", "上"}},
        {"我love你", {"我", "love", "你"}},
        {"", {}},
        {" ... ", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(WordsOf(c.text), c.words);
    }
}

TEST(LineWords, WordsCoverTheTextAfterTheFirstWithoutGaps)
{
    // Quotes, a dash with no spaces around it and a change of script, so any gap between words
    // would show.
    const std::string text = "  \"Stay\" 陪我 until—the evening ";
    const std::vector<LineWord> words = SplitLineWords(text);
    ASSERT_FALSE(words.empty());
    // Only the spaces before the first word are left out. From there each word begins where the
    // last one ended, and the last word reaches the text's end.
    for (std::size_t k = 1; k < words.size(); ++k) EXPECT_EQ(words[k].begin, words[k - 1].end);
    EXPECT_EQ(words.back().end, text.size());
}

// "Every" gives 3 and "hmm" gives 1, so y counts as a vowel and a word with no vowel group still
// counts as one syllable.
TEST(LineWords, CountsSyllablesByVowelGroupsLessASilentE)
{
    const struct {
        const char* word;
        int syllables;
    } cases[] = {
        {"joy", 1}, {"the", 1}, {"breeze", 1}, {"where ", 1}, {"river,", 2},
        {"little", 2}, {"gentle", 2}, {"evening", 3}, {"lighter", 2},
        {"Morning", 2}, {"café", 2}, {"42", 1}, {"hmm", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(LatinSyllables(c.word), c.syllables);
    }
    // A Latin word's syllables come from its vowel groups, while a Han character always counts
    // one.
    const std::vector<LineWord> words = SplitLineWords("Every 河 word");
    ASSERT_EQ(words.size(), 3u);
    EXPECT_EQ(words[0].syllables, 3);
    EXPECT_EQ(words[1].syllables, 1);
    EXPECT_EQ(words[2].syllables, 1);
}

// Two spaces, or one full-width space, between two scripts mark what follows as a translation, so
// only the words before the gap are sung.
TEST(LineWords, ATranslationInAnotherScriptAfterAWideGapIsNotSung)
{
    const struct {
        std::string text;
        std::size_t sung;
    } cases[] = {
        {"Morning light  河上洒满晨光", 2},
        {"河上洒满  Morning light", 4},
        {"河上洒满\xE3\x80\x80Morning", 4},
        {"Morning  light", 2},       // one script: a double space is only a space
        {"Morning light 河上", 4},   // one space: both are sung
        {"Morning light  河上  more", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SungWordCount(c.text, SplitLineWords(c.text)), c.sung);
    }
}

}  // namespace
