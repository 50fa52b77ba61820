#pragma once
// Fit for files: a song and its LRC opened, the song analysed, the lines
// fitted and the LRC's new bytes made through the document's byte-exact save
// (word tags move with their lines; a line is fitted where it is heard, its
// time less the [offset:], and the tag keeps the offset). No Qt widgets; the
// library walk calls it once per song, on threads of its own.

#include "lrcplayer/analysis/SongAnalysis.h"
#include "lrcplayer/fit/Fit.h"

#include <atomic>
#include <string>
#include <vector>

enum class FitStatus {
    Fitted,      // moves made: bytes holds the new LRC
    Fitting,     // the file already fits: nothing to write
    NotSure,     // this song's lyric, but the moves are not sure: nothing to write
    NoMatch,     // not this song's lyric: nothing to write
    BadInput,    // the LRC or the song can't be read (error says why)
};

struct FitOutcome {
    FitStatus status = FitStatus::BadInput;
    FitResult fit;               // its lines are the LRC's timed occurrences in time order
    std::vector<int> fileLines;  // per fitted line: its line in the file, from 1
    std::string bytes;           // the new LRC when Fitted
    std::string error;           // why, when BadInput
};

// The LRC's bytes fitted to an analysed song.
FitOutcome FitLrcBytes(const SongAnalysisOutput& analysis, std::string lrcBytes, const FitParams& params = {});

// The song decoded and analysed, then the LRC read and fitted. cancel, when
// set, stops the analysis: the outcome is then BadInput.
FitOutcome FitSongFile(const std::string& songPath, const std::string& lrcPath,
                       const std::atomic<bool>* cancel = nullptr, const FitParams& params = {});

// Exit status of lrcplayer --fit for an outcome: 0 Fitted or Fitting, 1 NotSure
// or NoMatch, 2 BadInput.
int FitExitStatus(FitStatus status);
