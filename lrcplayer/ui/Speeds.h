#pragma once
// The playback speeds [ and ] step through, slowest first; the pitch is kept.

#include <array>

inline constexpr std::array<double, 4> kPlaybackSpeeds = {0.25, 0.5, 0.75, 1.0};

// The next speed down from `speed` (the slowest stays), and up (the fastest stays).
double SlowerSpeed(double speed);
double FasterSpeed(double speed);
