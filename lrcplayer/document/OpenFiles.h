#pragma once
// Which song and which LRC the program's file arguments mean.

#include <string>
#include <string_view>
#include <vector>

struct OpenFiles {
    std::string song;  // empty: none given or found
    std::string lrc;   // empty: none given or found
};

// The songs the program opens, by extension in any case, in order of
// preference when several share an LRC's name (the open dialog lists these).
inline constexpr std::string_view kAudioExtensions[] = {"mp3", "wma", "flac", "ogg", "opus",
                                                        "m4a", "aac", "wav", "ape"};

// Whether a path names an LRC file: its extension is "lrc" in any case.
bool IsLrcPath(std::string_view path);

// Whether a path names a song the program opens: its extension is one of
// kAudioExtensions in any case.
bool IsSongPath(std::string_view path);

// The files that one or two arguments open:
// - SONG LRC, or LRC SONG: both as given, the LRC told by its extension.
// - LRC (an .lrc in any case): the LRC, and the song of the same name beside
//   it with an audio extension, found ignoring case (MP3 first, then WMA, then
//   other kinds).
// - SONG: the song, and the LRC the timing tool writes for it (the final name
//   of its path rule, found ignoring case), else a same-named .lrc in any case.
// Anything not found stays empty. Reads folders; changes nothing.
OpenFiles ResolveOpenFiles(const std::vector<std::string>& paths);
