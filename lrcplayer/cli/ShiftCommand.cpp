/*
 * Reads the LRC, asks each time tag for its own time plus the shift and passes the whole list to
 * MoveLines, so lines carry their word tags along, then writes the result.
 */
#include "lrcplayer/cli/ShiftCommand.h"

#include "lrcplayer/cli/CliFiles.h"
#include "lrcplayer/document/WordTiming.h"

#include <vector>

int RunShift(const std::string& lrcPath, int shiftMs, const std::string& output, std::ostream& err)
{
    std::optional<LrcContent> content = ReadLrcForCli(lrcPath, err);
    if (!content) return kExitFileError;
    std::vector<TagTime> times;
    times.reserve(std::size_t(content->Count()));
    for (int tag = 0; tag < content->Count(); ++tag)
        times.push_back({tag, ClampMs((long long)content->TimeOfTag(tag) + shiftMs)});
    content->MoveLines(times);
    return WriteLrcForCli(*content, lrcPath, output, err) ? 0 : kExitFileError;
}
