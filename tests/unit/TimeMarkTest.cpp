/*
 * Checks TimeMark's 8-byte layout and PositionToMark, which splits a position in seconds into
 * minutes, seconds and millis, with stamped set to 1. The position is first rounded to whole
 * microseconds, then millis are cut. So 59.9999996 becomes 60.000000 s, or 1:00.000, while
 * 83.4567894 becomes 1:23.456. Minutes wrap modulo 256: 15420.5 s is 257 min 0.5 s and gives
 * 1:00.500.
 */
#include "timing/TimeMark.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// 1 + 1 + 2 + 4 bytes with no padding.
static_assert(sizeof(TimeMark) == 8, "TimeMark is stored as 8 bytes");
static_assert(sizeof(TimeMark::minutes) == 1 && sizeof(TimeMark::seconds) == 1);
static_assert(sizeof(TimeMark::millis) == 2 && sizeof(TimeMark::stamped) == 4);

struct PositionCase {
    const char* name;
    double position;
    unsigned minutes;
    unsigned seconds;
    unsigned millis;
};

const PositionCase kPositionCases[] = {
    {"start", 0.0, 0, 0, 0},
    {"millis are cut, not rounded", 83.4567894, 1, 23, 456},
    {"microsecond rounding carries into the minute", 59.9999996, 1, 0, 0},
    {"microsecond rounding reaches the next milli", 0.0009999996, 0, 0, 1},
    {"below half a microsecond stays in the milli", 0.0009994, 0, 0, 0},
    {"last milli of the hour", 3599.9995, 59, 59, 999},
    {"256 minutes wrap to 0", 15360.0, 0, 0, 0},
    {"257 minutes wrap to 1", 15420.5, 1, 0, 500},
};

TEST(PositionToMark, SplitsThePositionIntoStampedParts)
{
    for (const PositionCase& c : kPositionCases) {
        SCOPED_TRACE(c.name);
        const TimeMark mark = PositionToMark(c.position);
        EXPECT_EQ(mark.minutes, c.minutes);
        EXPECT_EQ(mark.seconds, c.seconds);
        EXPECT_EQ(mark.millis, c.millis);
        EXPECT_EQ(mark.stamped, 1);
    }
}

struct OddPositionCase {
    const char* name;
    double position;
};

// For these inputs only the ranges are checked, not the values: seconds below 60, millis below
// 1000, and stamped set.
const OddPositionCase kOddPositions[] = {
    {"NaN", std::numeric_limits<double>::quiet_NaN()},
    {"infinity", std::numeric_limits<double>::infinity()},
    {"minus infinity", -std::numeric_limits<double>::infinity()},
    {"largest double", std::numeric_limits<double>::max()},
    {"just past the int range", 2147483648.5},
    {"negative", -1.5},
};

TEST(PositionToMark, OddPositionsGiveAValidMark)
{
    for (const OddPositionCase& c : kOddPositions) {
        SCOPED_TRACE(c.name);
        const TimeMark mark = PositionToMark(c.position);
        EXPECT_LT(mark.seconds, 60);
        EXPECT_LT(mark.millis, 1000);
        EXPECT_EQ(mark.stamped, 1);
    }
}

}  // namespace
