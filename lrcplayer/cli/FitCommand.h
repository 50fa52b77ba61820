#pragma once
// lrcplayer --fit SONG LRC [-o OUT]

#include <ostream>
#include <string>

// Analyses the song and fits the LRC's lines to it (lrcplayer/fit/Fit.h),
// prints what it found (score, speed, offset, each stretch with its file
// lines and verdict) and, when there are sure moves, writes the result as
// --snap does. Returns 0 when fitted or already fitting, 1 when not sure or
// not this song's lyric (nothing is written), 2 with a message on err when
// the LRC can't be read or written or the song can't be decoded.
int RunFit(const std::string& songPath, const std::string& lrcPath, const std::string& output, std::ostream& out,
           std::ostream& err);
