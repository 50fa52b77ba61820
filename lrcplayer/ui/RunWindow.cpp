// The window is not built yet: this file stands where it will start, so that
// the program's other modes work now. It is to be replaced as a whole.

#include "lrcplayer/ui/RunWindow.h"

#include <cstdio>

int RunWindow(int, char**, const OpenFiles&)
{
    std::fputs("lrcplayer: the window is not available yet; see lrcplayer --help for "
               "--shift and --snap\n", stderr);
    return 2;
}
