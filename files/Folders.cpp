/*
 * Checks a folder for write access, and finds the user's home folder from HOME or else from the
 * password database.
 */
#include "files/Folders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

bool IsWritableFolder(const std::string& folder)
{
    const std::string path = folder.empty() ? std::string(".") : folder;
    struct stat st {};
    return path.find('\0') == std::string::npos && ::stat(path.c_str(), &st) == 0 &&
           S_ISDIR(st.st_mode) && ::access(path.c_str(), W_OK) == 0;
}

std::string HomeFolder()
{
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        const passwd* user = ::getpwuid(::getuid());
        home = user ? user->pw_dir : nullptr;
    }
    std::string folder = home ? home : "";
    // The trailing '/' lets callers append a file name directly.
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}
