#pragma once
// Where the LRC and lyric text files of a song live, named after its audio file.

#include <optional>
#include <string>
#include <string_view>

// ASCII letters lowered; the bytes of a double-byte GBK character (when the
// path is not valid UTF-8) are left as they are.
std::string LowercasePath(std::string_view path);

struct LrcPaths {
    std::string temporary;  // the working copy written while timing
    std::string final;      // the finished file
};

// The lowered path with every ".mp3" (or, when there is none, every ".wma")
// replaced; nullopt for other audio files and for an empty path.
std::optional<LrcPaths> LrcPathsFor(std::string_view audioPath);

// The working copy of an MP3 song's LRC file; nullopt when the path has no ".mp3".
std::optional<std::string> Mp3TemporaryLrcPath(std::string_view audioPath);

// The text after the last '.'; the whole path when there is no '.'.
std::string GetExtension(std::string_view path);

// The audio path with its extension replaced by "txt".
std::string TextPathFor(std::string_view audioPath);

// The folder part of a path, up to and including its last '/'; "" for a bare name.
std::string FolderOf(std::string_view path);

// Where the save dialog first proposes the final LRC of a song: in folder, the
// name the rule gives the song's file name, or for a song type without an LRC
// name the song's file name with its extension replaced by ".LRC".
std::string ProposedLrcPath(std::string_view audioPath, std::string_view folder);
