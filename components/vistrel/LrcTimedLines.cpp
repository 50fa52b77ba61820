/*
 * Turns parsed LRC data into the display's sorted timed lines, and answers the two questions
 * playback asks: what time a clock string means, and which line is current.
 */
#include "components/vistrel/LrcTimedLines.h"

#include "files/LrcParse.h"

#include <algorithm>
#include <climits>

namespace {

constexpr long long kValueCap = 1'000'000'000'000LL;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view TakeDigits(std::string_view& s)
{
    std::size_t n = 0;
    while (n < s.size() && IsDigit(s[n])) ++n;
    const std::string_view digits = s.substr(0, n);
    s.remove_prefix(n);
    return digits;
}

}  // namespace

std::vector<LrcLine> ParseLrc(std::string_view bytes)
{
    const LrcFile file = ParseLrcFile(bytes);
    std::vector<LrcLine> lines;
    // Only leading tags enter timeTags, one entry each, so this is the final count.
    lines.reserve(file.timeTags.size());
    for (const LrcLineInfo& line : file.lines) {
        if (line.tagCount == 0) continue;
        const std::string text = LineTextWithoutWordTags(file, bytes, line);
        for (std::uint32_t i = 0; i < line.tagCount; ++i)
            lines.push_back({file.timeTags[line.firstTag + i].timeMs, text});
    }
    std::stable_sort(lines.begin(), lines.end(),
                     [](const LrcLine& a, const LrcLine& b) { return a.timeMs < b.timeMs; });
    return lines;
}

int ClockTextToMs(std::string_view text)
{
    const std::string_view seconds = TakeDigits(text);
    if (seconds.empty()) return -1;
    std::string_view fraction;
    if (!text.empty() && text.front() == '.') {
        text.remove_prefix(1);
        fraction = TakeDigits(text);
    }
    if (!text.empty()) return -1;
    long long ms = 0;
    // The cap keeps ms times 1000 inside long long.
    for (char c : seconds) ms = std::min(ms * 10 + (c - '0'), kValueCap);
    ms *= 1000;
    long long scale = 100;
    for (std::size_t i = 0; i < fraction.size() && i < 3; ++i, scale /= 10)
        ms += (fraction[i] - '0') * scale;
    return ms > INT_MAX ? -1 : int(ms);
}

int CurrentLineIndex(const std::vector<LrcLine>& lines, int clockMs)
{
    const auto after = std::upper_bound(
        lines.begin(), lines.end(), clockMs,
        [](int clock, const LrcLine& line) { return clock < line.timeMs; });
    return static_cast<int>(after - lines.begin()) - 1;
}
