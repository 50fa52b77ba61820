/*
 * Writes times into time tags in each tag's own form. WrittenFractionDigits picks the fraction
 * precision, StepOf turns it into a millisecond step, TimeForTag rounds a time to that step, and
 * FormatTimeTag prints it. A time is expected to pass through TimeForTag before it is formatted,
 * so the printed fraction drops nothing.
 */
#include "lrcplayer/document/TagTime.h"

#include <algorithm>
#include <climits>
#include <cstdio>

namespace {

constexpr int kGainedDigits = 2;
constexpr int kMillisecondDigits = 3;

long long StepOf(int digits)
{
    long long step = 1;
    // The step is 10 to the power of (3 - digits), with more than three digits taken as three: 2
    // digits give 10 ms, 1 gives 100 ms, 0 gives 1000 ms.
    for (int i = std::min(digits, kMillisecondDigits); i < kMillisecondDigits; ++i) step *= 10;
    return step;
}

void AppendPadded(std::string& out, long long value, std::size_t width)
{
    const std::string digits = std::to_string(value);
    // Pads up to the width but never cuts, so a value with more digits than the width is written
    // whole.
    if (digits.size() < width) out.append(width - digits.size(), '0');
    out += digits;
}

// The digits of the tag as written ("[00:08.1234]") past the millisecond ("4").
std::string_view DigitsPastMillisecond(const LrcTimeTag& tag, std::string_view written)
{
    const std::size_t fraction = tag.fractionDigits;
    // The extra digits sit just before the closing bracket of `written`; a tag with three or fewer
    // fraction digits, or a text too short to hold them, has none.
    if (fraction <= std::size_t(kMillisecondDigits) || written.size() < fraction + 1) return {};
    const std::size_t count = fraction - std::size_t(kMillisecondDigits);
    return written.substr(written.size() - 1 - count, count);
}

}  // namespace

int WrittenFractionDigits(const LrcTimeTag& tag, long long ms)
{
    if (tag.fractionDigits == 0) return kGainedDigits;
    // A tenths tag keeps one digit for 1200 ms but gets two for 1230 ms.
    if (tag.fractionDigits == 1 && ms % 100 != 0) return kGainedDigits;
    return int(std::min<std::uint32_t>(tag.fractionDigits, INT_MAX));
}

int TimeForTag(const LrcTimeTag& tag, long long ms)
{
    const long long clamped = std::clamp<long long>(ms, 0, INT_MAX);
    const long long step = StepOf(WrittenFractionDigits(tag, clamped));
    // Rounds half up to the step: with a 10 ms step, 1234 becomes 1230 and 1235 becomes 1240.
    long long rounded = (clamped + step / 2) / step * step;
    // Rounding up near INT_MAX can pass it; stepping back one step keeps the result an int.
    if (rounded > INT_MAX) rounded -= step;
    return int(rounded);
}

std::string FormatTimeTag(const LrcTimeTag& tag, int ms, std::string_view written)
{
    const int digits = WrittenFractionDigits(tag, ms);
    const long long step = StepOf(digits);
    std::string out = "[";
    AppendPadded(out, ms / 60000, tag.minuteDigits);
    out += ':';
    AppendPadded(out, ms / 1000 % 60, tag.secondDigits);
    out += tag.fractionMark ? tag.fractionMark : '.';
    // With two digits, 1230 ms prints 1230 % 1000 / 10 = 23 as "23"; with one digit, 1200 ms
    // prints "2".
    AppendPadded(out, ms % 1000 / step, std::size_t(std::min(digits, kMillisecondDigits)));
    if (digits > kMillisecondDigits) {
        const std::string_view past = DigitsPastMillisecond(tag, written);
        // The digits read from `written` are copied only when their count matches the extra
        // fraction width; otherwise zeros fill it.
        if (past.size() == std::size_t(digits - kMillisecondDigits)) {
            out += past;
        } else {
            out.append(std::size_t(digits - kMillisecondDigits), '0');
        }
    }
    out += ']';
    return out;
}

std::string FormatWordTag(const LrcTimeTag& tag, int ms, std::string_view written)
{
    std::string out = FormatTimeTag(tag, ms, written);
    // A word tag written with '[' keeps the brackets FormatTimeTag gave it.
    if (tag.open == '<') {
        out.front() = '<';
        out.back() = '>';
    }
    return out;
}

std::string MillisecondClockText(int ms)
{
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d.%03d", ms / 60000, ms / 1000 % 60, ms % 1000);
    return text;
}
