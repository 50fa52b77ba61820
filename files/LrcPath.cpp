/*
 * Derives the paths of a song's LRC, working-copy LRC and lyric text files from its audio path.
 * LowercasePath lowers only single-byte characters, stepping through the path with the UTF-8 or
 * GBK character lengths from Multibyte.h. LrcPathsFor and Mp3TemporaryLrcPath search that lowered
 * path for an extension and replace every occurrence of it. ProposedLrcPath applies the same rule
 * to the bare file name, so the chosen folder keeps its case. For a song without an LRC name, it
 * swaps the extension for ".LRC".
 */
#include "files/LrcPath.h"

#include "files/Multibyte.h"

namespace {

constexpr std::string_view kMp3 = ".mp3";
constexpr std::string_view kWma = ".wma";
constexpr std::string_view kTemporarySuffix = "_Temp.LRC";
constexpr std::string_view kFinalSuffix = ".LRC";

char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// '.' is never the second byte of a GBK character, so a plain byte search
// for ".mp3" or ".wma" only finds whole characters.
std::string ReplaceAll(std::string_view text, std::string_view word, std::string_view replacement)
{
    std::string out;
    std::size_t start = 0;
    // Each search resumes past the last replacement, so matches never overlap: "a.mp3.mp3" becomes
    // "a_Temp.LRC_Temp.LRC".
    for (std::size_t found = text.find(word); found != std::string_view::npos;
         found = text.find(word, start)) {
        out.append(text.substr(start, found - start)).append(replacement);
        start = found + word.size();
    }
    out.append(text.substr(start));
    return out;
}

bool Contains(std::string_view text, std::string_view word)
{
    return text.find(word) != std::string_view::npos;
}

}  // namespace

std::string LowercasePath(std::string_view path)
{
    const Encoding encoding = DetectEncoding(path);
    std::string lowered(path);
    std::size_t pos = 0;
    while (pos < lowered.size()) {
        // Lengths come from the unlowered path. Lowering only changes ASCII letters, so the
        // lengths match either copy. A GBK trail byte can be an ASCII letter, and stepping over
        // whole characters leaves it unchanged.
        const std::size_t length = CharLength(path, pos, encoding);
        if (length == 1) {
            lowered[pos] = LowerAscii(lowered[pos]);
        }
        pos += length;
    }
    return lowered;
}

std::optional<LrcPaths> LrcPathsFor(std::string_view audioPath)
{
    const std::string lowered = LowercasePath(audioPath);
    // ".mp3" wins when both extensions occur, so a ".wma" in that path stays as it is. For
    // example, "Song.MP3" gives "song_Temp.LRC" and "song.LRC".
    const std::string_view word = Contains(lowered, kMp3) ? kMp3
                                  : Contains(lowered, kWma) ? kWma
                                                            : std::string_view{};
    if (word.empty()) {
        return std::nullopt;
    }
    return LrcPaths{ReplaceAll(lowered, word, kTemporarySuffix),
                    ReplaceAll(lowered, word, kFinalSuffix)};
}

std::optional<std::string> Mp3TemporaryLrcPath(std::string_view audioPath)
{
    const std::string lowered = LowercasePath(audioPath);
    if (!Contains(lowered, kMp3)) {
        return std::nullopt;
    }
    return ReplaceAll(lowered, kMp3, kTemporarySuffix);
}

std::string GetExtension(std::string_view path)
{
    const std::size_t dot = path.rfind('.');
    return std::string(dot == std::string_view::npos ? path : path.substr(dot + 1));
}

std::string TextPathFor(std::string_view audioPath)
{
    // With no '.', GetExtension returns the whole path, kept is 0 and the result is just "txt".
    // Otherwise the dot stays: "a/b.mp3" gives "a/b.txt".
    const std::size_t kept = audioPath.size() - GetExtension(audioPath).size();
    return std::string(audioPath.substr(0, kept)).append("txt");
}

std::string FolderOf(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? std::string_view{} : path.substr(0, slash + 1));
}

std::string ProposedLrcPath(std::string_view audioPath, std::string_view folder)
{
    // The name starts after the last '/', or at 0 for a bare name.
    const std::string_view name = audioPath.substr(FolderOf(audioPath).size());
    std::string proposed(folder);
    if (name.empty()) return proposed;
    // Only the name is lowered, so "Music/Song.Mp3" with folder "/home/" gives "/home/song.LRC".
    if (std::optional<LrcPaths> paths = LrcPathsFor(name)) return proposed.append(paths->final);
    const std::size_t dot = name.rfind('.');
    // A name whose only dot is its first byte, such as ".hidden", has no extension to strip and
    // becomes ".hidden.LRC".
    const bool hasExtension = dot != std::string_view::npos && dot > 0;
    return proposed.append(hasExtension ? name.substr(0, dot) : name).append(kFinalSuffix);
}
