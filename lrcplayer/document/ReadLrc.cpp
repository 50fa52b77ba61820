/*
 * Reads an LRC file and checks it with FaultOf, turning each way it can fail into a message for
 * the caller.
 */
#include "lrcplayer/document/ReadLrc.h"

#include "files/FileRead.h"
#include "lrcplayer/document/LrcFault.h"

#include <cerrno>
#include <cstring>

std::optional<LrcContent> ReadLrcFile(const std::string& path, std::string& error)
{
    // errno is cleared first so that a read failing without setting it adds no stale reason to the
    // message.
    errno = 0;
    std::optional<std::string> bytes = ReadWholeFile(path);
    if (!bytes) {
        error = "cannot read " + path;
        if (errno != 0) error += std::string(": ") + std::strerror(errno);
        return std::nullopt;
    }
    // The content is parsed before the check because FaultOf needs the parsed file's encoding and
    // time tags.
    LrcContent content(std::move(*bytes));
    switch (FaultOf(content.OriginalBytes(), content.File())) {
    case LrcFault::NotText:
        error = path + " is no LRC: binary data, or UTF-16 without a byte-order mark";
        return std::nullopt;
    case LrcFault::NoTimeTag:
        error = path + " has no time tag such as [00:12.34]";
        return std::nullopt;
    case LrcFault::None:
        break;
    }
    return content;
}
