#pragma once
// Writing the timed lyrics as an LRC file.

#include <string>
#include <vector>

#include "timing/TimeMark.h"

// The character set of the end word "结束" for lyrics of plain ASCII.
enum class AsciiEndWord { Gbk, Utf8 };

// The whole LRC file as bytes, lines ended by CR LF. Line 0 starts at
// 00:00.000; line i (i >= 1) is written only when marks[i - 1] is stamped;
// marks.back() times the end record. lines and marks have the same size; an
// empty lines vector gives "". The end word is UTF-8 for UTF-8 lyrics with
// some non-ASCII byte, as asciiEndWord says for plain ASCII lyrics, and GBK
// for any others.
std::string BuildLrc(const std::vector<std::string>& lines, const std::vector<TimeMark>& marks,
                     AsciiEndWord asciiEndWord);

// UTF-8 when the character set of the locale the environment names for
// LC_CTYPE is UTF-8, GBK otherwise (also when that locale is not installed).
// Read from the environment, not from the running program's locale, which Qt
// switches to UTF-8 whatever the environment says.
AsciiEndWord AsciiEndWordOfLocale();

// True when every line is valid UTF-8 and some byte is not ASCII: such lyrics
// get the end word in UTF-8 rather than GBK.
bool IsUtf8WithNonAscii(const std::vector<std::string>& lines);
