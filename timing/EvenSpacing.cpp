#include "timing/EvenSpacing.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// The interval between marks is kept in single precision and the unit factors
// are single-precision constants; the products are taken in double. This fixes
// the exact millisecond each mark lands on.
constexpr float kSecondsPerMilli = 0.001f;
constexpr float kMinutesPerSecond = 1.0f / 60.0f;

float IntervalMillis(double durationSeconds, int lineCount)
{
    const double interval = durationSeconds * 1000.0 / lineCount;
    if (std::isnan(interval)) {
        return 0.0f;
    }
    constexpr double largest = std::numeric_limits<float>::max();
    return static_cast<float>(std::fmax(-largest, std::fmin(interval, largest)));
}

std::int64_t TruncateToInt64(double value)
{
    if (std::isnan(value)) {
        return 0;
    }
    // 2^63 itself is out of range, so stay one step inside on both sides.
    constexpr double limit = 9223372036854774784.0;
    return static_cast<std::int64_t>(std::fmax(-limit, std::fmin(value, limit)));
}

TimeMark MarkAt(double millis)
{
    const double seconds = millis * static_cast<double>(kSecondsPerMilli);
    const double minutes = seconds * static_cast<double>(kMinutesPerSecond);

    TimeMark mark{};
    mark.minutes = static_cast<std::uint8_t>(TruncateToInt64(minutes));
    mark.seconds = static_cast<std::uint8_t>(TruncateToInt64(seconds) % 60);
    mark.millis = static_cast<std::uint16_t>(TruncateToInt64(millis) % 1000);
    mark.stamped = 1;
    return mark;
}

}  // namespace

std::vector<TimeMark> EvenlySpacedMarks(double durationSeconds, int lineCount)
{
    std::vector<TimeMark> marks;
    if (lineCount < 2) {
        return marks;
    }
    const double interval = IntervalMillis(durationSeconds, lineCount);
    marks.reserve(static_cast<std::size_t>(lineCount) - 1);
    for (int i = 0; i < lineCount - 1; ++i) {
        marks.push_back(MarkAt((i + 1) * interval));
    }
    return marks;
}
