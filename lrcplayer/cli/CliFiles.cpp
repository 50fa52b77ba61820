#include "lrcplayer/cli/CliFiles.h"

#include "files/FileRead.h"
#include "files/SafeFile.h"
#include "lrcplayer/document/LrcFault.h"

#include <cerrno>
#include <cstring>

std::optional<LrcContent> ReadLrcForCli(const std::string& path, std::ostream& err)
{
    errno = 0;
    std::optional<std::string> bytes = ReadWholeFile(path);
    if (!bytes) {
        err << "lrcplayer: cannot read " << path;
        if (errno != 0) err << ": " << std::strerror(errno);
        err << "\n";
        return std::nullopt;
    }
    LrcContent content(std::move(*bytes));
    switch (FaultOf(content.OriginalBytes(), content.File())) {
    case LrcFault::NotText:
        err << "lrcplayer: " << path << " is no LRC: binary data, or UTF-16 without a byte-order mark\n";
        return std::nullopt;
    case LrcFault::NoTimeTag:
        err << "lrcplayer: " << path << " has no time tag such as [00:12.34]\n";
        return std::nullopt;
    case LrcFault::None:
        break;
    }
    return content;
}

bool WriteLrcForCli(const LrcContent& content, const std::string& path, const std::string& output,
                    std::ostream& err)
{
    const std::string& target = output.empty() ? path : output;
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
