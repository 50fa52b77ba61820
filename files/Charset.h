#pragma once
// Text in other code pages than UTF-8 and GBK: which one a file is in, and
// conversion to and from UTF-8 through the system's converters.

#include <string>
#include <string_view>

// The code page of bytes that are not UTF-8, as the converters name it
// ("BIG5", "SHIFT_JIS", "WINDOWS-1252", ...), or "GB18030" whenever GBK is
// plausible: the bytes are GBK in form and no other Chinese, Japanese or
// Korean code page is clearly likelier.
std::string DetectCodePage(std::string_view bytes);

// Bytes that are valid UTF-8 and GBK alike (a short GBK file can be both,
// "\xC5\xB6" is "Ŷ" and "哦"): whether they are likelier GBK. So when the GBK
// reading is all common Chinese (GB2312's Han characters and punctuation) and
// the UTF-8 reading shows a character lyrics rarely hold: a Latin letter or
// mark past Latin-1 ("Ŷ") outside a word of ASCII letters (unlike "š" in
// "šta"), or a C1 control. The detector can't tell: on a few bytes of valid
// UTF-8 it always says UTF-8.
bool IsLikelierGbkThanUtf8(std::string_view bytes);

// Whether the code page writes characters in one or two bytes, with a lead
// byte from 0x81 on (so a trail byte may look like ASCII).
bool IsDoubleByteCodePage(std::string_view codePage);

// Conversions; a byte or character the converter can't take becomes U+FFFD
// (to UTF-8) or '?' (from UTF-8).
std::string CodePageToUtf8(std::string_view bytes, const std::string& codePage);
std::string Utf8ToCodePage(std::string_view utf8, const std::string& codePage);
