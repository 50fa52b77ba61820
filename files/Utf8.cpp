/*
 * Encodes and decodes single UTF-8 code points.
 */
#include "files/Utf8.h"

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

std::pair<char32_t, std::size_t> DecodeUtf8At(std::string_view bytes, std::size_t pos)
{
    const auto lead = static_cast<unsigned char>(bytes[pos]);
    if (lead < 0x80) return {lead, 1};
    // Lead bytes F0–FF claim 4 bytes, E0–EF 3 and C0–DF 2, while continuation bytes 80–BF get 0
    // and fail below. Any failure consumes one byte only, so the next byte is tried as a start.
    std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || lead > 0xF4 || pos + length > bytes.size()) return {kReplacementCharacter, 1};
    char32_t c = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(bytes[pos + i]);
        if ((next & 0xC0) != 0x80) return {kReplacementCharacter, 1};
        c = c << 6 | (next & 0x3F);
    }
    // Rejects overlong forms, surrogates and values above U+10FFFF: C0 80 decodes to 0, which is
    // below 0x80, so it becomes U+FFFD with length 1.
    constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    bool bValid = c >= kSmallest[length] && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
    return bValid ? std::pair{c, length} : std::pair{kReplacementCharacter, std::size_t(1)};
}
