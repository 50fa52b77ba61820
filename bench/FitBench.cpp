// Fit over the fit set (bench/make-fit-set.py): the field songs and the
// foreign ones, each changed as real copies differ (an LRC offset, a longer
// or shorter intro, a stretch cut, another speed), with the true LRC and a tap
// pass laid on each, another song's LRC, and the correct LRC unchanged. Prints
// per group (tuned on, held out, foreign) what the targets ask, and the time
// an analysis and a fit take per four minutes of song.
//
//   bench_fit FIT_SET_DIR [GROUP]   (GROUP: only "tuned on", "held out" or "foreign")
//
// FIT_DEBUG set: one line per case.

#include "lrcplayer/analysis/SongAnalysis.h"
#include "lrcplayer/fit/Fit.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

namespace {

// How far a fitted offset, a fitted line time and a fitted speed (as a fraction of the true speed)
// may miss the truth and still count as a hit.
constexpr int kOffsetWithinMs = 50;
constexpr int kLineWithinMs = 100;
constexpr double kSpeedWithin = 0.002;

// One entry of cases.json; lrc holds the file's times in ms in file order, truth matches it index
// for index, belongs is false for another song's LRC, and offset and speed are what the case was
// changed by.
struct Case {
    std::string song, group, kind, audio;
    std::vector<int> lrc;
    std::vector<std::optional<int>> truth;  // empty for another song's LRC
    bool belongs = true;
    int offset = 0;
    double speed = 1.0;
};

// Counts hits among tries; Text shows 3 hits of 4 as "75.0% (3/4)", and "-" when nothing was
// counted, so a kind absent from a group never divides by zero.
struct Tally {
    int count = 0, hits = 0;
    void Add(bool hit) { ++count, hits += hit ? 1 : 0; }
    std::string Text() const
    {
        if (count == 0) return "-";
        char text[32];
        std::snprintf(text, sizeof text, "%.1f%% (%d/%d)", 100.0 * hits / count, hits, count);
        return text;
    }
};

// One group's tallies; secondsPer4Min is a sum over its songs that PrintGroup divides by songs.
struct Group {
    Tally offsets, linesAfterChange, speeds, correctMoved, correctLinesMoved, wrongFlagged, wrongFixed, tappedLines,
        tappedBefore;
    std::vector<double> speedErrors;
    double secondsPer4Min = 0;
    int songs = 0;
};

// Empty when the file cannot be opened, which main reports as no cases; keys missing from an entry
// take Qt's default values.
std::vector<Case> ReadCases(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    std::vector<Case> cases;
    if (!file.open(QIODevice::ReadOnly)) return cases;
    for (const QJsonValue& v : QJsonDocument::fromJson(file.readAll()).array()) {
        Case c;
        c.song = v["song"].toString().toStdString();
        c.group = v["group"].toString().toStdString();
        c.kind = v["kind"].toString().toStdString();
        c.audio = v["audio"].toString().toStdString();
        for (const QJsonValue& t : v["lrc"].toArray()) c.lrc.push_back(t.toInt());
        // A null truth becomes nullopt, so Tell and PrintCase skip lines with no known start.
        for (const QJsonValue& t : v["truth"].toArray())
            c.truth.push_back(t.isNull() ? std::nullopt : std::optional<int>(t.toInt()));
        c.belongs = v["belongs"].toBool();
        c.offset = v["offset"].toInt();
        c.speed = v["speed"].toDouble();
        cases.push_back(c);
    }
    return cases;
}

// Each line's time after the fit's moves, in the LRC's own order.
std::vector<int> Fitted(const Case& c, const FitResult& fit, const std::vector<std::size_t>& order)
{
    std::vector<int> times = c.lrc;
    for (const FitMove& move : fit.moves) times[order[std::size_t(move.line)]] = move.newMs;
    return times;
}

// FitLines gets the times in ascending order; stable_sort keeps equal times in file order, and
// order is left filled for Fitted.
FitResult FitCase(const SongAnalysisOutput& analysis, const Case& c, std::vector<std::size_t>& order)
{
    order.resize(c.lrc.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return c.lrc[a] < c.lrc[b]; });
    std::vector<int> times;
    for (std::size_t i : order) times.push_back(c.lrc[i]);
    return FitLines(analysis, times);
}

// A "tapped " prefix (7 characters) is stripped, so "tapped intro" is tallied as tapped with kind
// "intro"; another song's LRC is tallied only as flagged or fixed and returns before truth, which
// is empty for it, is read.
void Tell(Group& g, const Case& c, const FitResult& fit, const std::vector<int>& after)
{
    const bool tapped = c.kind.rfind("tapped ", 0) == 0;
    const std::string kind = tapped ? c.kind.substr(7) : c.kind;
    if (!c.belongs) {
        g.wrongFlagged.Add(!fit.belongs);
        g.wrongFixed.Add(!fit.moves.empty());
        return;
    }
    // after, lrc and truth are all in file order, so index i is the same line in each; a tapped
    // line counts once after the fit and once as tapped.
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (!c.truth[i]) continue;
        const bool near = std::abs(after[i] - *c.truth[i]) <= kLineWithinMs;
        if (tapped) {
            g.tappedLines.Add(near);
            g.tappedBefore.Add(std::abs(c.lrc[i] - *c.truth[i]) <= kLineWithinMs);
        } else if (kind == "intro" || kind == "cut" || kind == "speed") {
            g.linesAfterChange.Add(near);
        }
    }
    // Tapped cases stop here so their kind adds nothing to the offset, speed or correct-file
    // tallies.
    if (tapped) return;
    if (kind == "correct") {
        g.correctMoved.Add(!fit.moves.empty());
        // Counts every line of a correct file, those without a known truth included.
        for (std::size_t i = 0; i < after.size(); ++i) g.correctLinesMoved.Add(after[i] != c.lrc[i]);
    }
    // A hit needs the fit to say it belongs, be sure, keep speed exactly 1.0 and land within 50
    // ms: a true offset of +300 fitted as +340 counts, as +360 does not.
    if (kind == "offset" || kind == "intro")
        g.offsets.Add(fit.belongs && fit.sure && fit.speed == 1.0 && std::abs(fit.offsetMs - c.offset) <= kOffsetWithinMs);
    if (kind == "speed") {
        // Relative error: a true speed of 1.05 fitted as 1.052 gives about 0.0019, within 0.002.
        const double error = std::abs(fit.speed - c.speed) / c.speed;
        g.speeds.Add(fit.belongs && error <= kSpeedWithin);
        g.speedErrors.push_back(error);
    }
}

void PrintCase(const Case& c, const FitResult& fit, const std::vector<int>& after)
{
    int near = 0, known = 0;
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (i < c.truth.size() && c.truth[i]) ++known, near += std::abs(after[i] - *c.truth[i]) <= kLineWithinMs;
    }
    std::printf("  %-14s %-16s belongs %d sure %d score %3d speed %.4f (%.4f) offset %+6d (%+6d) stretches",
                c.song.c_str(), c.kind.c_str(), fit.belongs, fit.sure, fit.score, fit.speed, c.speed, fit.offsetMs,
                c.offset);
    for (const FitStretch& s : fit.stretches) std::printf(" [%d-%d %s]", s.firstLine, s.lastLine, VerdictText(s).c_str());
    std::printf("  lines %d/%d\n", near, known);
}

void PrintGroup(const std::string& name, const Group& g)
{
    std::printf("%s (%d songs)\n", name.c_str(), g.songs);
    std::printf("  offsets within %d ms (target >= 95%%):           %s\n", kOffsetWithinMs, g.offsets.Text().c_str());
    std::printf("  lines within %d ms after intro/cut/speed (>= 90%%): %s\n", kLineWithinMs,
                g.linesAfterChange.Text().c_str());
    // Mean and worst speed error, printed as percentages; the mean is 0 when the group had no
    // speed cases.
    double worst = 0, sum = 0;
    for (double e : g.speedErrors) worst = std::max(worst, e), sum += e;
    std::printf("  speed within 0.2%% (target all):                 %s  mean error %.3f%%, worst %.3f%%\n",
                g.speeds.Text().c_str(), g.speedErrors.empty() ? 0 : 100 * sum / double(g.speedErrors.size()),
                100 * worst);
    std::printf("  correct files given a move (target <= 2%%):       %s  lines moved %s\n",
                g.correctMoved.Text().c_str(), g.correctLinesMoved.Text().c_str());
    std::printf("  wrong files flagged (target >= 90%%):             %s  fixed (target 0): %s\n",
                g.wrongFlagged.Text().c_str(), g.wrongFixed.Text().c_str());
    std::printf("  tapped files, lines within %d ms: after the fit %s, as tapped %s\n", kLineWithinMs,
                g.tappedLines.Text().c_str(), g.tappedBefore.Text().c_str());
    // Average over the group's correct cases, 0 when it had none.
    std::printf("  analysis and fit per 4-minute song: %.2f s\n", g.songs ? g.secondsPer4Min / g.songs : 0.0);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_fit FIT_SET_DIR\n");
        return 2;
    }
    const std::vector<Case> cases = ReadCases(std::string(argv[1]) + "/cases.json");
    if (cases.empty()) {
        std::fprintf(stderr, "bench_fit: no cases in %s\n", argv[1]);
        return 1;
    }
    const bool debug = std::getenv("FIT_DEBUG") != nullptr;
    std::map<std::string, Group> groups;
    // Analyses are kept by audio path, so each file is analysed once; later cases on the same
    // audio get an analysisSeconds of 0.
    std::map<std::string, SongAnalysisOutput> analyses;
    const std::string only = argc > 2 ? argv[2] : "";
    for (const Case& c : cases) {
        // The optional GROUP argument skips every case of another group before any analysis is
        // done.
        if (!only.empty() && c.group != only) continue;
        Group& g = groups[c.group];
        auto found = analyses.find(c.audio);
        double analysisSeconds = 0;
        if (found == analyses.end()) {
            SongAnalysisOutput analysis;
            std::string error;
            const auto begin = std::chrono::steady_clock::now();
            // Any song that cannot be analysed ends the run with status 1.
            if (!AnalyzeSong(c.audio, analysis, &error)) {
                std::fprintf(stderr, "bench_fit: cannot analyse %s: %s\n", c.audio.c_str(), error.c_str());
                return 1;
            }
            analysisSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
            found = analyses.emplace(c.audio, std::move(analysis)).first;
        }
        std::vector<std::size_t> order;
        const auto begin = std::chrono::steady_clock::now();
        const FitResult fit = FitCase(found->second, c, order);
        const double fitSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        // Only correct cases add to songs and time, and a correct case's analysis time is 0 unless
        // it was the first case read on its audio.
        if (c.kind == "correct") {
            ++g.songs;
            // Scales to four minutes: 3 s spent on a 180,000 ms song adds 3 × 240000 / 180000 = 4
            // s; max(1) keeps a zero duration from dividing by zero.
            g.secondsPer4Min += (analysisSeconds + fitSeconds) * 240000.0 / double(std::max(1LL, found->second.durationMs));
        }
        const std::vector<int> after = Fitted(c, fit, order);
        if (debug) PrintCase(c, fit, after);
        Tell(g, c, fit, after);
    }
    std::printf("Fit over the fit set: the field songs tuned on, held out, and the foreign set\n");
    // Printed in this fixed order; a group named otherwise is tallied but never printed.
    for (const char* name : {"tuned on", "held out", "foreign"}) {
        if (groups.count(name)) PrintGroup(name, groups[name]);
    }
    return 0;
}
