/*
 * Tests ResolvePathCase, which, as the cases show, replaces each existing part of a path with the
 * entry whose name matches it ignoring case. It keeps everything from the first missing part
 * onward as typed, along with separators and dot parts. A fixture builds a tree in a TempDir with
 * case twins, a file and folder of the same folded name, and a non-ASCII name. Each table case is
 * then resolved under that tree. Other tests resolve relative paths against a changed working
 * folder and check that odd paths come back unchanged.
 */
#include "files/CaseFoldPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/unit/TempDir.h"

namespace {

// Makes path the working folder for one scope.
class WorkingFolder {
public:
    // previous_ is captured in the initializer list, before the body changes the folder.
    explicit WorkingFolder(const std::string& path) : previous_(std::filesystem::current_path())
    {
        std::filesystem::current_path(path);
    }
    ~WorkingFolder()
    {
        // The error_code overload is used so that a failed restore cannot throw from the
        // destructor.
        std::error_code ignored;
        std::filesystem::current_path(previous_, ignored);
    }
    // A copy would restore the folder a second time at its own scope end.
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

private:
    std::filesystem::path previous_;
};

class ResolvePathCaseTest : public testing::Test {
protected:
    void SetUp() override
    {
        // An ASSERT in SetUp stops the test when no temporary folder was made, so nothing is
        // created elsewhere.
        ASSERT_FALSE(dir.Path().empty());
        dir.MakeFolder("Music/Sub");
        dir.MakeFile("Music/Song.mp3");
        dir.MakeFile("Music/Song_Temp.LRC");
        dir.MakeFolder("Both/a");
        // Case twins: an exact match must pick its own spelling, and "Twins" expects the byte-wise
        // first, since 'D' sorts before 'd'.
        dir.MakeFolder("Both/A");
        dir.MakeFolder("Twins/Dir");
        dir.MakeFolder("Twins/dIR");
        // A file and a folder share the folded name, so a path that goes deeper must resolve to
        // the folder.
        dir.MakeFile("Clash/music");
        dir.MakeFolder("Clash/Music");
        dir.MakeFile("\xC4\xE3/Ab");
    }

    TempDir dir;
};

struct ResolveCase {
    const char* name;
    std::string path;      // below the temporary folder
    std::string expected;  // below the temporary folder
};

// Both columns are relative to the fixture's folder and are joined under it when compared.
const ResolveCase kResolveCases[] = {
    {"lowered file", "music/song_temp.lrc", "Music/Song_Temp.LRC"},
    {"exact path", "Music/Song.mp3", "Music/Song.mp3"},
    {"new file keeps its name", "music/new.LRC", "Music/new.LRC"},
    {"missing folder stops the walk", "nothing/music/song.mp3", "nothing/music/song.mp3"},
    {"exact match wins over a case twin", "Both/A", "Both/A"},
    {"first twin in byte order", "twins/dir", "Twins/Dir"},
    {"folder match skips files", "clash/music/x", "Clash/Music/x"},
    {"trailing slash", "music/sub/", "Music/Sub/"},
    {"repeated slashes", "music//sub///SONG.MP3", "Music//Sub///SONG.MP3"},
    {"dot and dot-dot", "./music/../MUSIC/./song.MP3", "./Music/../Music/./Song.mp3"},
    {"non-ASCII bytes compare exactly", "\xC4\xE3/ab", "\xC4\xE3/Ab"},
};

TEST_F(ResolvePathCaseTest, FindsTheExistingEntries)
{
    for (const ResolveCase& c : kResolveCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ResolvePathCase(dir / c.path), dir / c.expected);
    }
}

TEST_F(ResolvePathCaseTest, ResolvesRelativePaths)
{
    const WorkingFolder inside(dir.Path());
    EXPECT_EQ(ResolvePathCase("music/song_temp.lrc"), "Music/Song_Temp.LRC");
    // No song.mp3 sits directly in the working folder, so the name comes back as given.
    EXPECT_EQ(ResolvePathCase("song.mp3"), "song.mp3");
}

TEST(ResolvePathCase, LeavesOddPathsAsGiven)
{
    using namespace std::string_literals;
    // The "s" literal keeps the embedded null, making a three-character path.
    const std::string oddPaths[] = {"", "/", "//", "/no-such-folder-here/x", "a\0b"s};
    for (const std::string& path : oddPaths) {
        SCOPED_TRACE(path);
        EXPECT_EQ(ResolvePathCase(path), path);
    }
}

}  // namespace
