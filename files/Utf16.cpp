/*
 * Converts between UTF-16 code units, stored two bytes each in either byte order, and UTF-8, one
 * code point at a time through DecodeUtf8At and AppendUtf8. Any surrogate not in a proper
 * high-then-low pair, and a final odd byte, become U+FFFD.
 */
#include "files/Utf16.h"

#include "files/Utf8.h"

#include <cstdint>

namespace {

constexpr char32_t kReplacement = kReplacementCharacter;

bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The caller keeps pos + 1 inside units. For example, bytes 3D D8 read little-endian give 0xD83D,
// and read big-endian give 0x3DD8.
char32_t UnitAt(std::string_view units, std::size_t pos, Utf16Order order)
{
    const auto first = static_cast<unsigned char>(units[pos]);
    const auto second = static_cast<unsigned char>(units[pos + 1]);
    return order == Utf16Order::LittleEndian ? char32_t(first | second << 8)
                                             : char32_t(first << 8 | second);
}

void AppendUnit(std::string& out, char32_t unit, Utf16Order order)
{
    const char high = char(unit >> 8 & 0xFF);
    const char low = char(unit & 0xFF);
    if (order == Utf16Order::LittleEndian) {
        out += low;
        out += high;
    } else {
        out += high;
        out += low;
    }
}

// Code points from U+10000 up become a pair: U+1F600 less 0x10000 is 0xF600, whose top ten bits
// 0x3D give 0xD83D and whose low ten bits 0x200 give 0xDE00.
void AppendUtf16(std::string& out, char32_t c, Utf16Order order)
{
    if (c < 0x10000) return AppendUnit(out, c, order);
    c -= 0x10000;
    AppendUnit(out, 0xD800 | c >> 10, order);
    AppendUnit(out, 0xDC00 | (c & 0x3FF), order);
}

}  // namespace

std::optional<Utf16Order> Utf16OrderOf(std::string_view bytes)
{
    if (bytes.substr(0, 2) == "\xFF\xFE") return Utf16Order::LittleEndian;
    if (bytes.substr(0, 2) == "\xFE\xFF") return Utf16Order::BigEndian;
    return std::nullopt;
}

std::string Utf16ToUtf8(std::string_view units, Utf16Order order)
{
    std::string out;
    out.reserve(units.size() * 3 / 2);
    std::size_t pos = 0;
    for (; pos + 1 < units.size(); pos += 2) {
        char32_t unit = UnitAt(units, pos, order);
        // A high surrogate joins the next unit only when a whole second unit exists (pos + 3
        // inside) and that unit is a low surrogate; otherwise it stands alone.
        if (IsHighSurrogate(unit) && pos + 3 < units.size() &&
            IsLowSurrogate(UnitAt(units, pos + 2, order))) {
            char32_t low = UnitAt(units, pos + 2, order);
            AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
            pos += 2;
        } else {
            AppendUtf8(out, IsHighSurrogate(unit) || IsLowSurrogate(unit) ? kReplacement : unit);
        }
    }
    // The loop leaves pos below the size only when one odd byte remains.
    if (pos < units.size()) AppendUtf8(out, kReplacement);
    return out;
}

std::string Utf8ToUtf16(std::string_view utf8, Utf16Order order)
{
    std::string out;
    out.reserve(utf8.size() * 2);
    for (std::size_t pos = 0; pos < utf8.size();) {
        auto [c, length] = DecodeUtf8At(utf8, pos);
        AppendUtf16(out, c, order);
        pos += length;
    }
    return out;
}
