#pragma once
// lrcplayer --words SONG LRC [-o OUT]

#include <ostream>
#include <string>

// Analyses the song and places the words of every timed line that has no
// word tags (lrcplayer/analysis/LrcWordPlacing.h), prints one line per line
// on out ("LINE<TAB>WORDS", the line counted in the file from 1) and writes
// the result as --snap does. Returns 0, or 2 with a message on err when the
// LRC can't be read or written or the song can't be decoded (nothing is then
// written).
int RunWords(const std::string& songPath, const std::string& lrcPath, const std::string& output,
             std::ostream& out, std::ostream& err);
