#pragma once
// lrcplayer --snap SONG LRC [-o OUT]

#include <ostream>
#include <string>

// Analyses the song, snaps every time tag of the LRC to the phrase start near
// it (lrcplayer/analysis/Snap.h), prints one line per move on out
// ("LINE<TAB>OLD<TAB>NEW<TAB>±MS", the line counted in the file from 1, times
// as mm:ss.xxx) and writes the result safely to output, or over the LRC when
// output is empty. Returns the exit status: 0, or 2 with a message on err
// when the LRC can't be read or written or the song can't be decoded
// (nothing is then written).
int RunSnap(const std::string& songPath, const std::string& lrcPath, const std::string& output,
            std::ostream& out, std::ostream& err);
