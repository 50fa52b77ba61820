#pragma once
// Two rules of timing that the player and its sound output share.

#include <algorithm>
#include <chrono>

// A reading of where playback is (the sound server's report, the sink's
// position) is carried forward by the clock while playback moves, so that it
// does not lag between readings; never further than this past the reading, so
// that a sound output that stalls is not run past by more.
inline constexpr double kMaxCarrySeconds = 0.1;

// The seconds a reading `dSince` seconds old is carried forward.
inline double CarriedSeconds(double dSince) { return std::clamp(dSince, 0.0, kMaxCarrySeconds); }

// How often a sound output that went away is tried again: the player's silent
// stand-in, and the sink's connection to a sound server that went away.
inline constexpr std::chrono::milliseconds kSoundOutputRetryPeriod{250};
