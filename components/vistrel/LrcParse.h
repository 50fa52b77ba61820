#pragma once
// Reading LRC lyrics and the running clock: pure functions on byte strings.

#include <string>
#include <string_view>
#include <vector>

struct LrcLine {
    int timeMs;
    std::string text;  // the bytes after the line's time tags, as the file has them
};

// The timed lines of an LRC file, sorted by time; lines with equal times keep
// the file's order. A line with several leading time tags gives one entry per
// tag. Lines without a leading time tag ([ar:..], plain text, broken tags) are
// left out. Endings may be LF, CR LF or CR; a leading UTF-8 byte order mark is
// skipped.
std::vector<LrcLine> ParseLrc(std::string_view bytes);

// "83.4" (seconds, then optional decimals) in milliseconds; -1 when the text
// is no such time or lies past the int range.
int ClockTextToMs(std::string_view text);

// The last of the sorted lines whose time has come at clockMs; -1 before the
// first one.
int CurrentLineIndex(const std::vector<LrcLine>& lines, int clockMs);
