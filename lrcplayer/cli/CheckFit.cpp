#include "lrcplayer/cli/CheckFit.h"

#include <cmath>
#include <cstdio>

namespace {

std::string SecondsText(int ms)
{
    char text[32];
    std::snprintf(text, sizeof text, "%+.3f s", ms / 1000.0);
    return text;
}

std::string SpeedText(double speed)
{
    char text[32];
    std::snprintf(text, sizeof text, "speed x%.4f", speed);
    return text;
}

std::string StretchesText(const FitOutcome& outcome)
{
    std::string text;
    for (const FitStretch& stretch : outcome.fit.stretches) {
        const bool known = stretch.firstLine >= 0 && std::size_t(stretch.firstLine) < outcome.fileLines.size();
        if (!text.empty()) text += "; ";
        text += "line " + std::to_string(known ? outcome.fileLines[std::size_t(stretch.firstLine)] : 0) + ": " +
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
    return CheckVerdict::Unreadable;
}

}  // namespace

std::string FoundText(const FitOutcome& outcome)
{
    if (outcome.status == FitStatus::BadInput) return outcome.error;
    if (outcome.status == FitStatus::NoMatch || outcome.status == FitStatus::Fitting) return {};
    const FitResult& fit = outcome.fit;
    std::string text = std::abs(fit.speed - 1.0) > 1e-9 ? SpeedText(fit.speed) : std::string();
    const std::string rest = fit.stretches.size() > 1 ? StretchesText(outcome)
                             : fit.offsetMs != 0      ? "offset " + SecondsText(fit.offsetMs)
                                                      : std::string();
    if (!text.empty() && !rest.empty()) text += "; ";
    return text + rest;
}

std::optional<SongFit> FitLibrarySong(const LibrarySong& files, const std::atomic<bool>& stop)
{
    FitOutcome outcome = FitSongFile(files.song, files.lrc, &stop);
    if (stop) return std::nullopt;
    return SongFit{VerdictOf(outcome.status), outcome.status == FitStatus::BadInput ? -1 : outcome.fit.score,
                   FoundText(outcome), std::move(outcome.bytes)};
}
