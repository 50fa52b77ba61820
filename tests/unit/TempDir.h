/*
 * Creates a unique folder with mkdtemp and hands out paths inside it by joining with operator/.
 * MakeFolder and MakeFile create any missing parents, and Entries lists a folder's names sorted.
 * The destructor first gives the owner full rights on the top folder, then removes it recursively,
 * ignoring errors. Copying is deleted so only one object removes the folder.
 */
#pragma once
// A fresh folder under /tmp for one test, removed with everything in it when
// the test ends.

#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

class TempDir {
public:
    TempDir()
    {
        std::string name = "/tmp/lrc-test-XXXXXX";
        // mkdtemp fills in the XXXXXX in place. On failure path_ stays empty.
        if (::mkdtemp(name.data()) != nullptr) {
            path_ = name;
        }
    }
    ~TempDir()
    {
        std::error_code ignored;
        // Restores owner rights only on the top folder, so a test that made it read-only does not
        // block remove_all. Nested folders must be restored by the test itself.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return path_; }
    std::string operator/(const std::string& relative) const { return path_ + "/" + relative; }

    void MakeFolder(const std::string& relative) const
    {
        std::filesystem::create_directories(*this / relative);
    }
    void MakeFile(const std::string& relative, const std::string& bytes = "") const
    {
        std::filesystem::create_directories(std::filesystem::path(*this / relative).parent_path());
        std::ofstream(*this / relative, std::ios::binary) << bytes;
    }
    // Entry names in the folder, sorted.
    std::vector<std::string> Entries(const std::string& relative = "") const
    {
        std::vector<std::string> names;
        // This overload throws if the folder does not exist. Its order is unspecified, hence the
        // sort below.
        for (const auto& entry : std::filesystem::directory_iterator(*this / relative)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::string path_;
};
