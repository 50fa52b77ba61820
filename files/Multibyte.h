#pragma once
// Stepping through raw text one character at a time. Text is taken as UTF-8
// when its bytes are valid UTF-8, otherwise as GBK (the system code page).

#include <cstddef>
#include <string_view>

enum class Encoding { Utf8, Gbk };

// Strict: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view bytes);

Encoding DetectEncoding(std::string_view bytes);

// Byte length of the character starting at pos: at least 1, never past the end.
std::size_t CharLength(std::string_view bytes, std::size_t pos, Encoding encoding);

// Offset of the first needle that starts on a character boundary of haystack,
// or std::string_view::npos.
std::size_t FindAtCharBoundary(std::string_view haystack, std::string_view needle);
