/*
 * Tests EvenlySpacedMarks, which for n lines of a song gives n - 1 stamped marks at k / n of the
 * duration, formatted by MarkText as mm:ss.mmm. Cases cover even splits, zero and negative line
 * counts, non-finite or negative durations, and how float products make up each part of a mark.
 */
#include "timing/EvenSpacing.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <string>
#include <vector>

namespace {

std::string MarkText(const TimeMark& mark)
{
    char text[32];
    // Minutes and seconds are padded to two digits and millis to three: 1 min 15 s 999 ms gives
    // "01:15.999".
    std::snprintf(text, sizeof text, "%02u:%02u.%03u", unsigned{mark.minutes},
                  unsigned{mark.seconds}, unsigned{mark.millis});
    return text;
}

std::vector<std::string> MarkTexts(const std::vector<TimeMark>& marks)
{
    std::vector<std::string> texts;
    for (const TimeMark& mark : marks) {
        // Every mark is checked as stamped while it is formatted, inside whichever test calls
        // this.
        EXPECT_EQ(mark.stamped, 1);
        texts.push_back(MarkText(mark));
    }
    return texts;
}

struct SpacingCase {
    const char* name;
    double duration;
    int lineCount;
    std::vector<std::string> expected;
};

// 200 s over 4 lines give marks at 50, 100 and 150 s. Zero duration still gives lineCount - 1
// marks, all at zero, and one line or fewer gives none.
const SpacingCase kSpacingCases[] = {
    {"even split", 200.0, 4, {"00:50.000", "01:40.000", "02:30.000"}},
    {"two lines split once", 61.0, 2, {"00:30.500"}},
    {"zero duration", 0.0, 3, {"00:00.000", "00:00.000"}},
    {"one line has no marks", 200.0, 1, {}},
    {"no lines", 200.0, 0, {}},
    {"negative line count", 200.0, -3, {}},
};

TEST(EvenlySpacedMarks, SplitsTheSongOverTheLines)
{
    for (const SpacingCase& c : kSpacingCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MarkTexts(EvenlySpacedMarks(c.duration, c.lineCount)), c.expected);
    }
}

// The interval 150000 / 22 ms held as a float makes mark 10 fall at
// 74999.998 ms; the seconds and minutes come from their own products
// (75.0000016 s) while the millis are cut from the milliseconds.
TEST(EvenlySpacedMarks, EachPartIsCutFromItsOwnProduct)
{
    const std::vector<TimeMark> marks = EvenlySpacedMarks(150.0, 22);
    // 22 lines give 21 marks; index 10 is the eleventh, at 11 / 22 of 150 s.
    ASSERT_EQ(marks.size(), 21u);
    EXPECT_EQ(MarkText(marks[10]), "01:15.999");
}

TEST(EvenlySpacedMarks, OddDurationsGiveValidMarks)
{
    // NaN, infinity, the largest double and negative durations must still give lineCount - 1 = 4
    // stamped marks.
    const double oddDurations[] = {std::numeric_limits<double>::quiet_NaN(),
                                   std::numeric_limits<double>::infinity(),
                                   std::numeric_limits<double>::max(), -1e300, -5.0};
    for (const double duration : oddDurations) {
        SCOPED_TRACE(duration);
        const std::vector<TimeMark> marks = EvenlySpacedMarks(duration, 5);
        ASSERT_EQ(marks.size(), 4u);
        for (const TimeMark& mark : marks) {
            EXPECT_EQ(mark.stamped, 1);
        }
    }
}

}  // namespace
