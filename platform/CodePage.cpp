#include "platform/CodePage.h"

#include "files/Gb18030.h"
#include "files/Multibyte.h"

#include <QFile>
#include <QString>


QString BytesToQString(std::string_view bytes)
{
    if (IsValidUtf8(bytes)) return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
    return QString::fromStdString(Gb18030ToUtf8(bytes));
}

std::string FileNameToBytes(const QString& name)
{
    return QFile::encodeName(name).toStdString();
}
