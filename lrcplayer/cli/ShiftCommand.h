#pragma once
// lrcplayer --shift=MS LRC [-o OUT]

#include <ostream>
#include <string>

// Adds shiftMs to every time tag of the LRC (times stop at 0; the rest stays
// byte for byte) and writes the result safely to output, or over the LRC when
// output is empty. Returns the exit status: 0, or 2 with a message on err
// when a file can't be read or written (nothing is then written).
int RunShift(const std::string& lrcPath, int shiftMs, const std::string& output, std::ostream& err);
