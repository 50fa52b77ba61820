#pragma once
// Writing files so that a failed write never leaves a half-written file behind.

#include <string>
#include <string_view>

// Writes bytes to a new file beside path (a short hidden name, ".lrc-XXXXXX", in
// the same folder), flushes it to disk and renames it over path. A file it
// replaces keeps its permissions. On failure returns false, removes the new
// file and leaves any previous file at path as it was; errno then tells why.
bool WriteFileReplacing(const std::string& path, std::string_view bytes);

// Why a write failed, from its errno: in Chinese for the common reasons (no
// permission, a read-only disk, a full disk, a missing folder...), else in
// the system's own words. UTF-8.
std::string WriteFailureReason(int error);

// False when the file could not be removed, including when it does not exist.
bool RemoveFile(const std::string& path);
