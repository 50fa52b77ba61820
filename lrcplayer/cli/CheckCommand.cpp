/*
 * Runs a library check. It finds the songs with an LRC under a folder, reuses cached rows for
 * unchanged ones, and fits the rest through CheckSongs while showing progress. It then updates the
 * cache, prints the table and summary, writes the CSV and chooses an exit status. The cache is
 * saved before the earlier rows are merged in, so only rows checked in this run are remembered
 * anew; earlier rows keep their stored entries. A stop signal lets CheckSongs end early, and what
 * was done is still cached, printed and written.
 */
#include "lrcplayer/cli/CheckCommand.h"

#include "files/SafeFile.h"
#include "lrcplayer/cli/CheckCache.h"
#include "lrcplayer/cli/CheckProgress.h"
#include "lrcplayer/cli/CheckReport.h"
#include "lrcplayer/cli/StopSignals.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

constexpr int kExitSomeNotFine = 1;
constexpr int kExitBadInput = 2;
constexpr int kExitSignalBase = 128;

// Between them, earlier and toCheck cover each song found exactly once.
struct Plan {
    std::vector<CheckRow> earlier;     // unchanged since the last run
    std::vector<LibrarySong> toCheck;
};

Plan PlanCheck(const std::vector<LibrarySong>& songs, const CheckCache& cache, bool fix)
{
    Plan plan;
    for (const LibrarySong& files : songs) {
        std::optional<CheckRow> row = cache.Unchanged(files);
        // A sure fit found before, now to be written, is fitted again.
        if (row && !(fix && row->verdict == CheckVerdict::Fixable)) plan.earlier.push_back(std::move(*row));
        else plan.toCheck.push_back(files);
    }
    return plan;
}

// An empty path means no cache folder is known, and then nothing is kept. ForgetGoneBelow is given
// every song found, not only the ones checked, so entries for unchanged songs stay. A failed save
// is only reported and does not change the exit status.
void SaveCache(CheckCache& cache, const std::string& path, const std::string& folder,
               const std::vector<LibrarySong>& songs, const std::vector<CheckRow>& done, std::ostream& err)
{
    if (path.empty()) return;
    cache.ForgetGoneBelow(folder, songs);
    for (const CheckRow& row : done) cache.Remember(row);
    if (!cache.Save(path)) err << "lrcplayer: cannot keep what was checked in " << path << "\n";
}

bool WriteCsv(const std::vector<CheckRow>& rows, const std::string& folder, const std::string& path,
              std::ostream& out, std::ostream& err)
{
    // errno is cleared first, so a reason is printed only when this write set one.
    errno = 0;
    if (WriteFileReplacing(path, CheckTableCsv(rows, folder))) {
        out << "Table written to " << path << "\n";
        return true;
    }
    err << "lrcplayer: cannot write " << path;
    if (errno != 0) err << ": " << std::strerror(errno);
    err << "\n";
    return false;
}

// Sorting by LRC path keeps the table's order independent of which rows came from the cache and of
// the order in which the cores finished.
std::vector<CheckRow> Sorted(std::vector<CheckRow> rows)
{
    std::sort(rows.begin(), rows.end(),
              [](const CheckRow& a, const CheckRow& b) { return a.files.lrc < b.files.lrc; });
    return rows;
}

// A signal comes first: a stop by SIGINT (2) gives 130. A CSV that could not be written gives 2
// even when every row is fine. With no rows, all_of holds and the status is 0.
int ExitStatus(const std::vector<CheckRow>& rows, int signal, bool csvWritten)
{
    if (signal != 0) return kExitSignalBase + signal;
    if (!csvWritten) return kExitBadInput;
    const bool allFine = std::all_of(rows.begin(), rows.end(), [](const CheckRow& row) { return IsFine(row.verdict); });
    return allFine ? 0 : kExitSomeNotFine;
}

std::vector<CheckRow> CheckWithProgress(const std::vector<LibrarySong>& songs, const SongFitter& fitter,
                                        bool fix, const std::string& folder, const StopSignals& signals,
                                        std::ostream& err, bool errIsTerminal)
{
    CheckProgress progress(err, errIsTerminal, songs.size(), folder);
    // Makes the stopping notice print once, on the first wait after the stop flag is set; a
    // leading newline ends the progress bar's line on a terminal.
    bool told = false;
    std::vector<CheckRow> done = CheckSongs(
        songs, fitter, {UsableCores(), fix}, signals.Flag(), [&](const CheckRow& row) { progress.Ended(row); },
        [&] {
            progress.Waited();
            if (signals.Flag() && !told) {
                told = true;
                err << (errIsTerminal ? "\n" : "") << "Stopping: the songs being analysed are left as they are...\n";
            }
        });
    progress.Finish();
    return done;
}

}  // namespace

int RunCheck(const CheckRequest& request, const SongFitter& fitter, std::ostream& out, std::ostream& err,
             bool errIsTerminal)
{
    std::error_code error;
    const std::string folder = std::filesystem::canonical(request.folder, error).string();
    if (error || !std::filesystem::is_directory(folder, error)) {
        err << "lrcplayer: no such folder: " << request.folder << "\n";
        return kExitBadInput;
    }
    const StopSignals signals;
    const std::vector<LibrarySong> songs = FindSongsWithLrc(folder);
    const std::string cachePath = CheckCachePath();
    CheckCache cache = CheckCache::Load(cachePath);
    Plan plan = PlanCheck(songs, cache, request.fix);
    err << songs.size() << " songs with an LRC in " << folder << "; " << plan.earlier.size()
        << " unchanged since the last check, " << plan.toCheck.size() << " to check\n";

    std::vector<CheckRow> done =
        CheckWithProgress(plan.toCheck, fitter, request.fix, folder, signals, err, errIsTerminal);
    SaveCache(cache, cachePath, folder, songs, done, err);
    // Counted before the earlier rows are appended, so the stop message counts only the songs
    // analysed in this run.
    const std::size_t checked = done.size();
    done.insert(done.end(), plan.earlier.begin(), plan.earlier.end());
    const std::vector<CheckRow> rows = Sorted(std::move(done));

    PrintCheckTable(rows, folder, out);
    out << CheckSummary(rows) << "\n";
    if (signals.Signal() != 0)
        out << "Stopped: " << checked << " of " << plan.toCheck.size() << " songs checked; the rest were not.\n";
    const bool csvWritten = WriteCsv(rows, folder, request.csv.empty() ? kDefaultCheckCsv : request.csv, out, err);
    return ExitStatus(rows, signals.Signal(), csvWritten);
}
