/*
 * Table tests for ClockText, which shows a position as whole seconds plus a cut tenth (never
 * minutes, even past 60 s), and for WholeSeconds. WholeSeconds truncates toward zero, gives 0 for
 * NaN and caps at the int maximum.
 */
#include "timing/ClockText.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct ClockCase {
    const char* name;
    double position;
    const char* expected;
};

// Tenths are truncated, not rounded: 9.999 gives "9.9" and 0.05 gives "0.0".
const ClockCase kClockCases[] = {
    {"under a tenth", 0.05, "0.0"},
    {"tenths are cut", 9.999, "9.9"},
    {"over a minute stays in seconds", 83.46, "83.4"},
    {"whole minute", 60.0, "60.0"},
    {"over two minutes", 125.37, "125.3"},
    {"NaN", std::numeric_limits<double>::quiet_NaN(), "0.0"},
    {"past the int range", 1e12, "2147483.6"},
};

TEST(ClockText, ShowsSecondsAndCutTenths)
{
    for (const ClockCase& c : kClockCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ClockText(c.position), c.expected);
    }
}

}  // namespace

TEST(WholeSeconds, CutsTowardZeroAndStaysInRange)
{
    // Kept local to this test, outside the anonymous namespace, where no other test sees it.
    const struct {
        const char* name;
        double position;
        int expected;
    } cases[] = {
        {"cut, not rounded", 83.99, 83},
        {"negative cut toward zero", -0.6, 0},
        {"NaN", std::numeric_limits<double>::quiet_NaN(), 0},
        {"past the int range", 1e12, std::numeric_limits<int>::max()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WholeSeconds(c.position), c.expected);
    }
}
