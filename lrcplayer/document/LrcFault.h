#pragma once
// Whether bytes read as an LRC file are one: text, with at least one time tag.

#include "files/LrcParse.h"

#include <string_view>

enum class LrcFault {
    None,
    NotText,    // binary data, or UTF-16 without a byte-order mark (NUL bytes, control codes)
    NoTimeTag,  // text, but no line has a time tag
};

LrcFault FaultOf(std::string_view bytes, const LrcFile& file);
