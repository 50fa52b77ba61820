/*
 * Checks how LRC file names are derived from a song's path. LrcPathsFor lowercases the whole path,
 * then replaces every ".mp3" with "_Temp.LRC" for the working copy and ".LRC" for the final file.
 * It handles ".wma" only when no ".mp3" is present; other audio gives no paths. ProposedLrcPath
 * applies the rule to the file name alone, places it in the given folder, and otherwise replaces
 * or adds the extension keeping the name's case. The helper tests pin down lowercasing, extension,
 * text path and folder splitting.
 */
#include "files/LrcPath.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

struct LrcPathCase {
    const char* name;
    std::string audio;
    std::optional<std::string> temporary;  // nullopt: no LRC paths
    std::string final;
};

// In "/x/a.mp3.wma" the ".mp3" is replaced and ".wma" stays, giving "/x/a_Temp.LRC.wma".
const LrcPathCase kLrcPathCases[] = {
    {"MP3", "/Music/Song.MP3", "/music/song_Temp.LRC", "/music/song.LRC"},
    {"WMA", "/Music/Live.WMA", "/music/live_Temp.LRC", "/music/live.LRC"},
    {"MP3 wins over WMA", "/x/a.mp3.wma", "/x/a_Temp.LRC.wma", "/x/a.LRC.wma"},
    {"every .mp3 is replaced", "/Songs.mp3/b.mp3", "/songs_Temp.LRC/b_Temp.LRC", "/songs.LRC/b.LRC"},
    {"UTF-8 folder", "/\xE6\xAD\x8C\xE6\x9B\xB2/A.MP3", "/\xE6\xAD\x8C\xE6\x9B\xB2/a_Temp.LRC",
     "/\xE6\xAD\x8C\xE6\x9B\xB2/a.LRC"},
    {"other audio", "/Music/Song.wav", std::nullopt, ""},
    {"no extension", "/Music/Song", std::nullopt, ""},
    {"empty", "", std::nullopt, ""},
};

TEST(LrcPathsFor, NamesTheLrcFilesAfterTheSong)
{
    for (const LrcPathCase& c : kLrcPathCases) {
        SCOPED_TRACE(c.name);
        const std::optional<LrcPaths> paths = LrcPathsFor(c.audio);
        ASSERT_EQ(paths.has_value(), c.temporary.has_value());
        if (paths) {
            EXPECT_EQ(paths->temporary, *c.temporary);
            EXPECT_EQ(paths->final, c.final);
        }
    }
}

struct Mp3Case {
    const char* name;
    std::string audio;
    std::optional<std::string> expected;
};

// Only ".mp3" counts here: "/x/A.wma.mp3" becomes "/x/a.wma_Temp.LRC", and a WMA song gives
// nullopt.
const Mp3Case kMp3Cases[] = {
    {"MP3", "/Music/Song.MP3", "/music/song_Temp.LRC"},
    {"MP3 and WMA", "/x/A.wma.mp3", "/x/a.wma_Temp.LRC"},
    {"WMA only", "/Music/Live.WMA", std::nullopt},
    {"empty", "", std::nullopt},
};

TEST(Mp3TemporaryLrcPath, NamesTheWorkingCopyOfMp3SongsOnly)
{
    for (const Mp3Case& c : kMp3Cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Mp3TemporaryLrcPath(c.audio), c.expected);
    }
}

struct LowercaseCase {
    const char* name;
    std::string path;
    std::string expected;
};

// Bytes after a GBK lead byte are skipped. In "\x81\x41" the 0x41 is not lowered, and a lead byte
// at the very end leaves nothing to skip.
const LowercaseCase kLowercaseCases[] = {
    {"ASCII", "/Music/ABC xyz.MP3", "/music/abc xyz.mp3"},
    {"UTF-8 keeps multibyte bytes", "/\xE6\xAD\x8C/A", "/\xE6\xAD\x8C/a"},
    {"GBK trail bytes that look like letters stay", "/\x81\x41\xB8\x5A/B", "/\x81\x41\xB8\x5A/b"},
    {"GBK lead byte at the end", "/A\xC4", "/a\xC4"},
};

TEST(LowercasePath, LowersOnlyAsciiLetters)
{
    for (const LowercaseCase& c : kLowercaseCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LowercasePath(c.path), c.expected);
    }
}

struct ExtensionCase {
    const char* name;
    std::string path;
    std::string extension;
    std::string textPath;
};

// GetExtension takes everything after the last dot in the whole path, or the whole path if there
// is none. TextPathFor swaps that text for "txt": "song" has extension "song", so it becomes
// "txt". "/a.b/song" keeps "/a." and becomes "/a.txt".
const ExtensionCase kExtensionCases[] = {
    {"audio file", "/music/song.mp3", "mp3", "/music/song.txt"},
    {"dot only in a folder", "/a.b/song", "b/song", "/a.txt"},
    {"no dot", "song", "song", "txt"},
    {"trailing dot", "/music/song.", "", "/music/song.txt"},
};

TEST(GetExtension, TakesTheTextAfterTheLastDot)
{
    for (const ExtensionCase& c : kExtensionCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GetExtension(c.path), c.extension);
        EXPECT_EQ(TextPathFor(c.path), c.textPath);
    }
}

struct FolderCase {
    const char* name;
    std::string path;
    std::string folder;
};

// Keeps everything up to and including the last slash; a bare name gives the empty string.
const FolderCase kFolderCases[] = {
    {"absolute", "/music/Song.MP3", "/music/"},
    {"relative", "Music/a.mp3", "Music/"},
    {"in the root", "/a.mp3", "/"},
    {"bare name", "song.mp3", ""},
};

TEST(FolderOf, KeepsThePathUpToItsLastSlash)
{
    for (const FolderCase& c : kFolderCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FolderOf(c.path), c.folder);
    }
}

struct ProposalCase {
    const char* name;
    std::string audio;
    std::string folder;
    std::string expected;
};

// The folder part is never lowered or rewritten: "/Songs.mp3/b.wma" keeps "/Songs.mp3/". A name
// that yields no LRC name keeps its case: "Song.flac" becomes "Song.LRC". A path ending in a slash
// returns the folder unchanged.
const ProposalCase kProposalCases[] = {
    {"the LRC's name", "/music/Song.MP3", "/music/", "/music/song.LRC"},
    {"only the file name takes the rule", "/Songs.mp3/b.wma", "/Songs.mp3/", "/Songs.mp3/b.LRC"},
    {"WMA", "Live.WMA", "", "live.LRC"},
    {"another folder", "/ro/Song.mp3", "/home/me/", "/home/me/song.LRC"},
    {"no LRC name: extension replaced", "/x.mp3/Song.flac", "/x.mp3/", "/x.mp3/Song.LRC"},
    {"no extension", "/music/Song", "/music/", "/music/Song.LRC"},
    {"dot only in a folder", "/a.b/song", "/a.b/", "/a.b/song.LRC"},
    {"a leading dot is no extension", "/music/.song", "/music/", "/music/.song.LRC"},
    {"no file name", "/music/", "/music/", "/music/"},
};

TEST(ProposedLrcPath, OffersTheLrcNameInTheFolderGiven)
{
    for (const ProposalCase& c : kProposalCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ProposedLrcPath(c.audio, c.folder), c.expected);
    }
}

}  // namespace
