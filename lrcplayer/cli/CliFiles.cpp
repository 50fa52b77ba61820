/*
 * Wraps LRC reading, LRC writing and song decoding for the command-line modes. Each failure
 * becomes one line on err, prefixed with the program's name.
 */
#include "lrcplayer/cli/CliFiles.h"

#include "files/SafeFile.h"
#include "lrcplayer/document/ReadLrc.h"

#include <cerrno>
#include <cstring>

std::optional<LrcContent> ReadLrcForCli(const std::string& path, std::ostream& err)
{
    std::string error;
    std::optional<LrcContent> content = ReadLrcFile(path, error);
    if (!content) err << "lrcplayer: " << error << "\n";
    return content;
}

bool WriteLrcForCli(const LrcContent& content, const std::string& path, const std::string& output,
                    std::ostream& err)
{
    const std::string& target = output.empty() ? path : output;
    // errno is cleared first so that a stale value from earlier calls is not reported. Only a
    // nonzero errno left by the write adds a system reason.
    errno = 0;
    if (WriteFileReplacing(target, content.Bytes())) return true;
    err << "lrcplayer: cannot write " << target;
    if (errno != 0) err << ": " << std::strerror(errno);
    err << " (nothing was written)\n";
    return false;
}

bool AnalyzeSongForCli(const std::string& songPath, SongAnalysisOutput& analysis, std::ostream& err)
{
    std::string error;
    if (AnalyzeSong(songPath, analysis, &error)) return true;
    err << "lrcplayer: cannot decode " << songPath << ": " << error << "\n";
    return false;
}
