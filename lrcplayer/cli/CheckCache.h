#pragma once
// What the last library checks found, kept in the user's cache folder so that
// a song and LRC unchanged since (same path, size and modification time of
// both) are not analysed again.

#include "lrcplayer/cli/CheckRow.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// $XDG_CACHE_HOME/lrcplayer/check.tsv, or ~/.cache/lrcplayer/check.tsv;
// empty when neither folder is known.
std::string CheckCachePath();

struct FileStamp {
    long long size = -1;
    long long modifiedNs = -1;
};

inline bool operator==(const FileStamp& a, const FileStamp& b)
{
    return a.size == b.size && a.modifiedNs == b.modifiedNs;
}
inline bool operator!=(const FileStamp& a, const FileStamp& b) { return !(a == b); }

// Nothing when the file can't be looked at.
std::optional<FileStamp> StampOf(const std::string& path);

class CheckCache {
public:
    // The cache in the file; empty when it is missing or not wholly readable.
    static CheckCache Load(const std::string& path);
    static CheckCache FromText(std::string_view text);
    std::string Text() const;
    // Written safely, its folder made first; false when it could not be.
    bool Save(const std::string& path) const;

    // The row kept for these files when neither has changed since.
    std::optional<CheckRow> Unchanged(const LibrarySong& files) const;
    // Keeps a row with the files' stamps as they are now; a row that a later
    // run must look at again (an unreadable song, a read-only LRC) is forgotten.
    void Remember(const CheckRow& row);
    // Forgets the LRCs below folder that are not in walked.
    void ForgetGoneBelow(const std::string& folder, const std::vector<LibrarySong>& walked);

    std::size_t Size() const { return m_entries.size(); }

private:
    struct Entry {
        FileStamp lrc;
        FileStamp song;
        CheckRow row;
    };
    static std::optional<std::pair<std::string, Entry>> EntryFromLine(std::string_view line);

    std::map<std::string, Entry> m_entries;  // by the LRC's path
};
