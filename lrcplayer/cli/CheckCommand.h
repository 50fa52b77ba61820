#pragma once
// lrcplayer --check FOLDER [--fix] [--csv FILE]

#include "lrcplayer/cli/LibraryCheck.h"

#include <ostream>
#include <string>

struct CheckRequest {
    std::string folder;
    bool fix = false;
    std::string csv;  // empty: lrcplayer-check.csv in the current folder
};

constexpr const char* kDefaultCheckCsv = "lrcplayer-check.csv";

// Fits every song of the folder that has an LRC beside it, on every core,
// skipping those unchanged since the last run (lrcplayer/cli/CheckCache.h);
// with fix, writes the sure fits, each LRC's old file kept beside it. Shows
// progress on err (a bar when err is a terminal), prints the table on out
// and writes it as CSV. Ctrl+C or SIGTERM stops it cleanly: the songs done
// are in the table. Exit status: 0 every song fits or has a sure fit, 1 some
// do not (not sure, not this song, unreadable, read-only or not written), 2
// no such folder or the CSV could not be written, 128 + the signal when stopped.
// Each song is fitted by fitter (FitLibrarySong, lrcplayer/cli/CheckFit.h).
int RunCheck(const CheckRequest& request, const SongFitter& fitter, std::ostream& out, std::ostream& err,
             bool errIsTerminal);
