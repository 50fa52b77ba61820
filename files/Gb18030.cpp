#include "files/Gb18030.h"

#include <iconv.h>

#include <cerrno>
#include <memory>

namespace {

struct IconvCloser {
    void operator()(void* cd) const
    {
        if (cd != reinterpret_cast<void*>(-1)) iconv_close(static_cast<iconv_t>(cd));
    }
};
using Converter = std::unique_ptr<void, IconvCloser>;

// Converts all of bytes; a byte the converter can't take becomes replacement.
// Without the converter (no iconv module) the bytes stay as they are.
std::string Convert(const Converter& converter, std::string_view bytes, std::string_view replacement)
{
    auto cd = static_cast<iconv_t>(converter.get());
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(bytes);
    iconv(cd, nullptr, nullptr, nullptr, nullptr);

    std::string in(bytes);
    std::string out(in.size() * 4 + 16, '\0');
    char* inPtr = in.data();
    size_t inLeft = in.size();
    char* outPtr = out.data();
    size_t outLeft = out.size();
    while (inLeft > 0) {
        if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != size_t(-1)) break;
        if ((errno != EILSEQ && errno != EINVAL) || outLeft < replacement.size()) break;
        outPtr = std::copy(replacement.begin(), replacement.end(), outPtr);
        outLeft -= replacement.size();
        ++inPtr;
        --inLeft;
    }
    out.resize(std::size_t(outPtr - out.data()));
    return out;
}

}  // namespace

// Opening a converter costs more than most conversions: each thread keeps its two.
std::string Gb18030ToUtf8(std::string_view bytes)
{
    thread_local const Converter converter(iconv_open("UTF-8", "GB18030"));
    return Convert(converter, bytes, "\xEF\xBF\xBD");
}

std::string Utf8ToGb18030(std::string_view utf8)
{
    thread_local const Converter converter(iconv_open("GB18030", "UTF-8"));
    return Convert(converter, utf8, "?");
}
