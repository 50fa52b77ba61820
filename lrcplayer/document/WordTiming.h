#pragma once
// Giving a line's words their times in one edit. A line without word tags
// gets a tag before each word (WordText.h's words), in the file's encoding,
// written like the line's own tag, and an end tag after the last word when
// its end is known; a line with word tags gets new times in its tags. Nothing
// else in the line changes.

#include "lrcplayer/document/LrcContent.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <vector>

// A time moved by an [offset:] as large as the file can say stays an int.
inline int ClampMs(long long ms) { return int(std::clamp<long long>(ms, INT_MIN, INT_MAX)); }

struct LineWordTimes {
    int line = -1;
    std::vector<int> startsMs;  // tag times, one per word (of the words that have tags, if any)
    std::optional<int> endMs;   // where the last word ends, when known
};

// A line's body before and after an edit (nothing: the body as read).
struct BodyChange {
    std::optional<LineBody> before;
    std::optional<LineBody> after;
};

struct WordTimesEdit {
    int line = -1;
    std::optional<BodyChange> body;  // only an edit that writes new tags into the text has one
    std::vector<TagTime> wordsBefore;  // by word tag
    std::vector<TagTime> wordsAfter;
};

// The words a line's times are for: its tagged words (end tags left out), or,
// without tags, its words as WordText.h splits them. UTF-8.
std::vector<std::string> WordsToTime(const LrcContent& content, int line);

// The edit; may add word tags to the content (unused until the edit is applied).
WordTimesEdit PlanWordTimes(LrcContent& content, const LineWordTimes& times);

// Ends word `word` (an index of content.Words(line)) at timeMs: the end tag
// after it gets the time, or one is written after its text (before the
// spaces after it). Nothing to do for a word without a tag.
WordTimesEdit PlanWordEnd(LrcContent& content, int line, int word, int timeMs);

// Applies an edit forward, as the command line does without undo.
void ApplyWordTimes(LrcContent& content, const WordTimesEdit& edit);
