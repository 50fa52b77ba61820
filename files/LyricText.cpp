#include "files/LyricText.h"

#include "files/Utf16.h"

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr char kEndOfFile = '\x1A';

std::string_view ReadableBytes(std::string_view bytes)
{
    if (bytes.substr(0, kUtf8Bom.size()) == kUtf8Bom) {
        bytes.remove_prefix(kUtf8Bom.size());
    }
    return bytes.substr(0, bytes.find(kEndOfFile));
}

std::string_view UpToNul(std::string_view line)
{
    return line.substr(0, line.find('\0'));
}

// Calls onLine with each line's bytes, line ends removed.
template <typename OnLine>
void ForEachLine(std::string_view text, OnLine onLine)
{
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            onLine(text.substr(start));
            return;
        }
        onLine(text.substr(start, end - start));
        const bool isCrLf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
        start = end + (isCrLf ? 2 : 1);
    }
}

std::vector<std::string> SplitLines(std::string_view bytes)
{
    const std::string_view text = ReadableBytes(bytes);
    std::size_t lineCount = 0;
    ForEachLine(text, [&lineCount](std::string_view) { ++lineCount; });

    std::vector<std::string> lines;
    lines.reserve(lineCount);
    ForEachLine(text, [&lines](std::string_view line) { lines.emplace_back(UpToNul(line)); });
    return lines;
}

}  // namespace

// Text saved as UTF-16 ("Unicode" in Windows Notepad) becomes UTF-8 first, so
// its zero bytes and its 0x1A bytes inside characters end no line.
std::vector<std::string> SplitLyricText(std::string_view bytes)
{
    if (std::optional<Utf16Order> order = Utf16OrderOf(bytes))
        return SplitLines(Utf16ToUtf8(bytes.substr(2), *order));
    return SplitLines(bytes);
}

std::string IntToText(int n)
{
    return std::to_string(n);
}
