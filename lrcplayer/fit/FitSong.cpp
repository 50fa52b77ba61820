/*
 * Builds the song as the fit sees it from its analysis. HeardStarts weighs the phrase starts, two
 * AlignmentScans sample them at wideMs and nearMs, and the voice level gets a loudness threshold.
 * BestAlignment scans a speed range roughly, fits an exact speed through clear starts beside the
 * lines, and then refines the offset. BeatsChance compares that alignment with jittered copies of
 * the lines. CandidateOffsets and RefinedOffset supply the per-stretch offsets, and every search
 * reads only state fixed by the constructor.
 */
#include "lrcplayer/fit/FitSong.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <numeric>
#include <optional>
#include <random>

namespace {

// The voice sounds where its level is this far from its quiet to its loud.
constexpr double kQuietQuantile = 0.15;
constexpr double kLoudQuantile = 0.9;
// The threshold sits kVoicedAt of the way from the 15th to the 90th percentile of levels: a quiet
// level of -50 dB and a loud level of -10 dB give -34 dB.
constexpr float kVoicedAt = 0.4f;
// ...over this share of a stretch's frames.
constexpr double kVoicedShare = 0.25;
// Fewer clear starts than this beside lines do not tell a speed.
constexpr std::size_t kFewestSpeedPairs = 6;
// A pair this many of the pairs' median distances off the line is dropped.
constexpr double kOutlierSpread = 2.5;
constexpr int kRefineRounds = 2;
// A fixed seed gives the same lines the same jitters, and so the same verdict, on every run.
constexpr unsigned kShuffleSeed = 20261213;

template <typename T>
T Quantile(std::vector<T> values, double q)
{
    // Takes the element at index floor(q*(n-1)) of a copy, with no interpolation: 11 values at q
    // 0.5 give the sixth smallest. Each caller passes a non-empty vector.
    const auto at = values.begin() + std::ptrdiff_t(q * double(values.size() - 1));
    std::nth_element(values.begin(), at, values.end());
    return *at;
}

long long LastMs(const SongAnalysisOutput& analysis)
{
    long long last = analysis.durationMs;
    for (const PhraseStart& s : analysis.phraseStarts) last = std::max(last, (long long)s.timeMs);
    // The extra second keeps the last start, and lines landing just past it, inside the sampled
    // curves.
    return last + 1000;
}

// The lines each moved a little way off, one way or the other: the same
// song's shape, without the precision of lines timed on it.
std::vector<int> JitteredLines(const std::vector<int>& lines, std::mt19937& random, const FitParams& params)
{
    std::uniform_int_distribution<int> size(params.jitterLeastMs, params.jitterMostMs);
    std::vector<int> jittered;
    // Each line moves by jitterLeastMs to jitterMostMs, earlier or later at random; sorting
    // restores time order where moved lines cross.
    for (int line : lines) jittered.push_back(line + (random() % 2 ? size(random) : -size(random)));
    std::sort(jittered.begin(), jittered.end());
    return jittered;
}

struct Line {
    double slope, intercept;
};

// Least squares through the points.
Line Through(const std::vector<std::pair<double, double>>& points)
{
    double mx = 0, my = 0;
    for (const auto& [x, y] : points) mx += x, my += y;
    mx /= double(points.size());
    my /= double(points.size());
    double sxy = 0, sxx = 0;
    for (const auto& [x, y] : points) sxy += (x - mx) * (y - my), sxx += (x - mx) * (x - mx);
    // When all x values are equal, sxx is 0 and the slope is taken as 1.0; callers pass at least
    // kFewestSpeedPairs points.
    const double slope = sxx > 0 ? sxy / sxx : 1.0;
    return {slope, my - slope * mx};
}

}  // namespace

FitSong::FitSong(const SongAnalysisOutput& analysis, const FitParams& params)
    : m_params(params),
      m_starts(analysis.phraseStarts),
      m_wide(m_starts.Sampled(params.scanStepMs, params.wideMs, LastMs(analysis)), params.scanStepMs),
      m_near(m_starts.Sampled(params.scanStepMs, params.nearMs, LastMs(analysis)), params.scanStepMs),
      m_voice(analysis.voice)
{
    if (!analysis.phraseStarts.empty()) {
        const std::vector<float>& near = m_near.Curve();
        const auto [first, last] = std::minmax_element(
            analysis.phraseStarts.begin(), analysis.phraseStarts.end(),
            [](const PhraseStart& a, const PhraseStart& b) { return a.timeMs < b.timeMs; });
        // Chance is the near curve's mean from the first to the last phrase start, inclusive:
        // starts at 10000 and 70000 ms with 20 ms steps average samples 500 to 3500.
        const auto from = near.begin() + first->timeMs / params.scanStepMs;
        const auto to = near.begin() + last->timeMs / params.scanStepMs + 1;
        m_chance = std::accumulate(from, to, 0.0) / double(std::max<std::ptrdiff_t>(1, to - from));
    }
    if (!m_voice.db.empty()) {
        const float quiet = Quantile(m_voice.db, kQuietQuantile), loud = Quantile(m_voice.db, kLoudQuantile);
        m_voicedDb = quiet + kVoicedAt * (loud - quiet);
    }
}

bool FitSong::Voiced(double fromMs, double toMs) const
{
    // An unknown voice level answers true, so an unmatched stretch is then reported as NoMatch
    // rather than NoVoice.
    if (m_voice.frameMs <= 0 || m_voice.db.empty()) return true;  // not known: say nothing of it
    const long n = long(m_voice.db.size());
    const long from = std::clamp(long(fromMs / m_voice.frameMs), 0L, n);
    const long to = std::clamp(long(toMs / m_voice.frameMs) + 1, 0L, n);
    if (to <= from) return false;
    const long voiced = long(std::count_if(m_voice.db.begin() + from, m_voice.db.begin() + to,
                                           [&](float db) { return db >= m_voicedDb; }));
    // With 10 ms frames, 1000 to 1500 ms covers frames 100 to 150, which is 51 frames, and 13 of
    // them must reach m_voicedDb.
    return double(voiced) >= kVoicedShare * double(to - from);
}

double FitSong::ScanAnchor(const std::vector<int>& linesMs) const
{
    return 0.5 * (double(linesMs.front()) + double(linesMs.back()));
}

bool FitSong::BeatsChance(const std::vector<int>& linesMs, const Alignment& found) const
{
    if (linesMs.size() < 2) return false;
    // The jittered lines get the speed the file was found at, and every offset.
    const std::vector<double> speed{found.speed};
    // The real lines are rescanned over every offset at the found speed, just as the tries are, so
    // both are measured alike.
    const double real = m_wide.Best(linesMs, speed, m_params.maxOffsetMs).heard;
    std::mt19937 random(kShuffleSeed);
    std::vector<double> tries;
    for (int i = 0; i < m_params.shuffledTries; ++i)
        tries.push_back(m_wide.Best(JitteredLines(linesMs, random, m_params), speed, m_params.maxOffsetMs).heard);
    const double mean = std::accumulate(tries.begin(), tries.end(), 0.0) / double(tries.size());
    double spread = 0;
    for (double t : tries) spread += (t - mean) * (t - mean);
    spread = std::sqrt(spread / double(tries.size()));
    const double most = *std::max_element(tries.begin(), tries.end());
    if (std::getenv("FIT_DEBUG")) std::fprintf(stderr, "chance: real %.2f mean %.2f spread %.2f most %.2f n %zu chance %.3f\n", real, mean, spread, most, linesMs.size(), m_chance);
    // All three conditions must hold. For example, 40 lines heard 25 times against tries with mean
    // 12, spread 2 and best 17 pass, since 25 > 17, 25 >= 12 + 5*2 and 25 >= 0.25*40.
    return real > most && real >= mean + m_params.chanceMargin * spread &&
           real >= m_params.leastHeardShare * double(linesMs.size());
}

Alignment FitSong::BestAlignment(const std::vector<int>& linesMs) const
{
    const std::vector<double> speeds = SpeedsBetween(m_params.slowestSpeed, m_params.fastestSpeed, m_params.speedStep);
    Alignment best = SpeedFromPairs(linesMs, m_wide.Best(linesMs, speeds, m_params.maxOffsetMs, ScanAnchor(linesMs)));
    // Near 1.0 the offset is rescanned at exactly 1.0, because the intercept from SpeedFromPairs
    // belongs to its own slope; a speed of 1.0012 with tolerance 0.0015 becomes 1.0.
    if (std::abs(best.speed - 1.0) < m_params.speedTolerance) {
        best.speed = 1.0;
        best.offsetMs = m_wide.Best(linesMs, {1.0}, m_params.maxOffsetMs).offsetMs;
    }
    best.offsetMs = RefinedOffset(linesMs, 0, int(linesMs.size()) - 1, best.speed, best.offsetMs);
    return best;
}

Alignment FitSong::SpeedFromPairs(const std::vector<int>& linesMs, const Alignment& rough) const
{
    std::vector<std::pair<double, double>> pairs;
    for (int line : linesMs) {
        // Each line is paired with the clear start nearest to where the rough alignment puts it,
        // within wideMs; lines with no such start are left out.
        const double start = m_starts.NearestStrong(rough.speed * line + rough.offsetMs, m_params.wideMs,
                                                    m_params.clearStart);
        if (start >= 0) pairs.emplace_back(line, start);
    }
    for (int round = 0; round < kRefineRounds && pairs.size() >= kFewestSpeedPairs; ++round) {
        const Line fitted = Through(pairs);
        std::vector<double> off;
        for (const auto& [x, y] : pairs) off.push_back(std::abs(y - fitted.slope * x - fitted.intercept));
        // Pairs further off the fitted line than 2.5 times the median distance (and never less
        // than 25 ms) are dropped: a median of 40 ms drops pairs more than 100 ms off.
        const double limit = kOutlierSpread * std::max(10.0, Quantile(off, 0.5));
        std::vector<std::pair<double, double>> kept;
        for (std::size_t i = 0; i < pairs.size(); ++i)
            if (off[i] <= limit) kept.push_back(pairs[i]);
        pairs = kept;
    }
    if (pairs.size() < kFewestSpeedPairs) return rough;
    const Line fitted = Through(pairs);
    // Too few pairs, or a slope outside the scanned speed range, keeps the rough alignment; the
    // heard count always stays the rough one's.
    if (fitted.slope < m_params.slowestSpeed || fitted.slope > m_params.fastestSpeed) return rough;
    return {fitted.slope, fitted.intercept, rough.heard};
}

std::vector<double> FitSong::CandidateOffsets(const std::vector<int>& linesMs, const Alignment& global) const
{
    std::vector<double> offsets{global.offsetMs};
    const int n = int(linesMs.size());
    const int window = std::min(n, m_params.windowLines);
    // Windows of windowLines lines step by half a window: 20 lines with a window of 8 start at 0,
    // 4, 8 and 12. Fewer lines than windowLines give one window holding all of them.
    for (int first = 0; first + window <= n; first += std::max(1, window / 2)) {
        const std::vector<int> lines(linesMs.begin() + first, linesMs.begin() + first + window);
        const double rough = m_wide.Best(lines, {global.speed}, m_params.maxOffsetMs).offsetMs;
        const double offset = RefinedOffset(linesMs, first, first + window - 1, global.speed, rough);
        // An offset within nearMs of one already listed is not added, so the global offset stays
        // at index 0 and near duplicates add no candidate.
        const bool known = std::any_of(offsets.begin(), offsets.end(),
                                       [&](double o) { return std::abs(o - offset) < m_params.nearMs; });
        if (!known) offsets.push_back(offset);
    }
    return offsets;
}

double FitSong::RefinedOffset(const std::vector<int>& linesMs, int first, int last, double speed,
                              double offsetMs) const
{
    for (int round = 0; round < kRefineRounds; ++round) {
        std::vector<double> off;
        for (int i = first; i <= last; ++i) {
            const double at = speed * linesMs[std::size_t(i)] + offsetMs;
            const double start = m_starts.NearestStrong(at, m_params.nearMs, m_params.clearStart);
            if (start >= 0) off.push_back(start - at);
        }
        if (off.empty()) break;
        // The offset moves by the median error, so a few misplaced lines do not pull it: errors of
        // -30, 10 and 20 move it by 10 ms. A round that finds no clear start nearby stops early.
        offsetMs += Quantile(off, 0.5);
    }
    return offsetMs;
}
