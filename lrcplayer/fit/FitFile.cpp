/*
 * Wraps FitLines for LRC content. The content's timed rows are turned into heard times and fitted.
 * When a sure fit has moves, those moves are written back through LrcContent and saved as new
 * bytes. FitLrcBytes starts from bytes in memory and FitSongFile from two paths, and both end in
 * Fitted. A failure to read or decode either input becomes a BadInput outcome carrying its error
 * text.
 */
#include "lrcplayer/fit/FitFile.h"

#include "lrcplayer/document/LrcFault.h"
#include "lrcplayer/document/ReadLrc.h"

namespace {

// The timed occurrences in time order, as heard: their times less the offset.
std::vector<int> HeardTimes(const LrcContent& content)
{
    std::vector<int> times;
    // Row order is the order the fit sees, so a move's line index is also a row for TagAtRow.
    for (int row = 0; row < content.Count(); ++row) times.push_back(content.HeardMsOfTag(content.TagAtRow(row)));
    return times;
}

std::vector<int> FileLines(const LrcContent& content)
{
    std::vector<int> lines;
    // LineOfTag counts from 0; the +1 makes it count from 1.
    for (int row = 0; row < content.Count(); ++row) lines.push_back(content.LineOfTag(content.TagAtRow(row)) + 1);
    return lines;
}

FitStatus StatusOf(const FitResult& fit)
{
    if (!fit.belongs) return FitStatus::NoMatch;
    if (!fit.sure) return FitStatus::NotSure;
    return fit.moves.empty() ? FitStatus::Fitting : FitStatus::Fitted;
}

// The moves made in the content: each tag takes its line's new heard time
// plus the offset it keeps; word tags move with their lines.
void ApplyMoves(LrcContent& content, const std::vector<FitMove>& moves)
{
    const int offset = content.OffsetMs().value_or(0);
    std::vector<TagTime> times;
    for (const FitMove& move : moves) {
        const int tag = content.TagAtRow(move.line);
        // The sum is taken in long long so newMs plus the offset cannot overflow int; a heard time
        // of 12000 with offset 500 passes 12500.
        times.push_back({tag, content.TimeForTag(tag, (long long)move.newMs + offset)});
    }
    content.MoveLines(times);
}

FitOutcome BadInput(std::string error)
{
    FitOutcome outcome;
    outcome.error = std::move(error);
    return outcome;
}

// content is taken by value, so the moves change only this copy, and bytes is filled only when
// moves were applied.
FitOutcome Fitted(const SongAnalysisOutput& analysis, LrcContent content, const FitParams& params)
{
    FitOutcome outcome;
    outcome.fit = FitLines(analysis, HeardTimes(content), params);
    outcome.fileLines = FileLines(content);
    outcome.status = StatusOf(outcome.fit);
    if (outcome.status == FitStatus::Fitted) {
        ApplyMoves(content, outcome.fit.moves);
        outcome.bytes = content.Bytes();
    }
    return outcome;
}

}  // namespace

FitOutcome FitLrcBytes(const SongAnalysisOutput& analysis, std::string lrcBytes, const FitParams& params)
{
    LrcContent content(std::move(lrcBytes));
    if (FaultOf(content.OriginalBytes(), content.File()) != LrcFault::None) return BadInput("no LRC");
    return Fitted(analysis, std::move(content), params);
}

FitOutcome FitSongFile(const std::string& songPath, const std::string& lrcPath, const std::atomic<bool>* cancel,
                       const FitParams& params)
{
    std::string error;
    // The LRC is read before the song is decoded, so a bad LRC returns without paying for the
    // decode.
    std::optional<LrcContent> content = ReadLrcFile(lrcPath, error);
    if (!content) return BadInput(error);
    SongAnalysisOutput analysis;
    if (!AnalyzeSong(songPath, analysis, &error, cancel)) return BadInput("cannot decode " + songPath + ": " + error);
    return Fitted(analysis, std::move(*content), params);
}

int FitExitStatus(FitStatus status)
{
    switch (status) {
    case FitStatus::Fitted:
    case FitStatus::Fitting:
        return 0;
    case FitStatus::NotSure:
    case FitStatus::NoMatch:
        return 1;
    case FitStatus::BadInput:
        break;
    }
    // BadInput, and any value not listed, exit with 2.
    return 2;
}
