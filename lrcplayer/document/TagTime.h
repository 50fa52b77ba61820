#pragma once
// Writing a new time into a time tag, in the tag's own form: the same widths,
// the same fraction mark, the same number of fraction digits.

#include "files/LrcParse.h"

#include <string>
#include <string_view>

// The fraction digits a time is written with in this tag: the tag's own; a tag
// without a fraction gains two; a tag of tenths gains a second digit for a
// time that is not whole tenths, so a 10 ms step is never lost.
int WrittenFractionDigits(const LrcTimeTag& tag, long long ms);

// The time nearest to ms that the tag can hold: at least 0, at most INT_MAX,
// rounded to the fraction the tag is written with.
int TimeForTag(const LrcTimeTag& tag, long long ms);

// The tag's text for ms (a time TimeForTag gave), e.g. "[01:02.35]": minutes
// and seconds zero-padded to the tag's widths (wider when needed), seconds
// below 60. Digits past the millisecond, which no edit moves, are those of
// `written` (the tag as read), zeros without it.
std::string FormatTimeTag(const LrcTimeTag& tag, int ms, std::string_view written = {});
// The same for a word tag, in its own brackets: "<01:02.35>" or "[01:02.35]".
std::string FormatWordTag(const LrcTimeTag& tag, int ms, std::string_view written = {});

// "mm:ss.mmm", to the millisecond a tag may hold: how snap proposals show times.
std::string MillisecondClockText(int ms);
