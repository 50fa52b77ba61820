#pragma once
// The running clock shown while a song plays: whole seconds and tenths.

#include <string>

// "83.4" for 83.46 s: the tenths are cut, not rounded.
std::string ClockText(double position);
