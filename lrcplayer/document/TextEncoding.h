#pragma once
// Lyric text typed by the user (UTF-8) in the encoding of the file it goes into.

#include "files/LrcParse.h"

#include <string>
#include <string_view>

// UTF-8 text in the file's encoding: UTF-16 of the file's byte order, GB18030
// for a GBK file, UTF-8 as it is.
std::string EncodeForFile(LrcEncoding encoding, std::string_view utf8);

// Plain ASCII text (a tag) in the file's encoding.
std::string AsciiForFile(LrcEncoding encoding, std::string_view ascii);
