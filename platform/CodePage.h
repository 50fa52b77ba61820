#pragma once
// Where the system's byte strings become screen text and back.

#include <string>
#include <string_view>

class QString;

// Valid UTF-8 is shown as UTF-8; anything else is read in the text code page:
// GBK (GB18030) unless the lyric text read last is in another one (Big5, ...).
QString BytesToQString(std::string_view bytes);
// The code page of the lyric text just read, as files/Charset.h names it.
void SetTextCodePage(std::string codePage);
// A file name the user picked, as the byte string the file system knows it by.
std::string FileNameToBytes(const QString& name);
