#pragma once
// Reading a whole file into memory.

#include <optional>
#include <string>

// The file's bytes, or nothing when it cannot be opened as a regular file
// (missing, no access, a folder, a device). A read error part-way keeps what was read before it.
std::optional<std::string> ReadWholeFile(const std::string& path);

// Whether a file or folder of that name exists.
bool PathExists(const std::string& path);
// Whether a regular file of that name exists.
bool IsRegularFile(const std::string& path);
