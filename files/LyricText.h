#pragma once
// Reading a plain-text lyric file into its lines.

#include <string>
#include <string_view>
#include <vector>

// The file's lines, bytes unchanged; text with a UTF-16 byte-order mark (either
// order) is first converted to UTF-8. A leading UTF-8 BOM is dropped and a
// 0x1A byte ends the file. CR LF, LF and a lone CR each end a line; a last line
// without a line end still counts. A line's text stops at its first NUL byte.
std::vector<std::string> SplitLyricText(std::string_view bytes);

std::string IntToText(int n);
