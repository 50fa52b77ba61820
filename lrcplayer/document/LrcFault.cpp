#include "lrcplayer/document/LrcFault.h"

#include <algorithm>

namespace {

// Control codes other than the ones text carries (tab, line ends, form feed,
// the old end-of-file mark): one in a hundred bytes is no text.
bool LooksBinary(std::string_view bytes)
{
    const auto controls = std::count_if(bytes.begin(), bytes.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 && c != '\t' && c != '\r' && c != '\n' && c != '\f' && c != '\x1A';
    });
    return std::size_t(controls) * 100 > bytes.size();
}

}  // namespace

LrcFault FaultOf(std::string_view bytes, const LrcFile& file)
{
    const bool utf16 = file.encoding == LrcEncoding::Utf16LittleEndian || file.encoding == LrcEncoding::Utf16BigEndian;
    if (!utf16 && LooksBinary(bytes)) return LrcFault::NotText;
    if (file.timeTags.empty()) return LrcFault::NoTimeTag;
    return LrcFault::None;
}
