#pragma once
// Reading and writing files for the command-line modes, with their messages.

#include "lrcplayer/analysis/SongAnalysis.h"
#include "lrcplayer/document/LrcContent.h"

#include <optional>
#include <ostream>
#include <string>

constexpr int kExitFileError = 2;

// The LRC's content, or nothing after a message on err.
std::optional<LrcContent> ReadLrcForCli(const std::string& path, std::ostream& err);

// Writes the content's bytes safely to output (or to path when output is
// empty); false after a message on err.
bool WriteLrcForCli(const LrcContent& content, const std::string& path, const std::string& output,
                    std::ostream& err);

// The song analysed into `analysis`; false after a message on err.
bool AnalyzeSongForCli(const std::string& songPath, SongAnalysisOutput& analysis, std::ostream& err);
