#pragma once
// UTF-16 text, as Windows Notepad saves "Unicode", to and from UTF-8 bytes.

#include <optional>
#include <string>
#include <string_view>

enum class Utf16Order { LittleEndian, BigEndian };

// The byte order named by a UTF-16 byte-order mark at the start of bytes
// (FF FE little-endian, FE FF big-endian), or nothing.
std::optional<Utf16Order> Utf16OrderOf(std::string_view bytes);

// UTF-16 code units (no byte-order mark) as UTF-8 bytes. A lone surrogate and
// a trailing odd byte each become U+FFFD, so no input is lost silently.
std::string Utf16ToUtf8(std::string_view units, Utf16Order order);

// UTF-8 bytes as UTF-16 code units (no byte-order mark). Bytes that are not
// valid UTF-8 become U+FFFD each.
std::string Utf8ToUtf16(std::string_view utf8, Utf16Order order);
