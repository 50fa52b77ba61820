/*
 * Checks ResolveOpenFiles, which turns the paths given on a command line into a song and an LRC to
 * open, and IsLrcPath. Each case makes its files in a fresh TempDir, passes paths below it, and
 * expects full paths or empty strings back. A song given alone brings in its LRC from the same
 * folder, and an LRC alone brings in its song, matched by name in any letter case.
 */
#include "lrcplayer/document/OpenFiles.h"

#include "tests/unit/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct OpenCase {
    const char* name;
    std::vector<std::string> files;  // made in a fresh folder
    std::vector<std::string> args;   // below that folder
    std::string song;                // below that folder; "" for none
    std::string lrc;
};

// When one file is given, the other is looked up on disk. A folder named like a song is skipped.
// An LRC takes an MP3 first, then a WMA, then other kinds. A song's _Temp copy is not taken as its
// LRC.
const OpenCase kCases[] = {
    {"song and LRC as given", {"a.mp3", "b.lrc"}, {"a.mp3", "x.LRC"}, "a.mp3", "x.LRC"},
    {"LRC and song: told by kind, not by order", {"song.LRC", "song.mp3"}, {"song.LRC", "song.mp3"}, "song.mp3",
     "song.LRC"},
    {"song of any kind after its LRC", {"s.lrc", "s.opus"}, {"s.lrc", "s.opus"}, "s.opus", "s.lrc"},
    {"song: the timing tool's final LRC", {"Music/Song.MP3", "Music/song.LRC", "Music/Song.lrc"},
     {"Music/Song.MP3"}, "Music/Song.MP3", "Music/song.LRC"},
    {"song: its final LRC found again in another case", {"Music/Song.mp3", "Music/SONG.lrc"},
     {"Music/Song.mp3"}, "Music/Song.mp3", "Music/SONG.lrc"},
    {"song: not its working copy", {"s.mp3", "s_Temp.LRC"}, {"s.mp3"}, "s.mp3", ""},
    {"song of another kind: a same-named .lrc", {"Tune.flac", "TUNE.Lrc"}, {"Tune.flac"}, "Tune.flac", "TUNE.Lrc"},
    {"song without an LRC", {"s.wma"}, {"s.wma"}, "s.wma", ""},
    {"LRC: the song beside it in any case", {"Dir/Song.Mp3", "Dir/song.LRC"}, {"Dir/song.LRC"},
     "Dir/Song.Mp3", "Dir/song.LRC"},
    {"LRC: MP3 before WMA before others", {"s.ogg", "s.WMA", "s.mp3", "s.lrc"}, {"s.lrc"}, "s.mp3", "s.lrc"},
    {"LRC: a folder is no song", {"s.mp3/x", "s.wma", "s.lrc"}, {"s.lrc"}, "s.wma", "s.lrc"},
    {"LRC without a song", {"s.lrc", "s.txt"}, {"s.lrc"}, "", "s.lrc"},
};

TEST(ResolveOpenFiles, FindsTheSongAndItsLrc)
{
    for (const OpenCase& c : kCases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        // Making "s.mp3/x" leaves s.mp3 as a folder, not a file.
        for (const std::string& file : c.files) dir.MakeFile(file);
        std::vector<std::string> args;
        for (const std::string& arg : c.args) args.push_back(dir / arg);
        const OpenFiles found = ResolveOpenFiles(args);
        EXPECT_EQ(found.song, c.song.empty() ? "" : dir / c.song);
        EXPECT_EQ(found.lrc, c.lrc.empty() ? "" : dir / c.lrc);
    }
    // No arguments: nothing to open.
    EXPECT_EQ(ResolveOpenFiles({}).song, "");
}

TEST(IsLrcPath, LooksAtTheLastExtensionInAnyCase)
{
    EXPECT_TRUE(IsLrcPath("a/b.LRC"));
    EXPECT_TRUE(IsLrcPath("x.Lrc"));
    // Only the last part of the path counts, so a folder named with .lrc does not make what is
    // inside it an LRC.
    EXPECT_FALSE(IsLrcPath("a.lrc/b"));
    EXPECT_FALSE(IsLrcPath("lrc"));
    EXPECT_FALSE(IsLrcPath("a.lrc.mp3"));
}

}  // namespace
