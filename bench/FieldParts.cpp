/*
 * Reports snap and word errors for each part of several field sets. Each indexed song is read,
 * then either analysed or taken from the starts cache, and measured with MeasureSnap and
 * MeasureWords. Its errors go into its part, named by the song's split or "field" when it has
 * none, and into that part's per-kind totals. Songs are kept in reading order, so each part prints
 * its songs, then the part total, then one row per kind of line, before a final side-by-side table
 * of all parts.
 */
#include "bench/FieldParts.h"

#include "bench/FieldMeasure.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <iostream>
#include <tuple>

namespace {

// Totals for one split. byKind holds line errors per kind, and a line with several kinds is
// counted once under each.
struct Part {
    std::string name;
    FieldErrors snap;
    std::vector<int> words;
    int songs = 0;
    std::map<std::string, FieldErrors> byKind;
};

// A line begun straight after the last (under this gap) is back to back.
constexpr int kBackToBackMs = 100;

std::vector<std::string> KindsOf(const FieldSong& song, std::size_t line)
{
    std::vector<std::string> kinds = song.lineKinds[line];
    // A gap under 100 ms after the previous line's end adds "back to back". For example, a line
    // starting at 5080 after one ending at 5000 qualifies.
    if (line > 0 && song.lineStartsMs[line] - song.lineEndsMs[line - 1] < kBackToBackMs) kinds.emplace_back("back to back");
    // A line with no kind counts as plain, so every line falls under at least one kind.
    if (kinds.empty()) kinds.emplace_back("plain");
    return kinds;
}

// Each line tap of the song added to the errors of every kind its line is.
void AddByKind(const FieldSong& song, const FieldErrors& errors, std::map<std::string, FieldErrors>& byKind)
{
    const std::size_t lines = song.lineStartsMs.size();
    for (std::size_t k = 0; k < errors.snap.size(); ++k) {
        for (const std::string& kind : KindsOf(song, k % lines)) {
            FieldErrors& e = byKind[kind];
            e.snap.push_back(errors.snap[k]);
            e.tap.push_back(errors.tap[k]);
            e.shift.push_back(errors.shift[k]);
            // Uses the same 10 ms margin as MeasureSnap. The sure counts are not kept per kind,
            // and these rows do not print them.
            if (errors.snap[k] > errors.tap[k] + 10) ++e.worse;
        }
    }
}

void PrintHeader(const std::string& title)
{
    std::printf("\n%s\n%-22s %5s | %5s %5s %5s %5s %6s | %6s %5s | %5s %5s\n", title.c_str(), "song", "lines",
                "snap", "<=30", "<=60", "<=100", "worse", "shift", "<=100", "words", "<=100");
    std::printf("%-22s %5s | %5s %5s %5s %5s %6s | %6s %5s | %5s %5s\n", "", "", "med", "%", "%", "%", "%", "<=60%",
                "%", "med", "%");
}

// One row; a song (or a kind of line) that does worse than its passes shifted
// by their own lag (within 60 or 100 ms) is marked with a star.
void PrintRow(const std::string& name, const FieldErrors& e, const std::vector<int>& words)
{
    const FieldSummary snap = SummarizeErrors(e.snap);
    const FieldSummary shift = SummarizeErrors(e.shift);
    // A star marks a row where snap falls behind the own-lag shift on either the 60 ms or the 100
    // ms share.
    const bool belowShift = snap.within60 < shift.within60 || snap.within100 < shift.within100;
    std::printf("%-22s %5zu | %5d %5.0f %5.0f %5.0f %6.1f | %6.0f %5.0f |", name.c_str(), e.snap.size(), snap.median,
                snap.within30, snap.within60, snap.within100, 100.0 * e.worse / double(e.snap.size()), shift.within60,
                shift.within100);
    // Words are empty for cached songs and for kind rows, and show as dashes.
    if (words.empty()) {
        std::printf(" %5s %5s", "-", "-");
    } else {
        const FieldSummary w = SummarizeErrors(words);
        std::printf(" %5d %5.0f", w.median, w.within100);
    }
    std::printf("%s\n", belowShift ? "  *" : "");
}

void PrintSideBySide(const std::vector<Part>& parts)
{
    std::printf("\nthe parts side by side (* above: a song or kind of line below its own-lag shift within 60 or 100 ms)"
                "\n%-26s",
                "");
    for (const Part& p : parts) std::printf(" %12s", p.name.c_str());
    // row calls value once per part, so each row prints one 12-wide cell per part in the header's
    // order.
    const auto row = [&](const char* label, auto value) {
        std::printf("\n%-26s", label);
        for (const Part& p : parts) std::printf(" %12s", value(p).c_str());
    };
    const auto fmt = [](double v, const char* unit) {
        char text[32];
        std::snprintf(text, sizeof text, "%.0f%s", v, unit);
        return std::string(text);
    };
    row("songs / line taps", [](const Part& p) { return std::to_string(p.songs) + "/" + std::to_string(p.snap.snap.size()); });
    row("snap median ms", [&](const Part& p) { return fmt(SummarizeErrors(p.snap.snap).median, ""); });
    row("snap within 30 ms", [&](const Part& p) { return fmt(SummarizeErrors(p.snap.snap).within30, "%"); });
    row("snap within 60 ms", [&](const Part& p) { return fmt(SummarizeErrors(p.snap.snap).within60, "%"); });
    row("snap within 100 ms", [&](const Part& p) { return fmt(SummarizeErrors(p.snap.snap).within100, "%"); });
    row("lines made worse", [&](const Part& p) {
        char text[32];
        std::snprintf(text, sizeof text, "%.1f%%", 100.0 * p.snap.worse / double(p.snap.snap.size()));
        return std::string(text);
    });
    row("lines called sure", [&](const Part& p) { return fmt(100.0 * p.snap.sure / double(p.snap.snap.size()), "%"); });
    row("  of them within 60 ms", [&](const Part& p) {
        // A part with no sure lines shows a dash instead of dividing by zero.
        return p.snap.sure ? fmt(100.0 * p.snap.sureWithin60 / double(p.snap.sure), "%") : std::string("-");
    });
    row("own-lag shift within 60", [&](const Part& p) { return fmt(SummarizeErrors(p.snap.shift).within60, "%"); });
    row("own-lag shift within 100", [&](const Part& p) { return fmt(SummarizeErrors(p.snap.shift).within100, "%"); });
    row("taps within 100 ms", [&](const Part& p) { return fmt(SummarizeErrors(p.snap.tap).within100, "%"); });
    row("words median ms", [&](const Part& p) { return p.words.empty() ? "-" : fmt(SummarizeErrors(p.words).median, ""); });
    row("words within 100 ms", [&](const Part& p) { return p.words.empty() ? "-" : fmt(SummarizeErrors(p.words).within100, "%"); });
    std::printf("\n");
}

// FIELD_STARTS_CACHE=DIR: each song's phrase starts kept in DIR once found, and
// read back on the next run instead of analysing the song again (snap alone:
// no words then), for trying snap's choices quickly.
bool CachedStarts(const std::string& name, std::vector<PhraseStart>& starts)
{
    const char* dir = std::getenv("FIELD_STARTS_CACHE");
    if (!dir) return false;
    std::ifstream in(std::string(dir) + "/" + name + ".starts");
    PhraseStart s{};
    while (in >> s.timeMs >> s.strength >> s.voiced >> s.held) starts.push_back(s);
    return !starts.empty();
}

void KeepStarts(const std::string& name, const std::vector<PhraseStart>& starts)
{
    const char* dir = std::getenv("FIELD_STARTS_CACHE");
    if (!dir) return;
    std::ofstream out(std::string(dir) + "/" + name + ".starts");
    // Writes the same four fields in the order CachedStarts reads them, one start per line.
    for (const PhraseStart& s : starts) out << s.timeMs << ' ' << s.strength << ' ' << s.voiced << ' ' << s.held << '\n';
}

}  // namespace

int ReportFieldParts(const std::vector<std::string>& dirs)
{
    std::vector<Part> parts;
    // Finds a part by a linear search on its name and adds an empty part the first time a name
    // appears. Parts stay in first-seen order until they are sorted.
    const auto partOf = [&](const std::string& split) -> Part& {
        for (Part& p : parts) {
            if (p.name == split) return p;
        }
        parts.push_back({split, {}, {}, 0, {}});
        return parts.back();
    };
    std::vector<std::tuple<std::string, std::string, FieldErrors, std::vector<int>>> songs;
    for (const std::string& dir : dirs) {
        for (const std::string& name : FieldIndexSongs(dir)) {
            const std::optional<FieldSong> song = ReadFieldSong(dir, name);
            SongAnalysisOutput output;
            std::string error;
            // The cache is consulted only once the song has been read. On a hit, AnalyzeSong is
            // skipped and output holds the phrase starts alone.
            const bool cached = song && CachedStarts(name, output.phraseStarts);
            if (!song || (!cached && !AnalyzeSong(dir + "/" + song->audio, output, &error))) {
                std::cerr << "bench_field: cannot read or analyse " << dir << "/" << name << " " << error << "\n";
                return 1;
            }
            // Starts that were just found are stored, so the next run can skip the analysis.
            if (!cached) KeepStarts(name, output.phraseStarts);
            const std::string split = song->split.empty() ? "field" : song->split;
            songs.emplace_back(split, name, MeasureSnap(*song, output.phraseStarts),
                               cached ? std::vector<int>{} : MeasureWords(*song, output));
            Part& part = partOf(split);
            // Reads back the errors just stored in the tuple, so the part total and the song's row
            // come from one measurement.
            part.snap.Append(std::get<2>(songs.back()));
            AddByKind(*song, std::get<2>(songs.back()), part.byKind);
            const std::vector<int>& words = std::get<3>(songs.back());
            part.words.insert(part.words.end(), words.begin(), words.end());
            ++part.songs;
            std::cerr << "bench_field: " << name << "\n";
        }
    }
    // The tuning part first, then what was held out of it, then the sets from elsewhere.
    const auto rank = [](const Part& p) { return p.name == "tuning" ? 0 : p.name == "held-out" ? 1 : 2; };
    // stable_sort keeps parts of equal rank in first-seen order.
    std::stable_sort(parts.begin(), parts.end(), [&](const Part& a, const Part& b) { return rank(a) < rank(b); });
    for (const Part& part : parts) {
        PrintHeader(part.name + " (snap and its own-lag shift: |error| against the true line starts; words "
                    "placed from the true line starts)");
        for (const auto& [split, name, errors, words] : songs) {
            // The song list is in reading order and is filtered here by part.
            if (split == part.name) PrintRow(name, errors, words);
        }
        PrintRow("all " + part.name, part.snap, part.words);
        // byKind is a std::map, so kinds print in alphabetical order.
        for (const auto& [kind, errors] : part.byKind) PrintRow("  lines " + kind, errors, {});
    }
    PrintSideBySide(parts);
    return 0;
}
