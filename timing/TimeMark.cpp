#include "timing/TimeMark.h"

#include <climits>
#include <cmath>
#include <cstdio>

namespace {

// Keeps the whole seconds of the printed text within int, so that reading them
// back cannot overflow; NaN and negative positions count as the start.
double ClampPosition(double position)
{
    if (!(position > 0.0)) {
        return 0.0;
    }
    return std::fmin(position, static_cast<double>(INT_MAX));
}

}  // namespace

TimeMark PositionToMark(double position)
{
    char text[64];
    std::snprintf(text, sizeof text, "%f", ClampPosition(position));

    int wholeSeconds = 0;
    int microseconds = 0;
    if (std::sscanf(text, "%d.%d", &wholeSeconds, &microseconds) != 2) {
        wholeSeconds = 0;
        microseconds = 0;
    }

    TimeMark mark{};
    mark.minutes = static_cast<std::uint8_t>(wholeSeconds / 60);
    mark.seconds = static_cast<std::uint8_t>(wholeSeconds % 60);
    mark.millis = static_cast<std::uint16_t>(microseconds / 1000);
    mark.stamped = 1;
    return mark;
}
