#include "lrcplayer/cli/LibraryWalk.h"

#include "lrcplayer/document/OpenFiles.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <system_error>

namespace fs = std::filesystem;

namespace {

std::vector<std::string> SongsBelow(const std::string& folder)
{
    std::vector<std::string> songs;
    std::error_code error;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error);
    for (const fs::recursive_directory_iterator end; !error && it != end; it.increment(error)) {
        std::error_code ignored;
        if (IsSongPath(it->path().native()) && it->is_regular_file(ignored)) songs.push_back(it->path().string());
    }
    std::sort(songs.begin(), songs.end());  // the same run whatever order the folders list their files in
    return songs;
}

}  // namespace

std::vector<LibrarySong> FindSongsWithLrc(const std::string& folder)
{
    std::map<std::string, std::string> songOfLrc;
    for (const std::string& song : SongsBelow(folder)) {
        const std::string lrc = ResolveOpenFiles({song}).lrc;
        if (lrc.empty() || songOfLrc.count(lrc) != 0) continue;
        // The song the window opens for this LRC, so that a song.mp3 beside a
        // song.flac is the one checked whichever the walk met first.
        const std::string preferred = ResolveOpenFiles({lrc}).song;
        const bool samePair = !preferred.empty() && ResolveOpenFiles({preferred}).lrc == lrc;
        songOfLrc[lrc] = samePair ? preferred : song;
    }
    std::vector<LibrarySong> found;
    for (auto& [lrc, song] : songOfLrc) found.push_back({song, lrc});
    return found;
}
