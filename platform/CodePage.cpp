/*
 * Turns the system's byte strings into QString, trying UTF-8 first and otherwise the code page
 * held in a function-local static, which SetTextCodePage replaces for every later call.
 */
#include "platform/CodePage.h"

#include "files/Charset.h"
#include "files/Multibyte.h"

#include <QFile>
#include <QString>

namespace {

std::string& TextCodePage()
{
    static std::string codePage = "GB18030";
    return codePage;
}

}  // namespace

QString BytesToQString(std::string_view bytes)
{
    if (IsValidUtf8(bytes)) return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
    return QString::fromStdString(CodePageToUtf8(bytes, TextCodePage()));
}

void SetTextCodePage(std::string codePage) { TextCodePage() = std::move(codePage); }

std::string FileNameToBytes(const QString& name)
{
    return QFile::encodeName(name).toStdString();
}
