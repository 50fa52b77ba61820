#pragma once
// The running clock shown while a song plays: whole seconds and tenths.

#include <string>

// "83.4" for 83.46 s: the tenths are cut, not rounded.
std::string ClockText(double position);

// The position cut toward zero to whole seconds (83.99 s gives 83), kept in range.
int WholeSeconds(double position);
