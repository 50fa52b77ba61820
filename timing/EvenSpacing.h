#pragma once
// Marks that split a song evenly over its lyric lines, as a first guess the
// user corrects while listening.

#include <vector>

#include "timing/TimeMark.h"

// The marks ending lines 0 .. lineCount - 2, all stamped; empty when
// lineCount < 2.
std::vector<TimeMark> EvenlySpacedMarks(double durationSeconds, int lineCount);
