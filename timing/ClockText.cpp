/*
 * Turns a position in seconds into clock text and whole seconds, both cut toward zero through one
 * clamped 32-bit conversion.
 */
#include "timing/ClockText.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

namespace {

std::int32_t TruncateToInt32(double value)
{
    if (std::isnan(value)) {
        return 0;
    }
    constexpr double lowest = std::numeric_limits<std::int32_t>::min();
    constexpr double highest = std::numeric_limits<std::int32_t>::max();
    // NaN gives 0, and out-of-range values are pinned to the int32 ends before the cast.
    return static_cast<std::int32_t>(std::fmax(lowest, std::fmin(value, highest)));
}

}  // namespace

std::string ClockText(double position)
{
    const std::int32_t millis = TruncateToInt32(position * 1000.0);
    char text[32];
    // For example, 83.46 s gives 83460 ms, so 83 seconds and 4 tenths: "83.4".
    std::snprintf(text, sizeof text, "%d.%d", millis / 1000, (millis / 100) % 10);
    return text;
}

int WholeSeconds(double position) { return TruncateToInt32(position); }
