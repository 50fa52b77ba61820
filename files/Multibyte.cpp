/*
 * Tells UTF-8 text from GBK text and steps through either one character at a time.
 * Utf8SequenceLength checks one sequence against the well-formed byte ranges. IsValidUtf8 chains
 * those checks over the whole text, and DetectEncoding treats anything that fails as GBK.
 * CharLength and FindAtCharBoundary advance by these lengths, so a match can only begin at a
 * character's first byte.
 */
#include "files/Multibyte.h"

namespace {

unsigned char ByteAt(std::string_view bytes, std::size_t pos)
{
    return static_cast<unsigned char>(bytes[pos]);
}

bool IsInRange(unsigned char byte, unsigned char low, unsigned char high)
{
    return byte >= low && byte <= high;
}

// Length of the valid UTF-8 sequence at pos, or 0 when it is not one.
std::size_t Utf8SequenceLength(std::string_view bytes, std::size_t pos)
{
    const unsigned char lead = ByteAt(bytes, pos);
    if (lead < 0x80) {
        return 1;
    }
    std::size_t length = 0;
    unsigned char secondLow = 0x80;
    unsigned char secondHigh = 0xBF;
    // Leads C0 and C1 could only start overlong two-byte forms, and F5 and above would pass
    // U+10FFFF, so the final else rejects them.
    if (IsInRange(lead, 0xC2, 0xDF)) {
        length = 2;
    } else if (IsInRange(lead, 0xE0, 0xEF)) {
        length = 3;
        secondLow = lead == 0xE0 ? 0xA0 : 0x80;   // overlong
        secondHigh = lead == 0xED ? 0x9F : 0xBF;  // surrogates
    } else if (IsInRange(lead, 0xF0, 0xF4)) {
        length = 4;
        secondLow = lead == 0xF0 ? 0x90 : 0x80;   // overlong
        secondHigh = lead == 0xF4 ? 0x8F : 0xBF;  // above U+10FFFF
    } else {
        return 0;
    }
    // The size check comes before any continuation byte is read, so a sequence cut off by the end
    // of the text yields 0.
    if (bytes.size() - pos < length || !IsInRange(ByteAt(bytes, pos + 1), secondLow, secondHigh)) {
        return 0;
    }
    for (std::size_t k = 2; k < length; ++k) {
        if (!IsInRange(ByteAt(bytes, pos + k), 0x80, 0xBF)) {
            return 0;
        }
    }
    return length;
}

std::size_t GbkCharLength(std::string_view bytes, std::size_t pos)
{
    const bool isLeadByte = IsInRange(ByteAt(bytes, pos), 0x81, 0xFE);
    // A lead byte as the last byte counts as one, so a walk never steps past the end.
    return isLeadByte && pos + 1 < bytes.size() ? 2 : 1;
}

}  // namespace

bool IsValidUtf8(std::string_view bytes)
{
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const std::size_t length = Utf8SequenceLength(bytes, pos);
        if (length == 0) {
            return false;
        }
        pos += length;
    }
    return true;
}

Encoding DetectEncoding(std::string_view bytes)
{
    return IsValidUtf8(bytes) ? Encoding::Utf8 : Encoding::Gbk;
}

std::size_t CharLength(std::string_view bytes, std::size_t pos, Encoding encoding)
{
    if (encoding == Encoding::Gbk) {
        return GbkCharLength(bytes, pos);
    }
    const std::size_t length = Utf8SequenceLength(bytes, pos);
    // An invalid UTF-8 byte still counts as one character, so loops keep advancing: "\xC3A" steps
    // 1 then 1.
    return length == 0 ? 1 : length;
}

std::size_t FindAtCharBoundary(std::string_view haystack, std::string_view needle)
{
    // An empty needle is found at 0, as std::string_view::find does.
    if (needle.empty()) {
        return 0;
    }
    const Encoding encoding = DetectEncoding(haystack);
    for (std::size_t pos = 0; pos < haystack.size(); pos += CharLength(haystack, pos, encoding)) {
        // compare clamps its length at the end, so a tail shorter than the needle never matches.
        if (haystack.compare(pos, needle.size(), needle) == 0) {
            return pos;
        }
    }
    return std::string_view::npos;
}
