#include "lrcplayer/document/TextEncoding.h"

#include "files/Gb18030.h"
#include "files/Utf16.h"

std::string EncodeForFile(LrcEncoding encoding, std::string_view utf8)
{
    switch (encoding) {
    case LrcEncoding::Utf16LittleEndian:
        return Utf8ToUtf16(utf8, Utf16Order::LittleEndian);
    case LrcEncoding::Utf16BigEndian:
        return Utf8ToUtf16(utf8, Utf16Order::BigEndian);
    case LrcEncoding::Gbk:
        return Utf8ToGb18030(utf8);
    default:
        return std::string(utf8);
    }
}

std::string AsciiForFile(LrcEncoding encoding, std::string_view ascii)
{
    if (encoding != LrcEncoding::Utf16LittleEndian && encoding != LrcEncoding::Utf16BigEndian)
        return std::string(ascii);
    std::string out;
    out.reserve(ascii.size() * 2);
    const bool little = encoding == LrcEncoding::Utf16LittleEndian;
    for (char c : ascii) {
        out += little ? c : '\0';
        out += little ? '\0' : c;
    }
    return out;
}

std::string DisplayBytes(LrcEncoding encoding, std::string_view bytes)
{
    switch (encoding) {
    case LrcEncoding::Utf16LittleEndian:
        return Utf16ToUtf8(bytes, Utf16Order::LittleEndian);
    case LrcEncoding::Utf16BigEndian:
        return Utf16ToUtf8(bytes, Utf16Order::BigEndian);
    default:
        return std::string(bytes);
    }
}
