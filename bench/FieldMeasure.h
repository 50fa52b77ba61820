#pragma once
// How snap and word placing do on one song of a field set: each tap pass
// snapped as the command line snaps it, against the true line starts, beside
// the taps themselves and each pass shifted by its own median lag; and the
// words of every line placed from the line's true start.

#include "lrcplayer/analysis/SongAnalysis.h"
#include "tests/field/FieldSong.h"

#include <vector>

struct FieldErrors {
    std::vector<int> snap, tap, shift;
    int worse = 0;  // lines snap put further from the truth than the tap
    int sure = 0;  // lines snap moved and did not call weak
    int sureWithin60 = 0;  // of them, those within 60 ms of the truth
    void Append(const FieldErrors& other);
};

struct FieldSummary {
    int median, p90, worst;
    double within30, within60, within100;
};

FieldSummary SummarizeErrors(std::vector<int> errors);

FieldErrors MeasureSnap(const FieldSong& song, const std::vector<PhraseStart>& starts);

// How far each placed word lands from its true start, in ms (a line's first
// word left out: it is the line's start).
std::vector<int> MeasureWords(const FieldSong& song, const SongAnalysisOutput& analysis);
