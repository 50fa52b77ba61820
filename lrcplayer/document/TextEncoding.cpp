#include "lrcplayer/document/TextEncoding.h"

#include "files/Utf16.h"

#include <iconv.h>

#include <cerrno>
#include <memory>

namespace {

struct IconvCloser {
    void operator()(void* cd) const { iconv_close(static_cast<iconv_t>(cd)); }
};
using Converter = std::unique_ptr<void, IconvCloser>;

Converter OpenConverter()
{
    iconv_t cd = iconv_open("GB18030", "UTF-8");
    return Converter(cd == reinterpret_cast<iconv_t>(-1) ? nullptr : cd);
}

}  // namespace

std::string Utf8ToGb18030(std::string_view utf8)
{
    const Converter converter = OpenConverter();
    if (!converter) return std::string(utf8);
    auto cd = static_cast<iconv_t>(converter.get());
    std::string in(utf8);
    std::string out(in.size() * 2 + 8, '\0');
    char* inPtr = in.data();
    size_t inLeft = in.size();
    char* outPtr = out.data();
    size_t outLeft = out.size();
    while (inLeft > 0) {
        if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != size_t(-1)) break;
        if ((errno != EILSEQ && errno != EINVAL) || outLeft == 0) break;
        *outPtr++ = '?';
        --outLeft;
        ++inPtr;
        --inLeft;
    }
    out.resize(std::size_t(outPtr - out.data()));
    return out;
}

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
