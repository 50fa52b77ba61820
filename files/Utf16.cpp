#include "files/Utf16.h"

#include <cstdint>

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

char32_t UnitAt(std::string_view units, std::size_t pos, Utf16Order order)
{
    const auto first = static_cast<unsigned char>(units[pos]);
    const auto second = static_cast<unsigned char>(units[pos + 1]);
    return order == Utf16Order::LittleEndian ? char32_t(first | second << 8)
                                             : char32_t(first << 8 | second);
}

void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | c >> 6);
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | c >> 12);
        out += char(0x80 | (c >> 6 & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | c >> 18);
        out += char(0x80 | (c >> 12 & 0x3F));
        out += char(0x80 | (c >> 6 & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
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

void AppendUtf16(std::string& out, char32_t c, Utf16Order order)
{
    if (c < 0x10000) return AppendUnit(out, c, order);
    c -= 0x10000;
    AppendUnit(out, 0xD800 | c >> 10, order);
    AppendUnit(out, 0xDC00 | (c & 0x3FF), order);
}

// The code point of the UTF-8 sequence at pos and its length; U+FFFD and 1
// for a byte that starts no valid sequence.
std::pair<char32_t, std::size_t> DecodeUtf8At(std::string_view bytes, std::size_t pos)
{
    const auto lead = static_cast<unsigned char>(bytes[pos]);
    if (lead < 0x80) return {lead, 1};
    std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || lead > 0xF4 || pos + length > bytes.size()) return {kReplacement, 1};
    char32_t c = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(bytes[pos + i]);
        if ((next & 0xC0) != 0x80) return {kReplacement, 1};
        c = c << 6 | (next & 0x3F);
    }
    constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    bool bValid = c >= kSmallest[length] && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
    return bValid ? std::pair{c, length} : std::pair{kReplacement, std::size_t(1)};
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
        if (IsHighSurrogate(unit) && pos + 3 < units.size() &&
            IsLowSurrogate(UnitAt(units, pos + 2, order))) {
            char32_t low = UnitAt(units, pos + 2, order);
            AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
            pos += 2;
        } else {
            AppendUtf8(out, IsHighSurrogate(unit) || IsLowSurrogate(unit) ? kReplacement : unit);
        }
    }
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
