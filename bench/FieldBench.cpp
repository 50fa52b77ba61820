// Snap over the field set (tests/field/make-field.py): every song analysed,
// every tap pass snapped as the command line snaps it, and the errors against
// the true line starts, per song and overall, beside the taps themselves and a
// constant shift by the pass's own median lag. Then the words of every line
// placed by themselves from the line's true start, against their true starts
// (the first word of a line left out: it is the line's start). Then the
// analysis time of the five-minute song.
//
//   bench_field FIELD_DIR [SONG...]
//   bench_field --parts SET_DIR...   (sets with an index: per part, FieldParts.h)
//
// FIELD_DEBUG (songs tuned on only): set, the lines snap made worse; "far",
// every line left over 60 ms off; "lines", each line's taps, lag and the
// starts in its window; "starts", every start with the nearest true line and
// word start. FIELD_NO_TIMING leaves out the analysis time.

#include "bench/FieldMeasure.h"
#include "bench/FieldParts.h"
#include "tests/field/FieldSong.h"
#include "lrcplayer/analysis/LrcWordPlacing.h"
#include "lrcplayer/analysis/Snap.h"
#include "lrcplayer/analysis/SnapProposals.h"
#include "lrcplayer/analysis/SongAnalysis.h"
#include "lrcplayer/analysis/Syllables.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdlib>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr int kTimingRuns = 3;

using Errors = FieldErrors;
using Summary = FieldSummary;

// With FIELD_DEBUG set: the lines snap made worse than the tap, with the
// starts near them (songs tuned on only); with FIELD_DEBUG=far, every line
// snap left over 60 ms from its start, with the pause before it.
void PrintWorse(const FieldSong& song, const std::vector<PhraseStart>& starts)
{
    const char* debug = std::getenv("FIELD_DEBUG");
    if (!debug || IsHeldOut(song.name)) return;
    if (std::string(debug) == "lines") {
        // Every line with its learned lag and the starts in its window, for
        // trying ways to choose outside this program.
        for (const std::vector<int>& taps : song.tapPasses) {
            const std::optional<int> lag = LearnTapLag(starts, taps);
            for (std::size_t i = 0; i < taps.size(); ++i) {
                std::printf("L %s %d %d %d %d %zu %d |", song.name.c_str(), song.lineStartsMs[i], taps[i], lag.value_or(-9999),
                            i == 0 ? -1 : song.lineStartsMs[i] - song.lineEndsMs[i - 1], i,
                            i == 0 ? 0 : CountSyllables(song.lineTexts[i - 1]));
                for (const PhraseStart& s : starts) {
                    if (s.timeMs >= taps[i] - 400 && s.timeMs <= taps[i] + 150) std::printf(" %d,%.2f,%.2f", s.timeMs, s.strength, s.voiced);
                }
                std::printf("\n");
            }
        }
        return;
    }
    if (std::string(debug) == "starts") {
        // Every start with how far the nearest line start and word start are.
        for (const PhraseStart& s : starts) {
            int line = 99999, word = 99999;
            for (std::size_t i = 0; i < song.lineStartsMs.size(); ++i) {
                if (std::abs(s.timeMs - song.lineStartsMs[i]) < std::abs(line)) line = s.timeMs - song.lineStartsMs[i];
                for (int w : song.wordStartsMs[i]) {
                    if (std::abs(s.timeMs - w) < std::abs(word)) word = s.timeMs - w;
                }
            }
            std::printf("S %s %d %.2f %.2f %d %d\n", song.name.c_str(), s.timeMs, s.strength, s.voiced, line, word);
        }
        return;
    }
    const bool far = std::string(debug) == "far";
    for (const std::vector<int>& taps : song.tapPasses) {
        const LrcContent content(FieldLrc(song, taps));
        std::vector<int> snapped = taps;
        std::vector<float> confidence(taps.size(), -1);
        for (const SnapProposal& p : ProposeSnaps(content, starts)) {
            snapped[std::size_t(p.tag)] = p.newTimeMs;
            confidence[std::size_t(p.tag)] = p.confidence;
        }
        for (std::size_t i = 0; i < taps.size(); ++i) {
            const int truth = song.lineStartsMs[i];
            const bool worse = std::abs(snapped[i] - truth) > std::abs(taps[i] - truth) + 10;
            if (far ? std::abs(snapped[i] - truth) <= 60 : !worse) continue;
            const int pause = i == 0 ? 99999 : truth - song.lineEndsMs[i - 1];
            std::printf("  %s truth %d pause %d tap %+d snap %+d (%.2f)%s |", song.name.c_str(), truth, pause,
                        taps[i] - truth, snapped[i] - truth, confidence[i], worse ? " WORSE" : "");
            for (const PhraseStart& s : starts) {
                if (s.timeMs > taps[i] - 450 && s.timeMs < taps[i] + 200) std::printf(" %+d:%.0f/%.2f", s.timeMs - truth, s.strength, s.voiced);
            }
            std::printf("  %s\n", song.lineTexts[i].c_str());
        }
    }
}

void PrintRow(const std::string& name, const char* what, const Summary& s, const std::string& extra)
{
    std::printf("%-13s %-6s %6d %6d %6d %6.0f%% %6.0f%% %6.0f%%  %s\n", name.c_str(), what, s.median, s.p90,
                s.worst, s.within30, s.within60, s.within100, extra.c_str());
}

void PrintSong(const std::string& name, const Errors& e)
{
    const Summary snap = SummarizeErrors(e.snap);
    const Summary shift = SummarizeErrors(e.shift);
    const bool beatsShift = snap.median < shift.median && snap.within60 > shift.within60;
    char extra[96];
    std::snprintf(extra, sizeof extra, "%zu lines, %.1f%% worse than the tap%s", e.snap.size(),
                  100.0 * e.worse / double(e.snap.size()), beatsShift ? "" : ", NOT better than the shift");
    PrintRow(name, "snap", snap, extra);
    PrintRow("", "tap", SummarizeErrors(e.tap), "");
    PrintRow("", "shift", shift, "");
}

void PrintWords(const std::string& name, const std::vector<int>& errors)
{
    if (errors.empty()) return;
    const Summary s = SummarizeErrors(errors);
    std::printf("%-13s %-6s %6d %6d %6d %6.0f%% %6.0f%% %6.0f%%  %zu words\n", name.c_str(), "words", s.median, s.p90,
                s.worst, s.within30, s.within60, s.within100, errors.size());
}

// The median of a few runs: wall-clock seconds and the process's CPU seconds.
std::pair<double, double> AnalysisSeconds(const std::string& path)
{
    std::vector<double> runs, cpu;
    for (int i = 0; i < kTimingRuns; ++i) {
        PeakPyramid peaks(kAnalysisRate);
        SongAnalysisOutput output;
        output.peaks = &peaks;
        const auto begin = std::chrono::steady_clock::now();
        const std::clock_t cpuBegin = std::clock();
        if (!AnalyzeSong(path, output, nullptr)) return {-1, -1};
        runs.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
        cpu.push_back(double(std::clock() - cpuBegin) / CLOCKS_PER_SEC);
    }
    std::sort(runs.begin(), runs.end());
    std::sort(cpu.begin(), cpu.end());
    return {runs[runs.size() / 2], cpu[cpu.size() / 2]};
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::cerr << "usage: bench_field FIELD_DIR [SONG...] | bench_field --parts SET_DIR...\n";
        return 2;
    }
    if (std::string(argv[1]) == "--parts") return ReportFieldParts({argv + 2, argv + argc});
    const std::string dir = argv[1];
    std::vector<std::string> names(argv + 2, argv + argc);
    if (names.empty()) names = FieldBenchSongs();
    std::printf("snap over the field set: |error| in ms against the true line starts\n");
    std::printf("%-13s %-6s %6s %6s %6s %7s %7s %7s\n", "song", "", "median", "p90", "worst", "<=30", "<=60",
                "<=100");
    Errors tuned, heldOut;
    std::vector<int> tunedWords, heldOutWords;
    for (const std::string& name : names) {
        const std::optional<FieldSong> song = ReadFieldSong(dir, name);
        SongAnalysisOutput output;
        std::string error;
        if (!song || !AnalyzeSong(dir + "/" + song->audio, output, &error)) {
            std::cerr << "bench_field: cannot read or analyse " << name << " " << error << "\n";
            return 1;
        }
        PrintWorse(*song, output.phraseStarts);
        if (const char* d = std::getenv("FIELD_DEBUG"); d && std::string(d) == "pitch") {
            for (std::size_t i = 0; i < song->lineStartsMs.size(); ++i) {
                std::printf("P %s %d", name.c_str(), song->lineStartsMs[i]);
                for (int ms = -200; ms <= 300; ms += 16) {
                    const std::size_t f = std::size_t(std::max(0, (song->lineStartsMs[i] + ms) / output.voice.pitch.frameMs));
                    std::printf(" %.2f", f < output.voice.pitch.periodicity.size() ? output.voice.pitch.periodicity[f] : -1.0f);
                }
                std::printf("\n");
            }
        }
        const Errors errors = MeasureSnap(*song, output.phraseStarts);
        PrintSong(name, errors);
        (IsHeldOut(name) ? heldOut : tuned).Append(errors);
        const std::vector<int> wordErrors = MeasureWords(*song, output);
        PrintWords("", wordErrors);
        auto& words = IsHeldOut(name) ? heldOutWords : tunedWords;
        words.insert(words.end(), wordErrors.begin(), wordErrors.end());
    }
    Errors all = tuned;
    all.Append(heldOut);
    if (!tuned.snap.empty()) PrintSong("tuned on", tuned);
    if (!heldOut.snap.empty()) PrintSong("held out", heldOut);
    PrintSong("all", all);
    std::vector<int> allWords = tunedWords;
    allWords.insert(allWords.end(), heldOutWords.begin(), heldOutWords.end());
    PrintWords("tuned on", tunedWords);
    PrintWords("held out", heldOutWords);
    PrintWords("all", allWords);
    if (std::getenv("FIELD_NO_TIMING")) return 0;
    const auto [seconds, cpu] = AnalysisSeconds(dir + "/long-en.mp3");
    if (seconds >= 0) {
        std::printf("analysis of the 5-minute song (long-en.mp3): %.3f s (CPU time of all threads %.3f s)\n",
                    seconds, cpu);
    }
    return 0;
}
