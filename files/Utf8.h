#pragma once
// UTF-8 sequences one code point at a time.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// The code point of the UTF-8 sequence at pos and its length; U+FFFD and 1
// for a byte that starts no valid sequence.
std::pair<char32_t, std::size_t> DecodeUtf8At(std::string_view bytes, std::size_t pos);

// c written as UTF-8 at the end of out.
void AppendUtf8(std::string& out, char32_t c);
