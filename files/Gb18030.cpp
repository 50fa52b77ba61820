/*
 * Fixes Charset's conversions to the GB18030 code page, in both directions.
 */
#include "files/Gb18030.h"

#include "files/Charset.h"

std::string Gb18030ToUtf8(std::string_view bytes) { return CodePageToUtf8(bytes, "GB18030"); }

std::string Utf8ToGb18030(std::string_view utf8) { return Utf8ToCodePage(utf8, "GB18030"); }
