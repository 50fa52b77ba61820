#pragma once
// Snap for every occurrence of an LRC: the moves proposed for review, as the
// tags can hold them. A window lists them and applies them all at once
// (LrcDocument::applyMoves) or one by one (LrcDocument::setTime); the command
// line applies them all.

#include "lrcplayer/analysis/PhraseStarts.h"
#include "lrcplayer/analysis/WeakestFirst.h"
#include "lrcplayer/document/LrcContent.h"

#include <map>
#include <optional>
#include <vector>

// Where snap has put lines: tag -> the time it gave the tag.
using SnapPlacements = std::map<int, int>;

// Below this confidence a proposal is weak: the window marks it.
constexpr float kWeakSnapConfidence = 0.4f;

struct SnapProposal {
    int tag;         // the occurrence (LrcContent's tag index)
    int lineNumber;  // its line in the file, from 1
    int oldTimeMs;
    int newTimeMs;   // as the tag holds it (rounded to its fraction digits)
    float confidence = 1.0f;  // 0..1 (lrcplayer/analysis/Snap.h)
    int SizeMs() const { return newTimeMs - oldTimeMs; }
    bool IsWeak() const { return confidence < kWeakSnapConfidence; }
};

// In file order; occurrences that would not move are left out. A line is
// matched to the song where it is heard: its time less the [offset:]. The
// file's tap lag is learned from all its lines first; every line stays at
// least kSnapMinGapMs after the line before it in time as snapped and before
// the line after it as it stands, and no start is
// taken before the line before it can have been sung (100 ms for each of its
// syllables, counted from its text). The song's pace is then learned from the
// lines placed surely (PaceOfSong) and every line snapped again, expected
// where the line before ends when sung at that pace (ChooseSnap).
//
// A line that still sits where snap put it (placed) is no tap any more: it
// stays, and teaches nothing of the lag. So a second snap-all leaves the lines
// the first one moved, a line moved by the lag alone included, instead of
// moving it by the lag again.
std::vector<SnapProposal> ProposeSnaps(const LrcContent& content, const std::vector<PhraseStart>& starts,
                                       const SnapPlacements& placed = {});

// S: one line (tag) placed as snap-all places it, the file's lag learned from
// all its lines, then kept between its neighbours as they stand; nothing when
// it would not move. The line is snapped even where snap put it before.
std::optional<SnapProposal> ProposeSnapOf(const LrcContent& content, const std::vector<PhraseStart>& starts,
                                          const SnapPlacements& placed, int tag);
