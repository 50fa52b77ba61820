#pragma once
// The songs of a library fitted in parallel: a pool of workers, each holding
// one song's analysis at a time, so memory stays flat however many songs.

#include "lrcplayer/cli/CheckRow.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// What one song's fit gave, as the library check needs it.
struct SongFit {
    CheckVerdict verdict = CheckVerdict::Unreadable;  // Fits, Fixable, NotSure, NotThisSong or Unreadable
    int score = -1;
    std::string found;
    std::string fixedBytes;  // the fitted LRC, when Fixable
};

// Fits one song; nothing when it stopped because stop was set.
using SongFitter = std::function<std::optional<SongFit>(const LibrarySong&, const std::atomic<bool>& stop)>;

struct LibraryCheckOptions {
    unsigned workers = 1;
    bool fix = false;  // write each sure fit (lrcplayer/cli/CheckFix.h)
    std::chrono::milliseconds tick{200};
};

// The cores this process may run on.
unsigned UsableCores();

// Fits every song on options.workers threads. onRow is called on the calling
// thread as each song is done, in the order they end; onWait after each tick
// that ended none. Once stop is set no song is begun, the running fits are
// abandoned and nothing more is written. Gives the rows of the songs done.
std::vector<CheckRow> CheckSongs(const std::vector<LibrarySong>& songs, const SongFitter& fitter,
                                 const LibraryCheckOptions& options, const std::atomic<bool>& stop,
                                 const std::function<void(const CheckRow&)>& onRow,
                                 const std::function<void()>& onWait);
