#pragma once
// GB18030, which holds every GBK character as GBK holds it, to and from UTF-8,
// through the C library's iconv.

#include <string>
#include <string_view>

// A byte that starts no GB18030 character becomes U+FFFD.
std::string Gb18030ToUtf8(std::string_view bytes);

// A byte that is not valid UTF-8 becomes '?'.
std::string Utf8ToGb18030(std::string_view utf8);
