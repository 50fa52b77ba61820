/*
 * Checks that FindSongsWithLrc walks a folder tree and pairs each audio file with the LRC of the
 * same name in the same folder, ignoring case in names and extensions. The pairs come back sorted
 * by the bytes of their paths.
 */
#include "lrcplayer/cli/LibraryWalk.h"

#include "tests/unit/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

TEST(FindSongsWithLrc, FindsEverySongWithItsLrcBelowTheFolder)
{
    TempDir dir;
    // Only some files find a partner. The names in x differ, folder.mp3 is a folder and not a
    // song, and notes.txt is no song.
    for (const char* file : {"Album One/Song.MP3", "Album One/song.lrc", "歌手/月亮 代表.mp3", "歌手/月亮 代表.LRC",
                             "a/b/c/Deep Song.flac", "a/b/c/DEEP SONG.Lrc", "x/only.mp3", "x/alone.lrc",
                             "two/s.flac", "two/s.mp3", "two/S.lrc", "folder.mp3/inner.lrc", "notes.txt", "top.wma",
                             "top.LRC"})
        dir.MakeFile(file);
    std::vector<std::pair<std::string, std::string>> found;
    for (const LibrarySong& song : FindSongsWithLrc(dir.Path())) found.emplace_back(song.song, song.lrc);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {dir / "Album One/Song.MP3", dir / "Album One/song.lrc"},
        {dir / "a/b/c/Deep Song.flac", dir / "a/b/c/DEEP SONG.Lrc"},
        {dir / "top.wma", dir / "top.LRC"},
        // Beside a .flac of the same name, the MP3 is the song the LRC is for.
        {dir / "two/s.mp3", dir / "two/S.lrc"},
        {dir / "歌手/月亮 代表.mp3", dir / "歌手/月亮 代表.LRC"},
    };
    EXPECT_EQ(found, expected);
    // A folder that does not exist gives an empty list.
    EXPECT_TRUE(FindSongsWithLrc(dir / "missing").empty());
}

}  // namespace
