// SplitLyricText on any bytes, compared with a plain model of the same reading:
// text with a UTF-16 byte-order mark becomes UTF-8 first (the conversion has
// table tests of its own), then drop a leading BOM, stop at 0x1A, make every
// CR LF and lone CR a LF, split at LF (a last empty piece is no line), cut each
// line at its first NUL. Lines read from UTF-16 are always valid UTF-8.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/LyricText.h"
#include "files/Multibyte.h"
#include "files/Utf16.h"
#include "fuzz/Check.h"

namespace {

std::string UnifiedLineEnds(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::vector<std::string> ModelLines(std::string_view bytes)
{
    std::string converted;
    if (const std::optional<Utf16Order> order = Utf16OrderOf(bytes)) {
        converted = Utf16ToUtf8(bytes.substr(2), *order);
        bytes = converted;
    }
    if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) bytes.remove_prefix(3);
    bytes = bytes.substr(0, bytes.find('\x1A'));
    const std::string text = UnifiedLineEnds(bytes);
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        lines.push_back(line.substr(0, line.find('\0')));
        start = end + 1;
    }
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> lines = SplitLyricText(bytes);
    const bool isUtf16 = Utf16OrderOf(bytes).has_value();
    for (const std::string& line : lines) {
        FUZZ_CHECK(line.find_first_of(std::string_view("\r\n\0\x1A", 4)) == std::string::npos);
        FUZZ_CHECK(!isUtf16 || IsValidUtf8(line));
    }
    FUZZ_CHECK(lines == ModelLines(bytes));
    return 0;
}
