#pragma once
// The table of a library check, as text for a terminal and as CSV.

#include "lrcplayer/cli/CheckRow.h"

#include <ostream>
#include <string>
#include <vector>

// The path below folder ("Album/song.LRC"); the whole path when not below it.
std::string ShownPath(const std::string& path, const std::string& folder);

// Columns: file (the LRC), score, found, verdict, checked (now, or earlier:
// unchanged since a run before). Rows in the order given.
void PrintCheckTable(const std::vector<CheckRow>& rows, const std::string& folder, std::ostream& out);

// The same table as CSV (RFC 4180, UTF-8, a header line): file, song, score,
// found, verdict, checked; the paths below folder.
std::string CheckTableCsv(const std::vector<CheckRow>& rows, const std::string& folder);

// "12 songs: 9 fits, 2 fixed, 1 not sure": how many of each verdict.
std::string CheckSummary(const std::vector<CheckRow>& rows);
