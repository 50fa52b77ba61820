#pragma once
// The songs of a music folder that have an LRC beside them.

#include <string>
#include <vector>

struct LibrarySong {
    std::string song;
    std::string lrc;
};

// Every song in folder and the folders below it (links to folders are not
// followed) whose LRC is found as a window opening the song finds it
// (lrcplayer/document/OpenFiles.h: names in any case). An LRC beside several
// songs of one name goes with the one the window would open for it (MP3
// first). Sorted by the LRC's path; folders that can't be read are passed over.
std::vector<LibrarySong> FindSongsWithLrc(const std::string& folder);
