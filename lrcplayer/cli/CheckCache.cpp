/*
 * Keeps earlier check results in a tab-separated text file, one line per LRC path, and tells
 * whether a song and its LRC are still unchanged. Load reads the file and FromText parses all of
 * it: a wrong first line, a text not ending in a line end, or any line that EntryFromLine refuses
 * leaves the cache empty. Each line has nine fields: the escaped LRC path, its size and time, the
 * escaped song path, its size and time, the score, the verdict text and the escaped found text.
 * Remember and ForgetGoneBelow change the map in memory, and Text and Save write it back by
 * replacing the file.
 */
#include "lrcplayer/cli/CheckCache.h"

#include "files/FileRead.h"
#include "files/SafeFile.h"

#include <sys/stat.h>

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <set>
#include <vector>

namespace {

// A file that does not start with exactly this line is dropped whole rather than read.
constexpr std::string_view kFirstLine = "lrcplayer check cache 1";
// Must match the fields that Text writes and that EntryFromLine reads, in the same order.
constexpr std::size_t kFieldCount = 9;

// Tabs, line ends and backslashes in names written as \t, \n, \r and \\.
std::string Escaped(std::string_view text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
    return out;
}

// Reverses Escaped, so "a\\tb" gives a, a tab, then b. A backslash at the end of the text, or
// before any other character, makes the field unreadable, and with it the whole cache.
std::optional<std::string> Unescaped(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (++i == text.size()) return std::nullopt;
        switch (text[i]) {
        case '\\': out += '\\'; break;
        case 't': out += '\t'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        default: return std::nullopt;
        }
    }
    return out;
}

// Splits at every tab and keeps empty fields: "a\t\tb" gives three fields, and a line with no tab
// gives one. Escaped writes the tabs inside names as \t, so every raw tab left in a line is a
// separator.
std::vector<std::string_view> Fields(std::string_view line)
{
    std::vector<std::string_view> fields;
    for (std::size_t tab; (tab = line.find('\t')) != std::string_view::npos; line.remove_prefix(tab + 1))
        fields.push_back(line.substr(0, tab));
    fields.push_back(line);
    return fields;
}

// The whole text must be a number: the end check refuses "12x", and from_chars refuses empty text
// and out-of-range values.
std::optional<long long> Number(std::string_view text)
{
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string StampText(const FileStamp& stamp)
{
    return std::to_string(stamp.size) + '\t' + std::to_string(stamp.modifiedNs);
}

// Verdicts that a later run must look at again are never kept, and EntryFromLine refuses them when
// reading as well.
bool IsKept(CheckVerdict verdict)
{
    return verdict != CheckVerdict::ReadOnly && verdict != CheckVerdict::Unreadable &&
           verdict != CheckVerdict::NotWritten;
}

// The comparison includes a trailing slash, so "/music/a" does not count "/music/ab/x" as below
// it. An empty folder becomes "/", which covers every absolute path.
bool IsBelow(const std::string& path, const std::string& folder)
{
    const std::string prefix = !folder.empty() && folder.back() == '/' ? folder : folder + '/';
    return path.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

// XDG_CACHE_HOME is used only when it is an absolute path, and HOME only when it is not empty.
std::string CheckCachePath()
{
    const char* cache = std::getenv("XDG_CACHE_HOME");
    if (cache != nullptr && cache[0] == '/') return std::string(cache) + "/lrcplayer/check.tsv";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') return std::string(home) + "/.cache/lrcplayer/check.tsv";
    return {};
}

// The time is in nanoseconds: seconds times 1e9 plus the nanosecond part, so 5 s and 250 ns give
// 5000000250.
std::optional<FileStamp> StampOf(const std::string& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return std::nullopt;
    return FileStamp{static_cast<long long>(status.st_size),
                     static_cast<long long>(status.st_mtim.tv_sec) * 1'000'000'000LL + status.st_mtim.tv_nsec};
}

CheckCache CheckCache::Load(const std::string& path)
{
    const std::optional<std::string> text = ReadWholeFile(path);
    return text ? FromText(*text) : CheckCache();
}

CheckCache CheckCache::FromText(std::string_view text)
{
    CheckCache cache;
    const std::string firstLine = std::string(kFirstLine) + '\n';
    // The first-line test runs first, so empty text never reaches back(). A last line that lacks
    // its line end makes the whole file refused.
    if (text.substr(0, firstLine.size()) != firstLine || text.back() != '\n') return {};
    text.remove_prefix(firstLine.size());
    for (std::size_t end; (end = text.find('\n')) != std::string_view::npos; text.remove_prefix(end + 1)) {
        auto entry = EntryFromLine(text.substr(0, end));
        // One bad line empties the cache instead of keeping only part of it.
        if (!entry) return {};
        // When the same LRC path appears twice, insert keeps the first entry.
        cache.m_entries.insert(std::move(*entry));
    }
    return cache;
}

std::optional<std::pair<std::string, CheckCache::Entry>> CheckCache::EntryFromLine(std::string_view line)
{
    const std::vector<std::string_view> f = Fields(line);
    if (f.size() != kFieldCount) return std::nullopt;
    const auto lrc = Unescaped(f[0]), song = Unescaped(f[3]), found = Unescaped(f[8]);
    const auto lrcSize = Number(f[1]), lrcTime = Number(f[2]), songSize = Number(f[4]), songTime = Number(f[5]);
    const auto score = Number(f[6]);
    const auto verdict = CheckVerdictFromText(f[7]);
    if (!lrc || !song || !found || !lrcSize || !lrcTime || !songSize || !songTime || !score || !verdict)
        return std::nullopt;
    // Scores range from -1 to 100, where -1 is the score given for unreadable input, so the int
    // conversion cannot overflow.
    if (*score < -1 || *score > 100 || !IsKept(*verdict)) return std::nullopt;
    CheckRow row{{*song, *lrc}, int(*score), *found, *verdict, true};
    return std::pair{*lrc, Entry{{*lrcSize, *lrcTime}, {*songSize, *songTime}, std::move(row)}};
}

std::string CheckCache::Text() const
{
    std::string text = std::string(kFirstLine) + '\n';
    for (const auto& [lrc, entry] : m_entries) {
        // The field order here must match the indices used in EntryFromLine, 0 to 8.
        text += Escaped(lrc) + '\t' + StampText(entry.lrc) + '\t' + Escaped(entry.row.files.song) + '\t' +
                StampText(entry.song) + '\t' + std::to_string(entry.row.score) + '\t' +
                std::string(CheckVerdictText(entry.row.verdict)) + '\t' + Escaped(entry.row.found) + '\n';
    }
    return text;
}

bool CheckCache::Save(const std::string& path) const
{
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    return WriteFileReplacing(path, Text());
}

// Both stamps are taken now. A file that cannot be stat'ed gives nothing, which never equals a
// stored stamp, so that song is checked again. The same LRC beside a different song also counts as
// changed.
std::optional<CheckRow> CheckCache::Unchanged(const LibrarySong& files) const
{
    const auto it = m_entries.find(files.lrc);
    if (it == m_entries.end() || it->second.row.files.song != files.song) return std::nullopt;
    if (StampOf(files.lrc) != it->second.lrc || StampOf(files.song) != it->second.song) return std::nullopt;
    return it->second.row;
}

// The stamps are taken when the row is remembered, after its check. If either file cannot be
// stat'ed, any old entry is erased.
void CheckCache::Remember(const CheckRow& row)
{
    const std::optional<FileStamp> lrc = StampOf(row.files.lrc), song = StampOf(row.files.song);
    if (!IsKept(row.verdict) || !lrc || !song) {
        m_entries.erase(row.files.lrc);
        return;
    }
    CheckRow kept = row;
    kept.earlier = true;
    m_entries[row.files.lrc] = Entry{*lrc, *song, std::move(kept)};
}

// Only entries below folder are dropped, so the cached results of other folders stay.
void CheckCache::ForgetGoneBelow(const std::string& folder, const std::vector<LibrarySong>& walked)
{
    std::set<std::string> present;
    for (const LibrarySong& files : walked) present.insert(files.lrc);
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        const bool gone = IsBelow(it->first, folder) && present.count(it->first) == 0;
        it = gone ? m_entries.erase(it) : std::next(it);
    }
}
