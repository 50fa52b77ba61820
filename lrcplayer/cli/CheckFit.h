#pragma once
// The fit of one song of a library (lrcplayer/fit/FitFile.h), as a row of the
// check needs it.

#include "lrcplayer/cli/LibraryCheck.h"
#include "lrcplayer/fit/FitFile.h"

#include <atomic>
#include <optional>
#include <string>

// What the fit found, in a few words: the speed when changed, then the
// verdict of its one stretch ("shifted by +1.250 s") or of each stretch from
// its file line ("line 12: shifted by +2.000 s; line 30: fits"); why, for a
// file that could not be read; nothing for a file that fits or is not of the song.
std::string FoundText(const FitOutcome& outcome);

// The song analysed and its LRC fitted; nothing when stop was set meanwhile.
std::optional<SongFit> FitLibrarySong(const LibrarySong& files, const std::atomic<bool>& stop);
