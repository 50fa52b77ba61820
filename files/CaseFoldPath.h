#pragma once
// Song paths are lowered before the LRC path is made from them. On a
// case-sensitive file system this finds the entries that path meant again.

#include <string>

// Each folder becomes an existing folder of the same name ignoring ASCII case
// (an exact match wins; among several others, the first in byte order);
// the walk stops at the first folder not found. The last part becomes an
// existing entry of the same name ignoring case, or stays as given for a new
// file. Separators, "." and ".." are kept as written.
std::string ResolvePathCase(const std::string& path);

// Deletes the file that a lowercased path names, found again case-insensitively;
// nothing happens when there is no such file (or it is a folder).
void RemoveFileFoundAgain(const std::string& loweredPath);
