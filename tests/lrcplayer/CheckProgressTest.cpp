/*
 * Tests CheckProgress. On a terminal it redraws one bar line in place after '\r', blanking what is
 * left of a longer line before, and shows the time left. Elsewhere it writes one line per finished
 * song: its count, its path relative to the root, and its verdict. Ended is fed each song's row,
 * Waited updates the time left, and Finish closes the output with a newline.
 */
#include "lrcplayer/cli/CheckProgress.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

const CheckRow kRow{{"/m/a/s.mp3", "/m/a/s.lrc"}, 72, "", CheckVerdict::Fixable, false};

TEST(CheckProgress, DrawsABarWithTheCountAndTheTimeLeftOnATerminal)
{
    std::ostringstream out;
    CheckProgress progress(out, true, 4, "/m");
    const auto start = CheckProgress::Clock::now();
    EXPECT_EQ(out.str(), "\r[..............................] 0/4  time left: after the first song");
    out.str({});
    progress.Ended(kRow, start + std::chrono::seconds(40));
    progress.Ended(kRow, start + std::chrono::seconds(50));
    // One song in 40 s, then two in 50 s: the songs left take as long each.
    // What is left of a longer line before is blanked out.
    EXPECT_EQ(out.str(), "\r[#######.......................] 1/4  2:00 left" + std::string(22, ' ') +
                             "\r[###############...............] 2/4  0:50 left");
    out.str({});
    // At 3650 s with two songs done, each takes 1825 s on average, so the two left take 3650 s,
    // shown as 1:00:50 once past an hour.
    progress.Waited(start + std::chrono::seconds(3650));
    progress.Finish();
    EXPECT_EQ(out.str(), "\r[###############...............] 2/4  1:00:50 left\n");
}

TEST(CheckProgress, WritesALinePerSongElsewhere)
{
    std::ostringstream out;
    CheckProgress progress(out, false, 2, "/m");
    progress.Ended(kRow);
    progress.Ended({{"/x/t.mp3", "/x/t.lrc"}, -1, "no sound", CheckVerdict::Unreadable, false});
    progress.Waited();
    progress.Finish();
    // A path under "/m" is shown relative to it and any other path whole; an Unreadable row has no
    // score, and Waited adds nothing here.
    EXPECT_EQ(out.str(), "[1/2] a/s.lrc: fixable (score 72)\n[2/2] /x/t.lrc: unreadable\n");
}

}  // namespace
