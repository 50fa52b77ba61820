/*
 * Checks WriteFileReplacing and RemoveFile in a fresh TempDir per test. A write must store the
 * exact bytes, replace any old file, and leave only the target name behind. New files get 0644
 * under umask 022, and replaced files keep their mode. On failure (missing folder, a directory in
 * the way, a read-only folder, a name longer than 255 bytes) it returns false and leaves the
 * folder as it was. RemoveFile fails for a missing path, a folder or an empty path.
 */
#include "files/SafeFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/unit/TempDir.h"

namespace {

using Names = std::vector<std::string>;

// Reads the file in binary so NUL and CR bytes survive. A file that cannot be opened reads as
// empty.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class SafeFileTest : public testing::Test {
protected:
    // A failed mkdtemp leaves Path() empty, and every test here needs the folder.
    void SetUp() override { ASSERT_FALSE(dir.Path().empty()); }

    TempDir dir;
};

TEST_F(SafeFileTest, WritesANewFile)
{
    // The explicit length of 16 keeps the embedded NUL and the CR LF after it; the bytes are 11 +
    // 2 + 1 + 2.
    const std::string bytes("[00:00.000]\xC4\xE3\0\r\n", 16);
    ASSERT_TRUE(WriteFileReplacing(dir / "song.LRC", bytes));
    EXPECT_EQ(ReadFile(dir / "song.LRC"), bytes);
    EXPECT_EQ(dir.Entries(), Names{"song.LRC"});
}

TEST_F(SafeFileTest, ReplacesAnOldFile)
{
    dir.MakeFile("song.LRC", "a much longer old content");
    ASSERT_TRUE(WriteFileReplacing(dir / "song.LRC", "new"));
    EXPECT_EQ(ReadFile(dir / "song.LRC"), "new");
    EXPECT_EQ(dir.Entries(), Names{"song.LRC"});
}

TEST_F(SafeFileTest, WritesAnEmptyFile)
{
    ASSERT_TRUE(WriteFileReplacing(dir / "empty.LRC", ""));
    EXPECT_EQ(ReadFile(dir / "empty.LRC"), "");
}

TEST_F(SafeFileTest, NewFileGetsTheUsualPermissions)
{
    // Fixes the umask so the expected 0644 holds whatever the process umask is; the old mask is
    // put back right after.
    const mode_t mask = ::umask(022);
    ASSERT_TRUE(WriteFileReplacing(dir / "song.LRC", "x"));
    ::umask(mask);
    struct stat info {};
    ASSERT_EQ(::stat((dir / "song.LRC").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
}

TEST_F(SafeFileTest, ReplacedFileKeepsItsPermissions)
{
    dir.MakeFile("song.LRC", "old");
    ASSERT_EQ(::chmod((dir / "song.LRC").c_str(), 0600), 0);
    ASSERT_TRUE(WriteFileReplacing(dir / "song.LRC", "new"));
    struct stat info {};
    ASSERT_EQ(::stat((dir / "song.LRC").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// The new file has a short name of its own, so a name of any length the file
// system allows (255 bytes here) can be written; one byte more cannot.
TEST_F(SafeFileTest, WritesNamesOfEveryAllowedLength)
{
    for (std::size_t length : {1u, 249u, 255u}) {
        SCOPED_TRACE(length);
        const std::string name(length, 'x');
        ASSERT_TRUE(WriteFileReplacing(dir / name, "new"));
        EXPECT_EQ(ReadFile(dir / name), "new");
        ASSERT_TRUE(WriteFileReplacing(dir / name, "newer"));
        EXPECT_EQ(ReadFile(dir / name), "newer");
        EXPECT_EQ(dir.Entries(), Names{name});
        ASSERT_TRUE(RemoveFile(dir / name));
    }
    // One byte past the allowed length must fail and leave no entry behind.
    EXPECT_FALSE(WriteFileReplacing(dir / std::string(256, 'x'), "new"));
    EXPECT_EQ(dir.Entries(), Names{});
}

TEST_F(SafeFileTest, FailsWhenTheFolderIsMissing)
{
    EXPECT_FALSE(WriteFileReplacing(dir / "missing/song.LRC", "x"));
    EXPECT_EQ(dir.Entries(), Names{});
}

TEST_F(SafeFileTest, FailsOnADirectoryAndKeepsIt)
{
    dir.MakeFolder("song.LRC");
    dir.MakeFile("song.LRC/inside");
    EXPECT_FALSE(WriteFileReplacing(dir / "song.LRC", "x"));
    EXPECT_EQ(dir.Entries(), Names{"song.LRC"});
    EXPECT_EQ(dir.Entries("song.LRC"), Names{"inside"});
}

TEST_F(SafeFileTest, FailsInAReadOnlyFolderAndKeepsTheOldFile)
{
    // Root ignores folder permissions, so the write would succeed.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root writes into read-only folders";
    }
    dir.MakeFolder("locked");
    dir.MakeFile("locked/song.LRC", "old");
    ASSERT_EQ(::chmod((dir / "locked").c_str(), 0555), 0);
    EXPECT_FALSE(WriteFileReplacing(dir / "locked/song.LRC", "new"));
    // Write permission is restored before reading the old file, and so the folder's entries can be
    // removed when the test ends.
    ASSERT_EQ(::chmod((dir / "locked").c_str(), 0755), 0);
    EXPECT_EQ(ReadFile(dir / "locked/song.LRC"), "old");
    EXPECT_EQ(dir.Entries("locked"), Names{"song.LRC"});
}

TEST_F(SafeFileTest, RemovesAFile)
{
    dir.MakeFile("song_Temp.LRC", "x");
    EXPECT_TRUE(RemoveFile(dir / "song_Temp.LRC"));
    EXPECT_EQ(dir.Entries(), Names{});
}

TEST_F(SafeFileTest, RemoveFailsWhenThereIsNothingToRemove)
{
    dir.MakeFolder("folder");
    const std::string paths[] = {dir / "missing", dir / "folder", ""};
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(RemoveFile(path));
    }
}

}  // namespace
