#include "files/LrcFormat.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "files/Multibyte.h"

namespace {

constexpr std::string_view kHeader = "[ar:unknown]\r\n[ti:sample]\r\n[al:none]\r\n[by:me]\r\n";
constexpr std::string_view kFirstStamp = "[00:00.000]";
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kEndWordGbk = "\xBD\xE1\xCA\xF8";
constexpr std::string_view kEndWordUtf8 = "\xE7\xBB\x93\xE6\x9D\x9F";
constexpr std::size_t kLongestStamp = 16;  // "[255:255.65535]"

bool HasNonAscii(const std::string& line)
{
    return std::any_of(line.begin(), line.end(),
                       [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

void AppendStamp(std::string& out, const TimeMark& mark)
{
    char stamp[32];
    const int length = std::snprintf(stamp, sizeof stamp, "[%02u:%02u.%03u]",
                                     static_cast<unsigned>(mark.minutes),
                                     static_cast<unsigned>(mark.seconds),
                                     static_cast<unsigned>(mark.millis));
    out.append(stamp, static_cast<std::size_t>(length));
}

std::size_t ExpectedSize(const std::vector<std::string>& lines)
{
    std::size_t size = kHeader.size() + kLongestStamp + kEndWordUtf8.size() + kLineEnd.size();
    for (const std::string& line : lines) {
        size += kLongestStamp + line.size() + kLineEnd.size();
    }
    return size;
}

}  // namespace

bool IsUtf8WithNonAscii(const std::vector<std::string>& lines)
{
    const bool allUtf8 = std::all_of(lines.begin(), lines.end(),
                                     [](const std::string& line) { return IsValidUtf8(line); });
    return allUtf8 && std::any_of(lines.begin(), lines.end(), HasNonAscii);
}

std::string BuildLrc(const std::vector<std::string>& lines, const std::vector<TimeMark>& marks)
{
    if (lines.empty() || marks.size() != lines.size()) {
        return {};
    }
    std::string out;
    out.reserve(ExpectedSize(lines));
    out.append(kHeader).append(kFirstStamp).append(lines[0]).append(kLineEnd);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (marks[i - 1].stamped != 0) {
            AppendStamp(out, marks[i - 1]);
            out.append(lines[i]).append(kLineEnd);
        }
    }
    AppendStamp(out, marks.back());
    out.append(IsUtf8WithNonAscii(lines) ? kEndWordUtf8 : kEndWordGbk).append(kLineEnd);
    return out;
}
