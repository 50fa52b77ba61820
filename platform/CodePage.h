#pragma once
// Where the system's byte strings become screen text and back.

#include <string>
#include <string_view>

class QString;

// Valid UTF-8 is shown as UTF-8; anything else is read as GBK (GB18030).
QString BytesToQString(std::string_view bytes);
// A file name the user picked, as the byte string the file system knows it by.
std::string FileNameToBytes(const QString& name);
