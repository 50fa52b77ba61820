/*
 * Runs the --fit command. It reads the LRC, decodes the song and fits the LRC's original bytes to
 * the analysis. It then prints a tab-separated report and writes the fitted bytes only when the
 * status is Fitted. Read and decode failures return before anything is printed to out.
 */
#include "lrcplayer/cli/FitCommand.h"

#include "lrcplayer/cli/CliFiles.h"
#include "lrcplayer/fit/FitFile.h"

#include <cstdio>

namespace {

std::string Seconds(int ms)
{
    char text[24];
    // The sign is always shown, with three decimals: 1250 ms prints +1.250 s, and -500 prints
    // -0.500 s.
    std::snprintf(text, sizeof text, "%+.3f s", ms / 1000.0);
    return text;
}

std::string StatusText(FitStatus status)
{
    switch (status) {
    case FitStatus::Fitted:
        return "fitted";
    case FitStatus::Fitting:
        return "already fits";
    case FitStatus::NotSure:
        return "not sure: nothing written";
    case FitStatus::NoMatch:
        return "not this song's lyric: nothing written";
    case FitStatus::BadInput:
        break;
    }
    // BadInput, and any value outside the listed cases, ends up with this text.
    return "bad input";
}

void PrintOutcome(const FitOutcome& outcome, std::ostream& out)
{
    const FitResult& fit = outcome.fit;
    out << "score\t" << fit.score << "\n";
    if (fit.belongs) {
        char speed[32];
        std::snprintf(speed, sizeof speed, "%.4f", fit.speed);
        out << "speed\t" << speed << "\n";
        out << "offset\t" << Seconds(fit.offsetMs) << "\n";
    }
    for (const FitStretch& s : fit.stretches) {
        // The stretch's first and last indexes are mapped through fileLines to the LRC's own line
        // numbers.
        out << "lines\t" << outcome.fileLines[std::size_t(s.firstLine)] << "-"
            << outcome.fileLines[std::size_t(s.lastLine)] << "\t" << VerdictText(s) << "\n";
    }
    // Moves are counted only for Fitted, so a not-sure fit reports 0 even when it found moves.
    out << "moved\t" << (outcome.status == FitStatus::Fitted ? fit.moves.size() : 0) << "\n";
    out << StatusText(outcome.status) << "\n";
}

}  // namespace

int RunFit(const std::string& songPath, const std::string& lrcPath, const std::string& output, std::ostream& out,
           std::ostream& err)
{
    std::optional<LrcContent> content = ReadLrcForCli(lrcPath, err);
    if (!content) return kExitFileError;
    SongAnalysisOutput analysis;
    if (!AnalyzeSongForCli(songPath, analysis, err)) return kExitFileError;
    const FitOutcome outcome = FitLrcBytes(analysis, content->OriginalBytes());
    PrintOutcome(outcome, out);
    if (outcome.status != FitStatus::Fitted) return FitExitStatus(outcome.status);
    return WriteLrcForCli(LrcContent(outcome.bytes), lrcPath, output, err) ? 0 : kExitFileError;
}
