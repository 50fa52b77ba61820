/*
 * Lays a file's line times on an analysed song in stages. FitLines builds a FitSong and finds one
 * global speed and offset. If the file has too few lines, or its lines do not beat jittered copies
 * of themselves, it returns a single unmoved stretch through NotThisSong. Otherwise each line gets
 * a gain per candidate offset, and a path picks one offset per line. RunsOf cuts that path into
 * runs, and Stretches refines each run's offset and gives it a verdict. MovesOf turns the matched
 * stretches into per-line moves, and the score is measured where the lines end up.
 */
#include "lrcplayer/fit/Fit.h"

#include "lrcplayer/fit/AlignmentScan.h"
#include "lrcplayer/fit/FitSong.h"
#include "lrcplayer/fit/StretchPath.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

namespace {

// A stretch as the path found it: its lines and the offset they sit at
// (none: the song does not hear them anywhere near).
struct PathRun {
    int first, last;
    std::optional<double> offsetMs;
};

std::vector<PathRun> RunsOf(const std::vector<int>& path, const std::vector<double>& offsets)
{
    std::vector<PathRun> runs;
    for (int i = 0; i < int(path.size()); ++i) {
        const int state = path[std::size_t(i)];
        if (!runs.empty() && path[std::size_t(runs.back().first)] == state) {
            runs.back().last = i;
            continue;
        }
        runs.push_back({i, i, state < 0 ? std::nullopt : std::optional<double>(offsets[std::size_t(state)])});
    }
    return runs;
}

// What each line adds at each candidate offset: heard, less chance and the bar.
std::vector<std::vector<double>> Gains(const FitSong& song, const std::vector<int>& lines, double speed,
                                       const std::vector<double>& offsets, const FitParams& params)
{
    std::vector<std::vector<double>> gains(lines.size(), std::vector<double>(offsets.size()));
    // A line gains only where it is heard above the song's average plus heardBar. With chance 0.2
    // and heardBar 0.15 the bar is 0.35, so a line heard at 0.8 adds 0.45 and an unheard line
    // costs 0.35.
    const double bar = song.Chance() + params.heardBar;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        for (std::size_t c = 0; c < offsets.size(); ++c)
            gains[i][c] = song.HeardAt(speed * lines[i] + offsets[c]) - bar;
    }
    return gains;
}

// Share of the run's lines whose start reaches clearStart at the run's offset; 2 heard out of 5
// gives 0.4.
double HeardShare(const FitSong& song, const std::vector<int>& lines, const PathRun& run, double speed,
                  const FitParams& params)
{
    double heard = 0;
    for (int i = run.first; i <= run.last; ++i)
        heard += song.HeardAt(speed * lines[std::size_t(i)] + run.offsetMs.value_or(0)) >= params.clearStart ? 1 : 0;
    return heard / double(run.last - run.first + 1);
}

// The stretches, each with its offset refined on its own lines, and verdict.
std::vector<FitStretch> Stretches(const FitSong& song, const std::vector<int>& lines, double speed,
                                  const std::vector<PathRun>& runs, const FitParams& params)
{
    std::vector<FitStretch> stretches;
    std::optional<double> lastOffset;
    for (const PathRun& run : runs) {
        FitStretch stretch{run.first, run.last, lines[std::size_t(run.first)], 0, StretchVerdict::NoMatch};
        PathRun refined = run;
        if (run.offsetMs) {
            refined.offsetMs = song.RefinedOffset(lines, run.first, run.last, speed, *run.offsetMs);
            // A refined offset that leaves fewer than sureHeardShare of the lines heard is
            // dropped, so the stretch takes the no-offset branch below.
            if (HeardShare(song, lines, refined, speed, params) < params.sureHeardShare) refined.offsetMs.reset();
        }
        if (refined.offsetMs) {
            stretch.shiftMs = int(std::lround(*refined.offsetMs));
            // Shifts under leastMoveMs become 0, so a stretch 30 ms off counts as Fits.
            if (std::abs(stretch.shiftMs) < params.leastMoveMs) stretch.shiftMs = 0;
            stretch.verdict = stretch.shiftMs == 0 ? StretchVerdict::Fits : StretchVerdict::Shifted;
            // Remembered so later unmatched stretches test for voice where the last matched shift
            // would put them; before any match, shift 0 is used.
            lastOffset = stretch.shiftMs;
        } else {
            const double at = lastOffset.value_or(0);
            const bool voiced = song.Voiced(speed * lines[std::size_t(run.first)] + at,
                                            speed * lines[std::size_t(run.last)] + at);
            stretch.verdict = voiced ? StretchVerdict::NoMatch : StretchVerdict::NoVoice;
        }
        stretches.push_back(stretch);
    }
    return stretches;
}

bool Moves(const FitStretch& stretch) { return stretch.verdict == StretchVerdict::Fits || stretch.verdict == StretchVerdict::Shifted; }

std::vector<FitMove> MovesOf(const std::vector<int>& lines, double speed, const std::vector<FitStretch>& stretches)
{
    std::vector<FitMove> moves;
    for (const FitStretch& stretch : stretches) {
        if (!Moves(stretch)) continue;
        for (int i = stretch.firstLine; i <= stretch.lastLine; ++i) {
            const int old = lines[std::size_t(i)];
            // The speed applies even to Fits stretches, so a stretch with shift 0 still moves when
            // speed is not 1.0: at 1.001, 60000 becomes 60060. Times are clamped at 0, and lines
            // that land where they were give no move.
            const int now = std::max(0, int(std::lround(speed * old + stretch.shiftMs)));
            if (now != old) moves.push_back({i, old, now});
        }
    }
    return moves;
}

// 0..100: how clearly the lines are heard where the fit leaves them.
int ScoreOf(const FitSong& song, const std::vector<int>& lines, const std::vector<FitMove>& moves)
{
    std::vector<double> at(lines.begin(), lines.end());
    for (const FitMove& move : moves) at[std::size_t(move.line)] = move.newMs;
    double heard = 0;
    for (double t : at) heard += song.HeardAt(t);
    // Unmoved lines are scored at their given times; a mean HeardAt of 0.62 gives 62.
    return int(std::lround(100.0 * heard / double(lines.size())));
}

int LongestMatched(const std::vector<FitStretch>& stretches)
{
    int best = -1;
    for (int i = 0; i < int(stretches.size()); ++i) {
        const FitStretch& s = stretches[std::size_t(i)];
        // The strict comparison keeps the earliest of equally long stretches; the result is -1
        // when no stretch matched.
        if (Moves(s) && (best < 0 || s.lastLine - s.firstLine > stretches[std::size_t(best)].lastLine -
                                                                   stretches[std::size_t(best)].firstLine))
            best = i;
    }
    return best;
}

FitResult NotThisSong(const FitSong& song, const std::vector<int>& lines)
{
    FitResult result;
    if (lines.empty()) return result;
    const bool voiced = song.Voiced(lines.front(), lines.back());
    result.stretches.push_back({0, int(lines.size()) - 1, lines.front(), 0,
                                voiced ? StretchVerdict::NoMatch : StretchVerdict::NoVoice});
    result.score = ScoreOf(song, lines, {});
    return result;
}

}  // namespace

FitResult FitLines(const SongAnalysisOutput& analysis, const std::vector<int>& lineTimesMs, const FitParams& params)
{
    const FitSong song(analysis, params);
    const std::vector<int>& lines = lineTimesMs;
    if (int(lines.size()) < params.fewestStretchLines) return NotThisSong(song, lines);
    const Alignment global = song.BestAlignment(lines);
    if (!song.BeatsChance(lines, global)) return NotThisSong(song, lines);
    const std::vector<double> offsets = song.CandidateOffsets(lines, global);
    // The path gives each line an index into offsets; RunsOf reads a negative entry as a line with
    // no offset.
    std::vector<int> path = BestStretchPath(Gains(song, lines, global.speed, offsets, params), params.stretchChangeCost);
    FillShortGaps(path, params.fewestStretchLines);
    // A line counts as clearly heard at a candidate when its HeardAt, at the global speed and that
    // candidate's offset, reaches clearStart.
    TrimUnheardEdges(path, [&](int line, int candidate) {
        return song.HeardAt(global.speed * lines[std::size_t(line)] + offsets[std::size_t(candidate)]) >=
               params.clearStart;
    });
    FitResult result;
    result.belongs = true;
    result.speed = global.speed;
    result.stretches = Stretches(song, lines, global.speed, RunsOf(path, offsets), params);
    const int main = LongestMatched(result.stretches);
    // The fit is sure only when at least one stretch matched; otherwise moves stay empty and
    // offsetMs stays 0.
    result.sure = main >= 0;
    if (result.sure) {
        result.offsetMs = result.stretches[std::size_t(main)].shiftMs;
        result.moves = MovesOf(lines, global.speed, result.stretches);
    }
    result.score = ScoreOf(song, lines, result.moves);
    return result;
}

std::string VerdictText(const FitStretch& stretch)
{
    switch (stretch.verdict) {
    case StretchVerdict::Fits:
        return "fits";
    case StretchVerdict::Shifted: {
        // 48 bytes holds the text for any int shift at three decimals; 1250 ms prints as "shifted
        // by +1.250 s".
        char text[48];
        std::snprintf(text, sizeof text, "shifted by %+.3f s", stretch.shiftMs / 1000.0);
        return text;
    }
    case StretchVerdict::NoVoice:
        return "no voice there";
    case StretchVerdict::NoMatch:
        break;
    }
    // NoMatch, and any value outside the enum, end up here.
    return "does not match";
}
