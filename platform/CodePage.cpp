#include "platform/CodePage.h"

#include "files/Multibyte.h"

#include <QFile>
#include <QString>

#include <iconv.h>

#include <cerrno>
#include <memory>
#include <vector>

namespace {

struct IconvCloser {
    void operator()(void* cd) const { iconv_close(static_cast<iconv_t>(cd)); }
};

QString DecodeGb18030(std::string_view bytes)
{
    static const std::unique_ptr<void, IconvCloser> converter(iconv_open("UTF-8", "GB18030"));
    auto cd = static_cast<iconv_t>(converter.get());
    if (cd == reinterpret_cast<iconv_t>(-1)) return QString::fromLatin1(bytes.data(), int(bytes.size()));

    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    std::string in(bytes);
    std::vector<char> out(in.size() * 4 + 16);
    char* inPtr = in.data();
    size_t inLeft = in.size();
    char* outPtr = out.data();
    size_t outLeft = out.size();
    while (inLeft > 0) {
        if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != size_t(-1)) break;
        if (errno != EILSEQ && errno != EINVAL) break;
        // A byte that is no GBK character is shown as the replacement character.
        static const char kReplacement[] = "\xEF\xBF\xBD";
        if (outLeft < 3) break;
        std::copy(kReplacement, kReplacement + 3, outPtr);
        outPtr += 3;
        outLeft -= 3;
        ++inPtr;
        --inLeft;
    }
    return QString::fromUtf8(out.data(), int(outPtr - out.data()));
}

}  // namespace

QString BytesToQString(std::string_view bytes)
{
    if (IsValidUtf8(bytes)) return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
    return DecodeGb18030(bytes);
}

std::string FileNameToBytes(const QString& name)
{
    return QFile::encodeName(name).toStdString();
}
