#include "lrcplayer/analysis/WordPlacing.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

// Paces tried, in ms per syllable, and the one used without onsets.
constexpr int kFastestPaceMs = 120;
constexpr int kSlowestPaceMs = 600;
constexpr int kPaceStepMs = 10;
constexpr int kUsualPaceMs = 250;
// A word's share of the line: its syllables and this much of its own.
constexpr double kWordOwnShare = 0.5;
// No syllable is sung faster than the fastest pace: onsets this close after
// the line's time belong to its first word, and a word lasts at least this
// long a syllable.
constexpr int kShortestSyllableMs = kFastestPaceMs;
// The voice may go on this many syllables past the last word's own
// (a final consonant heard as an onset) before it costs.
constexpr double kTailSlack = 1.5;
// A voice's end may fall this many syllables either side of the last word's
// share before it costs.
constexpr double kVoiceEndSlack = 1.0;
// What taking an onset costs for being less clear than the line's clearest
// (a syllable within a word rather than a word's start), at most.
constexpr double kDoubtCost = 0.5;
constexpr double kNever = std::numeric_limits<double>::infinity();
// Words spread at the usual pace, for want of onsets, are at most this sure
// (weak: WordPlacing.h), by the share of them drawn to an onset.
constexpr double kSpreadSureness = 0.35;

struct Line {
    int startMs;
    int limitMs;
    std::vector<double> shares;  // per sung word
    std::vector<int> points;     // the line's time, then the onsets after its first word
    std::vector<double> doubts;  // per point, 0..1: how much less clear than the line's clearest
    int lastSyllables;
    std::optional<int> voiceEndMs;
};

// How far the last word, started at `from`, misses the end of the voice, in
// paces: with the end known, the word's syllables and its own share should
// fill the time to it; without, the last onset heard is taken as the last
// word's last syllable (or a consonant after it).
double TailCost(const Line& line, int from, double pace)
{
    if (line.voiceEndMs) {
        const double over = double(*line.voiceEndMs) - from - pace * (line.lastSyllables + kWordOwnShare);
        return std::max(0.0, std::abs(over) - kVoiceEndSlack * pace) / pace;
    }
    const double over = double(line.points.back()) - from - pace * (line.lastSyllables - 1);
    return (std::max(0.0, over - kTailSlack * pace) + std::max(0.0, -over)) / pace;
}

struct Fit {
    double cost = kNever;
    double pace = kUsualPaceMs;
    std::vector<int> starts;
    double confidence = 1.0;
};

// At one pace: the cheapest way to put word k on points[j], each word after
// the first on a later point than the word before.
Fit FitAtPace(const Line& line, double pace)
{
    const std::size_t n = line.shares.size();
    const std::size_t m = line.points.size();
    std::vector<std::vector<double>> cost(n, std::vector<double>(m, kNever));
    std::vector<std::vector<std::size_t>> from(n, std::vector<std::size_t>(m, 0));
    cost[0][0] = 0;
    for (std::size_t k = 1; k < n; ++k) {
        const double expected = pace * line.shares[k - 1];
        const double shortest = kShortestSyllableMs * (line.shares[k - 1] - kWordOwnShare);
        for (std::size_t j = k; j < m; ++j) {
            for (std::size_t i = k - 1; i < j; ++i) {
                if (cost[k - 1][i] == kNever) continue;
                const double gap = double(line.points[j]) - line.points[i];
                if (gap < shortest) continue;
                const double c = cost[k - 1][i] + std::abs(gap - expected) / expected + kDoubtCost * line.doubts[j];
                if (c < cost[k][j]) cost[k][j] = c, from[k][j] = i;
            }
        }
    }
    Fit fit;
    fit.pace = pace;
    std::size_t lastPoint = 0;
    for (std::size_t j = 0; j < m; ++j) {
        if (cost[n - 1][j] == kNever || line.points[j] + pace * line.lastSyllables > line.limitMs) continue;
        const double tail = TailCost(line, line.points[j], pace);
        if (cost[n - 1][j] + tail < fit.cost) fit.cost = cost[n - 1][j] + tail, lastPoint = j;
    }
    if (fit.cost == kNever) return fit;
    fit.starts.resize(n);
    for (std::size_t k = n; k-- > 0;) {
        fit.starts[k] = line.points[lastPoint];
        lastPoint = from[k][lastPoint];
    }
    return fit;
}

long long Distance(int a, int b) { return std::llabs((long long)a - b); }

// Each guess moved to a distinct onset within kWordDrawMs, in order, so that
// the sum of the moves is least; a word with no onset near stays.
std::vector<int> DrawToOnsets(const std::vector<int>& guesses, const std::vector<int>& onsets)
{
    const std::size_t n = guesses.size();
    const std::size_t m = onsets.size();
    constexpr int kMiss = kWordDrawMs + 1;
    std::vector<std::vector<long long>> best(n + 1, std::vector<long long>(m + 1, 0));
    for (std::size_t i = n; i-- > 0;) {
        best[i][m] = best[i + 1][m] + kMiss;
        for (std::size_t j = m; j-- > 0;) {
            long long cost = std::min(best[i][j + 1], best[i + 1][j] + kMiss);
            const long long move = Distance(onsets[j], guesses[i]);
            if (move <= kWordDrawMs) cost = std::min(cost, best[i + 1][j + 1] + move);
            best[i][j] = cost;
        }
    }
    std::vector<int> drawn(guesses);
    for (std::size_t i = 0, j = 0; i < n;) {
        const long long move = j < m ? Distance(onsets[j], guesses[i]) : kMiss;
        if (move <= kWordDrawMs && best[i][j] == best[i + 1][j + 1] + move) {
            drawn[i++] = onsets[j++];
        } else if (j == m || best[i][j] == best[i + 1][j] + kMiss) {
            ++i;
        } else {
            ++j;
        }
    }
    return drawn;
}

// Without enough onsets: the words at the usual pace (faster when the line
// is short), then drawn to onsets near them.
Fit SpreadAtUsualPace(const Line& line)
{
    double total = 0;
    for (double share : line.shares) total += share;
    Fit fit;
    fit.pace = std::min(double(kUsualPaceMs), (double(line.limitMs) - line.startMs) / total);
    double before = 0;
    for (double share : line.shares) {
        fit.starts.push_back(int(line.startMs + std::lround(fit.pace * before)));
        before += share;
    }
    const std::vector<int> onsets(line.points.begin() + 1, line.points.end());
    const std::vector<int> drawn = DrawToOnsets({fit.starts.begin() + 1, fit.starts.end()}, onsets);
    std::copy(drawn.begin(), drawn.end(), fit.starts.begin() + 1);
    // A word left where it was guessed may fall behind one drawn before it.
    for (std::size_t k = 1; k < fit.starts.size(); ++k) {
        fit.starts[k] = int(std::max<long long>(fit.starts[k], std::min<long long>(INT_MAX, fit.starts[k - 1] + 10LL)));
    }
    if (drawn.empty()) return fit;  // one word: it starts with the line
    const auto onOnset = std::count_if(fit.starts.begin() + 1, fit.starts.end(),
                                       [&](int start) { return std::binary_search(onsets.begin(), onsets.end(), start); });
    fit.confidence = kSpreadSureness * double(onOnset) / double(drawn.size());
    return fit;
}

Fit BestFit(const Line& line)
{
    Fit best;
    if (line.shares.size() > 1 && line.points.size() >= line.shares.size()) {
        for (int pace = kFastestPaceMs; pace <= kSlowestPaceMs; pace += kPaceStepMs) {
            Fit fit = FitAtPace(line, pace);
            if (fit.cost < best.cost) best = std::move(fit);
        }
    }
    if (best.cost == kNever) return SpreadAtUsualPace(line);
    // Every word on an onset: as sure as the words keep one steady pace (the
    // cost per word, its gaps and its tail, in shares of a word's length).
    best.confidence = std::exp(-best.cost / double(line.shares.size()));
    return best;
}

}  // namespace

PlacedWords PlaceWords(const WordPlacingInput& input)
{
    PlacedWords placed;
    const std::size_t count = input.syllables.size();
    if (count == 0 || input.limitMs <= input.lineStartMs) return placed;

    Line line{input.lineStartMs, input.limitMs, {}, {input.lineStartMs}, {0.0}, 0, input.voiceEndMs};
    for (std::size_t k = 0; k < count && input.syllables[k] > 0; ++k) {
        line.shares.push_back(input.syllables[k] + kWordOwnShare);
        line.lastSyllables = input.syllables[k];
    }
    if (line.shares.empty()) {
        placed.startsMs.assign(count, input.lineStartMs);
        return placed;
    }
    const int until = input.voiceEndMs ? std::min(input.limitMs, *input.voiceEndMs) : input.limitMs;
    float clearest = 0.0f;
    std::vector<float> rises;
    for (std::size_t i = 0; i < input.onsetsMs.size(); ++i) {
        const int t = input.onsetsMs[i];
        if (t <= (long long)input.lineStartMs + kShortestSyllableMs || t >= until) continue;
        line.points.push_back(t);
        rises.push_back(i < input.onsetRisesDb.size() ? std::max(0.0f, input.onsetRisesDb[i]) : 0.0f);
        clearest = std::max(clearest, rises.back());
    }
    for (float rise : rises) line.doubts.push_back(clearest > 0 ? 1.0 - rise / clearest : 0.0);
    const Fit fit = BestFit(line);
    placed.startsMs = fit.starts;
    placed.confidence = float(fit.confidence);
    const long long sungEnd = placed.startsMs.back() + std::lround(fit.pace * line.lastSyllables);
    const bool voiceEnds = input.voiceEndMs && *input.voiceEndMs > placed.startsMs.back();
    const int end = int(std::min<long long>(input.limitMs, voiceEnds ? *input.voiceEndMs : sungEnd));
    placed.endMs = end;
    // Words that are not sung (a translation) light together when the singing ends.
    placed.startsMs.resize(count, end);
    return placed;
}
