/*
 * Parses LRC bytes with helpers that each consume a prefix of a string_view. ParseLrc splits the
 * text into lines, TakeTimeTag reads each leading tag into milliseconds, and each tag yields one
 * entry sharing the line's remaining text. Values are summed in long long with digit runs capped,
 * and only then checked against int, so a tag that is too large ends the tags like a broken one.
 * ClockTextToMs uses the same digit and fraction rules, and CurrentLineIndex binary-searches the
 * sorted result.
 */
#include "components/vistrel/LrcParse.h"

#include <algorithm>
#include <climits>
#include <optional>

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kLineBreaks = "\r\n";
constexpr long long kMsPerSecond = 1000;
constexpr long long kMsPerMinute = 60 * kMsPerSecond;
// Digit runs stop growing here: far past any valid time, far below overflow.
constexpr long long kValueCap = 1'000'000'000'000LL;
constexpr std::size_t kFractionDigits = 3;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool TakeChar(std::string_view& s, char c)
{
    if (s.empty() || s.front() != c) return false;
    s.remove_prefix(1);
    return true;
}

std::string_view TakeDigits(std::string_view& s)
{
    std::size_t n = 0;
    while (n < s.size() && IsDigit(s[n])) ++n;
    const std::string_view digits = s.substr(0, n);
    s.remove_prefix(n);
    return digits;
}

// After the cap, further digits are skipped, so even a long minutes field stays near 10^13, and
// times 60000 it is still well inside long long.
long long WholeValue(std::string_view digits)
{
    long long value = 0;
    for (char c : digits) {
        if (value < kValueCap) value = value * 10 + (c - '0');
    }
    return value;
}

// ".4" is 400 ms, ".45" 450 ms, ".456" 456 ms; later digits are below a millisecond.
long long FractionMs(std::string_view digits)
{
    long long ms = 0;
    long long scale = kMsPerSecond / 10;
    // Digits past the third are skipped, not rounded: ".4567" gives 456 ms.
    for (std::size_t i = 0; i < digits.size() && i < kFractionDigits; ++i) {
        ms += (digits[i] - '0') * scale;
        scale /= 10;
    }
    return ms;
}

// INT_MAX ms is about 596 hours; the parts summed here are never negative.
std::optional<int> ToIntMs(long long ms)
{
    if (ms > INT_MAX) return std::nullopt;
    return static_cast<int>(ms);
}

// "[mm:ss]", "[mm:ss.xx]" or "[mm:ss.xxx]" (also ':' before the fraction) at
// the start of s; on success s moves past it.
std::optional<int> TakeTimeTag(std::string_view& s)
{
    // Working on a copy leaves s untouched on failure: "[00:01.00][xx]hi" gives one entry at 1000
    // ms with text "[xx]hi".
    std::string_view rest = s;
    if (!TakeChar(rest, '[')) return std::nullopt;
    const std::string_view minutes = TakeDigits(rest);
    if (minutes.empty() || !TakeChar(rest, ':')) return std::nullopt;
    const std::string_view seconds = TakeDigits(rest);
    if (seconds.empty()) return std::nullopt;
    std::string_view fraction;
    // Seconds are not limited to 59: "[01:75]" is 135000 ms, and "[1:2:3]" is 62300 ms.
    if (TakeChar(rest, '.') || TakeChar(rest, ':')) {
        fraction = TakeDigits(rest);
        if (fraction.empty()) return std::nullopt;
    }
    if (!TakeChar(rest, ']')) return std::nullopt;
    const auto ms = ToIntMs(WholeValue(minutes) * kMsPerMinute +
                            WholeValue(seconds) * kMsPerSecond + FractionMs(fraction));
    // s moves only on success, so an over-range tag stops ParseLine's loop like any broken one.
    if (ms) s = rest;
    return ms;
}

// "[00:05][00:10]la" gives two entries, at 5000 and 10000 ms, both with text "la".
void ParseLine(std::string_view line, std::vector<LrcLine>& out)
{
    std::vector<int> times;
    while (const auto time = TakeTimeTag(line)) times.push_back(*time);
    for (int time : times) out.push_back({time, std::string(line)});
}

}  // namespace

std::vector<LrcLine> ParseLrc(std::string_view bytes)
{
    if (bytes.substr(0, kUtf8Bom.size()) == kUtf8Bom) bytes.remove_prefix(kUtf8Bom.size());
    std::vector<LrcLine> lines;
    while (!bytes.empty()) {
        // With no break left, find_first_of returns npos and min turns it into the size, so a last
        // line without an ending is still parsed; the empty piece between CR and LF has no tag and
        // adds nothing.
        const std::size_t end = std::min(bytes.find_first_of(kLineBreaks), bytes.size());
        ParseLine(bytes.substr(0, end), lines);
        // end + 1 skips the one break character, and min keeps it from passing the end on the last
        // line.
        bytes.remove_prefix(std::min(end + 1, bytes.size()));
    }
    std::stable_sort(lines.begin(), lines.end(),
                     [](const LrcLine& a, const LrcLine& b) { return a.timeMs < b.timeMs; });
    return lines;
}

// Unlike a tag, this has no minutes and allows an empty fraction: "83." is 83000 ms, "83.4" is
// 83400 ms, and a sign or trailing space gives -1.
int ClockTextToMs(std::string_view text)
{
    const std::string_view seconds = TakeDigits(text);
    if (seconds.empty()) return -1;
    std::string_view fraction;
    if (TakeChar(text, '.')) fraction = TakeDigits(text);
    if (!text.empty()) return -1;
    return ToIntMs(WholeValue(seconds) * kMsPerSecond + FractionMs(fraction)).value_or(-1);
}

// The lines must be sorted by time. For times 0, 5000, 5000 and 9000 at clock 5000, upper_bound
// stops at index 3, giving 2, the later of the equal lines; a clock below 0 gives -1.
int CurrentLineIndex(const std::vector<LrcLine>& lines, int clockMs)
{
    const auto after = std::upper_bound(
        lines.begin(), lines.end(), clockMs,
        [](int clock, const LrcLine& line) { return clock < line.timeMs; });
    return static_cast<int>(after - lines.begin()) - 1;
}
