#pragma once
// An LRC file read from disk into its content, or why it could not be.

#include "lrcplayer/document/LrcContent.h"

#include <optional>
#include <string>

// The file's content; nothing when it can't be read or is no LRC, with the
// reason in error ("cannot read PATH: No such file or directory").
std::optional<LrcContent> ReadLrcFile(const std::string& path, std::string& error);
