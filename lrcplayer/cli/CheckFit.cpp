/*
 * Turns one song's fit outcome into a check verdict, a score and a short text of what was found.
 * FitLibrarySong gives nothing when the stop flag is set after fitting, so an interrupted fit is
 * never reported.
 */
#include "lrcplayer/cli/CheckFit.h"

#include <cmath>
#include <iomanip>
#include <sstream>
#include <vector>

namespace {

std::string SpeedText(double speed)
{
    std::ostringstream text;
    // Four decimals: a speed of 1.02 reads "speed x1.0200".
    text << "speed x" << std::fixed << std::setprecision(4) << speed;
    return text.str();
}

// Each stretch's verdict, from its first line in the file when there are several.
std::string StretchesText(const FitOutcome& outcome)
{
    const std::vector<FitStretch>& stretches = outcome.fit.stretches;
    if (stretches.size() == 1) return VerdictText(stretches.front());
    std::string text;
    for (const FitStretch& stretch : stretches) {
        const auto first = std::size_t(stretch.firstLine);
        if (!text.empty()) text += "; ";
        text += "line " + std::to_string(first < outcome.fileLines.size() ? outcome.fileLines[first] : 0) + ": " +
                VerdictText(stretch);
    }
    return text;
}

CheckVerdict VerdictOf(FitStatus status)
{
    switch (status) {
    case FitStatus::Fitted: return CheckVerdict::Fixable;
    case FitStatus::Fitting: return CheckVerdict::Fits;
    case FitStatus::NotSure: return CheckVerdict::NotSure;
    case FitStatus::NoMatch: return CheckVerdict::NotThisSong;
    case FitStatus::BadInput: break;
    }
    // BadInput, and any status not listed, counts as unreadable.
    return CheckVerdict::Unreadable;
}

}  // namespace

std::string FoundText(const FitOutcome& outcome)
{
    if (outcome.status == FitStatus::BadInput) return outcome.error;
    if (outcome.status == FitStatus::NoMatch || outcome.status == FitStatus::Fitting) return {};
    // The speed is shown only when it differs from 1 by more than 1e-9.
    const std::string speed = std::abs(outcome.fit.speed - 1.0) > 1e-9 ? SpeedText(outcome.fit.speed) : "";
    const std::string stretches = StretchesText(outcome);
    return speed + (!speed.empty() && !stretches.empty() ? "; " : "") + stretches;
}

std::optional<SongFit> FitLibrarySong(const LibrarySong& files, const std::atomic<bool>& stop)
{
    FitOutcome outcome = FitSongFile(files.song, files.lrc, &stop);
    if (stop) return std::nullopt;
    // Unreadable input gets a score of -1, which is the low end of the range the cache accepts.
    return SongFit{VerdictOf(outcome.status), outcome.status == FitStatus::BadInput ? -1 : outcome.fit.score,
                   FoundText(outcome), std::move(outcome.bytes)};
}
