#pragma once
// Folders the user may be offered for saving a file.

#include <string>

// Whether a file can be made in the folder ("" is the current one). A folder
// path may end with '/'.
bool IsWritableFolder(const std::string& folder);

// The user's home folder, ending with '/'; "" when it is not known.
std::string HomeFolder();
