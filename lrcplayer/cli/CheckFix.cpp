/*
 * Writes a fitted LRC over the old file after saving the old bytes in a file beside it, and
 * refuses LRCs that nobody may write.
 */
#include "lrcplayer/cli/CheckFix.h"

#include "files/FileRead.h"
#include "files/SafeFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <optional>

std::string KeptOriginalPath(const std::string& lrcPath) { return lrcPath + ".orig"; }

bool IsWritableLrc(const std::string& lrcPath)
{
    struct stat status {};
    return ::stat(lrcPath.c_str(), &status) == 0 && (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 &&
           ::access(lrcPath.c_str(), W_OK) == 0;
}

CheckVerdict WriteFixedLrc(const std::string& lrcPath, std::string_view newBytes)
{
    if (!IsWritableLrc(lrcPath)) return CheckVerdict::ReadOnly;
    const std::string kept = KeptOriginalPath(lrcPath);
    // If the LRC cannot be read or its copy cannot be written, the LRC itself is never written, so
    // its bytes are never replaced without a copy.
    if (!PathExists(kept)) {
        const std::optional<std::string> old = ReadWholeFile(lrcPath);
        if (!old || !WriteFileReplacing(kept, *old)) return CheckVerdict::NotWritten;
    }
    return WriteFileReplacing(lrcPath, newBytes) ? CheckVerdict::Fixed : CheckVerdict::NotWritten;
}
