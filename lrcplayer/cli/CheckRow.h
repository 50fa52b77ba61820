#pragma once
// One song's line in the table of a library check.

#include "lrcplayer/cli/LibraryWalk.h"

#include <optional>
#include <string>
#include <string_view>

enum class CheckVerdict {
    Fits,         // the LRC fits the song
    Fixable,      // a sure fit moves lines; not asked to fix
    Fixed,        // a sure fit was written, the old file kept beside it
    NotSure,      // the fit is not sure enough to move anything
    NotThisSong,  // the LRC is not of this song
    ReadOnly,     // a sure fit, but the LRC is read-only: left alone
    Unreadable,   // the song or the LRC could not be read
    NotWritten,   // a sure fit that could not be written
};

std::string_view CheckVerdictText(CheckVerdict verdict);
std::optional<CheckVerdict> CheckVerdictFromText(std::string_view text);

// Whether the song needs nothing more of the user: it fits, or has a sure fit.
bool IsFine(CheckVerdict verdict);

struct CheckRow {
    LibrarySong files;
    int score = -1;      // the fit's score, 0-100; -1 when there is none
    std::string found;   // the offset or stretches found, or why the song failed
    CheckVerdict verdict = CheckVerdict::NotSure;
    bool earlier = false;  // from an earlier run: both files unchanged since
};
