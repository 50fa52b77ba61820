#pragma once
// Writing the timed lyrics as an LRC file.

#include <string>
#include <vector>

#include "timing/TimeMark.h"

// The whole LRC file as bytes, lines ended by CR LF. Line 0 starts at
// 00:00.000; line i (i >= 1) is written only when marks[i - 1] is stamped;
// marks.back() times the end record. lines and marks have the same size; an
// empty lines vector gives "".
std::string BuildLrc(const std::vector<std::string>& lines, const std::vector<TimeMark>& marks);

// True when every line is valid UTF-8 and some byte is not ASCII: such lyrics
// get the end word in UTF-8 rather than GBK.
bool IsUtf8WithNonAscii(const std::vector<std::string>& lines);
