#pragma once
// Fit: how an LRC timed on another copy of the song sits on this one. The
// lines' times are laid on the song's phrase starts (lrcplayer/analysis):
// one speed ratio for the whole song, then an offset per stretch of lines, so
// a longer or shorter intro, a section cut or added, each moves the lines
// after it by an amount of its own. A fit that is not clearly better than
// alignments that can't be right (the file's own gaps shuffled) means the file
// is not this song's lyric: nothing is then moved. Pure: no files, no Qt.

#include "lrcplayer/analysis/SongAnalysis.h"
#include "lrcplayer/fit/FitParams.h"

#include <string>
#include <vector>

enum class StretchVerdict {
    Fits,       // already where the song sings it
    Shifted,    // sung shiftMs later (earlier when negative) than the file says
    NoVoice,    // the song has no singing where these lines would go
    NoMatch,    // the song sings there, but not these lines
};

// A run of lines, in the order of the times given, that moves as one.
struct FitStretch {
    int firstLine = 0;  // index into the times given
    int lastLine = 0;   // inclusive
    int firstMs = 0;    // the first line's time as given
    int shiftMs = 0;    // how far its lines move (besides the speed)
    StretchVerdict verdict = StretchVerdict::Fits;
};

struct FitMove {
    int line;  // index into the times given
    int oldMs;
    int newMs;
};

struct FitResult {
    int score = 0;           // 0..100: how well the lines sit on the song once fitted
    int offsetMs = 0;        // the shift of the longest stretch (song time less file time)
    double speed = 1.0;      // song time over file time; 1.0 when unchanged
    std::vector<FitStretch> stretches;
    bool belongs = false;    // the lyric is this song's
    bool sure = false;       // the moves can be applied as they are
    std::vector<FitMove> moves;  // empty when the file fits, or when it is not sure

    // Nothing to do: the file fits the song as it is.
    bool Fitting() const { return belongs && sure && moves.empty(); }
};

// Fits lines heard at these times (in time order, ms, the [offset:] already
// taken off) to the song's analysis.
FitResult FitLines(const SongAnalysisOutput& analysis, const std::vector<int>& lineTimesMs,
                   const FitParams& params = {});

// "fits", "shifted by +1.250 s", "no voice there", "does not match".
std::string VerdictText(const FitStretch& stretch);
