// How much of a heard line with word tags is lit at a position: the share of
// the word being sung, a last word without an end tag sung for a while, and a
// translation after the words lit whole.

#include "lrcplayer/document/LrcDocument.h"
#include "lrcplayer/ui/KaraokeFill.h"

#include <gtest/gtest.h>

TEST(KaraokeFill, SungCharactersOfALineAtAPosition)
{
    const struct {
        const char* what;
        const char* lrc;  // one line; the next line at lineEndMs
        int lineEndMs;
        int positionMs;
        double sung;
    } cases[] = {
        {"halfway through the second word", "[00:01.00]<00:01.00>one <00:01.40>two <00:01.80>three<00:02.20>", 9000, 1600,
         4 + 1.5},
        {"the end tag ends the last word", "[00:01.00]<00:01.00>one <00:01.40>two<00:01.60>", 9000, 1500, 4 + 1.5},
        {"a last word without an end tag is sung for a second", "[00:01.00]<00:01.00>one <00:01.40>two", 9000, 1900,
         4 + 1.5},
        {"... all of it after that second", "[00:01.00]<00:01.00>one <00:01.40>two", 9000, 2500, 4 + 3},
        {"... or up to the next line, when that is sooner", "[00:01.00]<00:01.00>one <00:01.40>two", 1800, 1600,
         4 + 1.5},
        {"a translation is dark while the words are sung", "[00:01.00]<00:01.00>birds <00:01.40>sing  <00:02.00>鸟儿歌唱",
         9000, 1700, 6 + 2},
        {"a translation lights whole at its tag", "[00:01.00]<00:01.00>birds <00:01.40>sing  <00:02.00>鸟儿歌唱", 9000,
         2000, 12 + 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LrcDocument document;
        document.setBytes(c.lrc);
        ASSERT_EQ(document.rowCount(), 1);
        const std::vector<KaraokeWord> words = KaraokeWordsOf(document.words(0), 0, c.lineEndMs);
        EXPECT_DOUBLE_EQ(SungCharacters(words, c.positionMs), c.sung);
    }
}
