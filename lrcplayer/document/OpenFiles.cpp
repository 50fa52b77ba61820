/*
 * Turns the program's file arguments into a song path and an LRC path. Extension checks go through
 * Extension, which lower-cases the part after the last dot that Stem finds. With one argument, the
 * missing partner is looked up on disk through FindIgnoringCase, which resolves the path's letter
 * case and accepts only a regular file. A lookup that matches nothing yields an empty string.
 */
#include "lrcplayer/document/OpenFiles.h"

#include "files/CaseFoldPath.h"
#include "files/FileRead.h"
#include "files/LrcPath.h"

#include <optional>

namespace {

// The path without its extension (the whole path when its last part has none).
std::string Stem(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    const std::size_t dot = path.rfind('.');
    // A dot before the last slash belongs to a folder name, so "dir.v2/song" has no extension and
    // stays whole.
    const bool hasExtension = dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash);
    return std::string(hasExtension ? path.substr(0, dot) : path);
}

std::optional<std::string> FindIgnoringCase(const std::string& path)
{
    std::string found = ResolvePathCase(path);
    if (IsRegularFile(found)) return found;
    return std::nullopt;
}

// Tries the extensions in kAudioExtensions order and returns the first that exists, so a folder
// holding both song.mp3 and song.flac gives the MP3.
std::string SongBeside(const std::string& lrc)
{
    const std::string stem = Stem(lrc);
    for (std::string_view extension : kAudioExtensions) {
        if (auto song = FindIgnoringCase(stem + "." + std::string(extension))) return *song;
    }
    return {};
}

std::string LrcFor(const std::string& song)
{
    // The timing tool's final name wins over a plain same-stem .lrc; the stem is tried only when
    // LrcPathsFor gives nothing or that file is missing.
    if (const auto paths = LrcPathsFor(song)) {
        if (auto lrc = FindIgnoringCase(paths->final)) return *lrc;
    }
    return FindIgnoringCase(Stem(song) + ".lrc").value_or(std::string());
}

// The last extension in lower case; empty when there is none.
std::string Extension(std::string_view path)
{
    const std::string stem = Stem(path);
    // Stem returns the whole path when there is no extension, so equal sizes mean none; "Song.MP3"
    // gives the stem "Song" and then "MP3", lowered to "mp3".
    if (stem.size() == path.size()) return {};
    std::string extension(path.substr(stem.size() + 1));
    // Only ASCII letters are lowered; other bytes are kept as they are.
    for (char& c : extension) c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return extension;
}

}  // namespace

bool IsLrcPath(std::string_view path) { return Extension(path) == "lrc"; }

bool IsSongPath(std::string_view path)
{
    const std::string extension = Extension(path);
    for (std::string_view audio : kAudioExtensions) {
        if (extension == audio) return true;
    }
    return false;
}

// Two files are a song and its LRC whichever comes first.
OpenFiles ResolveOpenFiles(const std::vector<std::string>& paths)
{
    if (paths.empty()) return {};
    if (paths.size() >= 2) {
        // The two are swapped only when the first is an LRC and the second is not; two LRCs or two
        // songs keep their order, and the first is taken as the song.
        if (IsLrcPath(paths[0]) && !IsLrcPath(paths[1])) return {paths[1], paths[0]};
        return {paths[0], paths[1]};
    }
    const std::string& path = paths.front();
    // A lone LRC looks for its song; any other path counts as the song, even with an extension
    // outside kAudioExtensions.
    if (IsLrcPath(path)) return {SongBeside(path), path};
    return {path, LrcFor(path)};
}
