#pragma once
// What the lyric display shows of an LRC file: its timed lines in time order,
// and the running clock. Built on the one LRC reader (files/LrcParse.h).

#include <string>
#include <string_view>
#include <vector>

struct LrcLine {
    int timeMs;
    // The text after the line's time tags, without its word tags, in UTF-8
    // (decoded by the file's encoding).
    std::string text;
};

// The timed lines of an LRC file, sorted by time; lines with equal times keep
// the file's order. A line with several leading time tags gives one entry per
// tag. Lines without a leading time tag ([ar:..], plain text, broken tags) are
// left out.
std::vector<LrcLine> ParseLrc(std::string_view bytes);

// "83.4" (seconds, then optional decimals) in milliseconds; -1 when the text
// is no such time or lies past the int range.
int ClockTextToMs(std::string_view text);

// The last of the sorted lines whose time has come at clockMs; -1 before the
// first one.
int CurrentLineIndex(const std::vector<LrcLine>& lines, int clockMs);
