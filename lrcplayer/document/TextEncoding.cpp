/*
 * Converts UTF-8 text into the bytes of the file's encoding before it is written into the file; an
 * encoding without its own case gets the UTF-8 bytes unchanged.
 */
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
    // GB18030 is a superset of GBK, so characters that GBK can hold come out as GBK bytes.
    case LrcEncoding::Gbk:
        return Utf8ToGb18030(utf8);
    default:
        return std::string(utf8);
    }
}

// ASCII is the same in UTF-8 and GBK: only UTF-16 needs converting.
std::string AsciiForFile(LrcEncoding encoding, std::string_view ascii)
{
    switch (encoding) {
    case LrcEncoding::Utf16LittleEndian:
        return Utf8ToUtf16(ascii, Utf16Order::LittleEndian);
    case LrcEncoding::Utf16BigEndian:
        return Utf8ToUtf16(ascii, Utf16Order::BigEndian);
    default:
        return std::string(ascii);
    }
}
