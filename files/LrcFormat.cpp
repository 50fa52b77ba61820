/*
 * Builds an LRC file in memory: a fixed header, the first lyric line at zero, each later line
 * under the stamp of the mark before it, and an end record. The end word's encoding follows the
 * lyrics' bytes; for plain ASCII lyrics it follows the caller's choice, which AsciiEndWordOfLocale
 * can supply from the environment's locale, read once.
 */
#include "files/LrcFormat.h"

#include <langinfo.h>
#include <locale.h>
#include <strings.h>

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
// This is used only to size the reservation, so a longer stamp costs a reallocation, not a wrong
// result.
constexpr std::size_t kLongestStamp = 16;  // "[255:255.65535]"

bool HasNonAscii(const std::string& line)
{
    return std::any_of(line.begin(), line.end(),
                       [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

bool IsPlainAscii(const std::vector<std::string>& lines)
{
    return std::none_of(lines.begin(), lines.end(), HasNonAscii);
}

std::string_view EndWord(const std::vector<std::string>& lines, AsciiEndWord asciiEndWord)
{
    if (IsPlainAscii(lines)) return asciiEndWord == AsciiEndWord::Utf8 ? kEndWordUtf8 : kEndWordGbk;
    return IsUtf8WithNonAscii(lines) ? kEndWordUtf8 : kEndWordGbk;
}

AsciiEndWord ReadAsciiEndWordOfLocale()
{
    // An empty name builds the locale from the environment variables; a locale that is not
    // installed fails and counts as GBK.
    const locale_t locale = ::newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
    if (locale == static_cast<locale_t>(nullptr)) return AsciiEndWord::Gbk;
    const char* codeset = ::nl_langinfo_l(CODESET, locale);
    const bool utf8 = codeset != nullptr && (::strcasecmp(codeset, "UTF-8") == 0 ||
                                             ::strcasecmp(codeset, "UTF8") == 0);
    ::freelocale(locale);
    return utf8 ? AsciiEndWord::Utf8 : AsciiEndWord::Gbk;
}

void AppendStamp(std::string& out, const TimeMark& mark)
{
    char stamp[32];
    // Example: 1 minute, 5 seconds and 30 ms give "[01:05.030]"; fields wider than the padding are
    // written in full.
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

AsciiEndWord AsciiEndWordOfLocale()
{
    // Read on the first call only; later changes to the environment are not seen.
    static const AsciiEndWord endWord = ReadAsciiEndWordOfLocale();
    return endWord;
}

std::string BuildLrc(const std::vector<std::string>& lines, const std::vector<TimeMark>& marks,
                     AsciiEndWord asciiEndWord)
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
    out.append(EndWord(lines, asciiEndWord)).append(kLineEnd);
    return out;
}
