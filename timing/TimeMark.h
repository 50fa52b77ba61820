#pragma once
// One time of the song, split into its parts. Mark k is the end of lyric line k
// and the start of line k + 1; line 0 always starts at 00:00.000.

#include <cstdint>

struct TimeMark {
    std::uint8_t minutes;
    std::uint8_t seconds;   // 0 to 59
    std::uint16_t millis;   // 0 to 999
    std::int32_t stamped;   // 1 when the LRC writer is to use the time
};

// The one conversion from a player position in seconds (never negative) to a
// stamped mark: rounded to the microsecond, then cut to the millisecond.
TimeMark PositionToMark(double position);
