/*
 * Recovers the real spelling of a path whose letters may differ in ASCII case from the names on
 * disk. ResolvePathCase walks the path one component at a time. FindEntry tries each name as
 * written, then lists the folder for names equal ignoring case, and a found name overwrites its
 * component in place. RemoveFileFoundAgain deletes the file that such a resolved path names.
 */
#include "files/CaseFoldPath.h"

#include "files/FileRead.h"
#include "files/SafeFile.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace {

using DirCloser = int (*)(DIR*);
using DirHandle = std::unique_ptr<DIR, DirCloser>;

char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

bool Exists(const std::string& path)
{
    struct stat info {};
    // lstat does not follow a symbolic link, so a link whose target is gone still counts as an
    // existing last component.
    return ::lstat(path.c_str(), &info) == 0;
}

bool IsDirectory(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::vector<std::string> NamesMatching(const std::string& folder, std::string_view name)
{
    std::vector<std::string> names;
    // A folder that cannot be opened gives no names, so the lookup fails there.
    DirHandle dir(::opendir(folder.empty() ? "." : folder.c_str()), ::closedir);
    if (!dir) {
        return names;
    }
    while (const dirent* entry = ::readdir(dir.get())) {
        if (EqualIgnoringAsciiCase(entry->d_name, name)) {
            names.emplace_back(entry->d_name);
        }
    }
    // Sorting fixes the winner whatever order readdir returns: of "SONG" and "Song", "SONG" comes
    // first.
    std::sort(names.begin(), names.end());
    return names;
}

bool IsUsable(const std::string& path, bool wantsDirectory)
{
    return wantsDirectory ? IsDirectory(path) : Exists(path);
}

// The existing name in folder meant by name, or nullopt when there is none.
// folder is the path up to and including its separator ("" for the current one).
std::optional<std::string> FindEntry(const std::string& folder, std::string_view name,
                                     bool wantsDirectory)
{
    if (IsUsable(folder + std::string(name), wantsDirectory)) {
        return std::string(name);
    }
    for (const std::string& candidate : NamesMatching(folder, name)) {
        if (IsUsable(folder + candidate, wantsDirectory)) {
            return candidate;
        }
    }
    return std::nullopt;
}

bool IsDotOrEmptyComponent(std::string_view name)
{
    return name.empty() || name == "." || name == "..";
}

}  // namespace

std::string ResolvePathCase(const std::string& path)
{
    // A NUL byte would cut the path the system calls see, so such a path is returned untouched.
    if (path.find('\0') != std::string::npos) {
        return path;
    }
    // A name equal ignoring ASCII case has the same length, so each found name
    // overwrites its component in place and the separators stay untouched.
    std::string resolved = path;
    std::size_t start = 0;
    while (start <= resolved.size()) {
        const std::size_t slash = resolved.find('/', start);
        const bool isLast = slash == std::string::npos;
        const std::size_t end = isLast ? resolved.size() : slash;
        const std::string_view name = std::string_view(resolved).substr(start, end - start);
        if (!IsDotOrEmptyComponent(name)) {
            const std::optional<std::string> found =
                FindEntry(resolved.substr(0, start), name, !isLast);
            if (!found) {
                // Later components stay as given, which also leaves a last name that does not
                // exist yet unchanged.
                break;
            }
            resolved.replace(start, found->size(), *found);
        }
        if (isLast) {
            break;
        }
        start = slash + 1;
    }
    return resolved;
}

void RemoveFileFoundAgain(const std::string& loweredPath)
{
    std::string path = ResolvePathCase(loweredPath);
    if (IsRegularFile(path)) RemoveFile(path);
}
