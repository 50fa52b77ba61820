#pragma once
// Snap: a line's time moved to the best phrase start near it. Taps come late,
// so the search looks mostly before the time: from 400 ms before it to 150 ms
// after it, never further. A line stays after the line before it and before
// the line after it, at least kSnapMinGapMs from each, so no two lines merge.
//
// What is known about taps guides the choice: a press to an unfamiliar line
// comes 150-300 ms after its start, to a familiar one up to 100 ms before it.
// A file's own lag is learned from its lines whose starts are heard clearly
// (LearnTapLag); a line whose start can't be heard clearly is then moved by
// that lag instead of staying where it was tapped. A start where a voiced
// pitch begins (PhraseStart::voiced) counts more than one where none does.

#include "lrcplayer/analysis/PhraseStarts.h"

#include <climits>
#include <optional>
#include <vector>

constexpr int kSnapEarliestMs = -400;
constexpr int kSnapLatestMs = 150;
constexpr int kSnapMinGapMs = 50;

// Where a line may land, whatever the song says: between its neighbours.
struct SnapBounds {
    int earliestMs = INT_MIN;
    int latestMs = INT_MAX;
};

// The bounds of a line between the times of the lines around it (none for
// the first or the last line), each kept kSnapMinGapMs away.
SnapBounds BoundsBetween(std::optional<int> previousMs, std::optional<int> nextMs);

struct SnapChoice {
    int timeMs;
    // 0..1: how sure the choice is. A clear start where the lag puts it is
    // near 1; a line moved by the lag alone, with no start heard, is low.
    float confidence;
    bool heard;  // a phrase start was taken (not the lag alone)
    float strength = 0.0f;  // of the start taken (PhraseStart)
    float voiced = 0.0f;
};

// The best phrase start for a line timed at timeMs, within bounds, or nothing
// when the window holds none worth taking (the time then stays).
std::optional<int> SnapTime(const std::vector<PhraseStart>& starts, int timeMs, SnapBounds bounds = {});

// The lag of a file's taps (tap less start, ms), learned from the lines whose
// start is clearly heard; nothing when too few are.
std::optional<int> LearnTapLag(const std::vector<PhraseStart>& starts, const std::vector<int>& tapsMs);

// The lag of a press to an unfamiliar line, as most people tap.
constexpr int kUsualTapLagMs = 210;
// The lag snap puts a file's lines by: the usual one, unless the lines heard
// clearly tell a lag far from it (a file tapped ahead, or very late). The
// starts heard are often a little late (a soft entry picked where it swells),
// so a lag learned from them is a worse guess than the usual one until it
// differs by more than that.
int FileTapLag(const std::vector<PhraseStart>& starts, const std::vector<int>& tapsMs);

// The lag floor: a line goes where the file's lag puts it (within bounds),
// unless the start chosen for it (ChooseSnap) beats that point by clear
// evidence: a strong, voiced start near the point. A breath, the band's hit
// or the swell of a soft entry is rarely that strong and that near; a line
// with no such start ends where the lag puts it.
SnapChoice HoldToLag(const std::optional<SnapChoice>& chosen, int timeMs, int lagMs, SnapBounds bounds = {});

// A line snapped in a file whose taps lag by lagMs: a voiced start heard
// clearly anywhere in its window (a press far off the lag), else the best
// start near where the lag puts it (ChooseSnap) held to the lag (HoldToLag).
// Only the clearest starts are called sure (kWeakSnapConfidence and above:
// within 60 ms nearly always); one far from the lag never is. What snap-all
// and S both do with each line.
SnapChoice SnapAtLag(const std::vector<PhraseStart>& starts, int timeMs, int lagMs, SnapBounds bounds = {},
                     std::optional<int> expectedMs = std::nullopt);

// The choice for a line timed at timeMs in a file whose taps lag by lagMs
// (nothing: not known), within bounds (the line before it must be sung
// first). Without a lag, a line with no start worth taking gets nothing; nor
// does a line whose best start is too unsure and far from where the lag puts
// it (the tap is the better guess then).
//
// expectedMs: where the line begins if it follows the line before with no
// pause (that line's start and its syllables at the song's pace, PaceOfSong).
// A start near it counts more: a line sung straight after the last has no
// quiet stretch to be heard by. A start well before it counts less: the
// line before is still being sung there.
std::optional<SnapChoice> ChooseSnap(const std::vector<PhraseStart>& starts, int timeMs, std::optional<int> lagMs,
                                     SnapBounds bounds = {}, std::optional<int> expectedMs = std::nullopt);

// A line as snap placed it: its time, how sure the choice was (none: not
// moved by a start heard) and how many syllables it sings.
struct PlacedLine {
    int timeMs;
    std::optional<float> confidence;
    int syllables;
};

// How long a syllable takes in this song (ms): over the lines, in time order,
// that follow each other both placed surely, the time from one's start to the
// next's over the first one's syllables; the low end of these (a rest only
// lengthens the time). Nothing when fewer than three pairs tell.
std::optional<int> PaceOfSong(const std::vector<PlacedLine>& lines);

// Snap for every line of an LRC: lrcplayer/analysis/SnapProposals.h.
