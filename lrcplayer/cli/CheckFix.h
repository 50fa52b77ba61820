#pragma once
// Writing a sure fit over an LRC of a library, the old file kept beside it.

#include "lrcplayer/cli/CheckRow.h"

#include <string>
#include <string_view>

// Where the LRC's old bytes are kept: its own name with ".orig" added.
std::string KeptOriginalPath(const std::string& lrcPath);

// Whether the LRC may be changed: this user may write it, and its permission
// bits let someone (root may write any file: a file without a write bit is
// read-only to it too).
bool IsWritableLrc(const std::string& lrcPath);

// Keeps the LRC as it is now in NAME.orig (unless a NAME.orig is there already:
// that one is older and stays), then writes newBytes safely over the LRC.
// Fixed, or ReadOnly (nothing done) or NotWritten (the LRC as it was).
CheckVerdict WriteFixedLrc(const std::string& lrcPath, std::string_view newBytes);
