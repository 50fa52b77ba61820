/*
 * Tests PrintCheckTable. Column widths follow displayed width, so 月亮 counts four columns and both
 * names pad to ten. Scores are right-aligned, an empty found text prints "-", and the last column
 * says "earlier" or "now".
 */
#include "lrcplayer/cli/CheckReport.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

TEST(PrintCheckTable, LinesUpItsColumnsWhateverTheScript)
{
    const std::vector<CheckRow> rows = {
        {{"/m/月亮.mp3", "/m/月亮.lrc"}, 90, "", CheckVerdict::Fits, true},
        {{"/m/abcd.mp3", "/m/abcd.lrc"}, 5, "offset +1.000 s", CheckVerdict::Fixable, false},
    };
    std::ostringstream out;
    PrintCheckTable(rows, "/m", out);
    EXPECT_EQ(out.str(),
              "file      score  found            verdict  checked\n"
              "月亮.lrc     90  -                fits     earlier\n"
              "abcd.lrc      5  offset +1.000 s  fixable  now\n");
}

}  // namespace
