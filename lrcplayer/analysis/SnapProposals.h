#pragma once
// Snap for every occurrence of an LRC: the moves proposed for review, as the
// tags can hold them. A window lists them and applies them all at once
// (LrcDocument::applyMoves) or one by one (LrcDocument::setTime); the command
// line applies them all.

#include "lrcplayer/analysis/PhraseStarts.h"
#include "lrcplayer/document/LrcContent.h"

#include <vector>

struct SnapProposal {
    int tag;         // the occurrence (LrcContent's tag index)
    int lineNumber;  // its line in the file, from 1
    int oldTimeMs;
    int newTimeMs;   // as the tag holds it (rounded to its fraction digits)
    int SizeMs() const { return newTimeMs - oldTimeMs; }
};

// In file order; occurrences that would not move are left out. No line is
// moved past its neighbours or closer to them than kSnapMinGapMs. A line is
// matched to the song where it is heard: its time less the [offset:].
std::vector<SnapProposal> ProposeSnaps(const LrcContent& content, const std::vector<PhraseStart>& starts);
