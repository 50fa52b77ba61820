#include "lrcplayer/analysis/Snap.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Below this a rise is no phrase start.
constexpr float kLeastStrength = 3.5f;
// A start heard clearly: this strong, and this much stronger than any other
// in its window.
constexpr float kClearStrength = 8.0f;
constexpr float kClearMargin = 1.5f;
constexpr int kLeastClearLines = 3;
// How far a line's own lag strays from the file's: most within this.
constexpr float kLagSpreadMs = 60.0f;
// A start far from where the lag puts it still counts this much.
constexpr float kFarFromLag = 0.2f;
// A press to a familiar line comes up to 100 ms before it, whatever the
// file's lag: a start 40-120 ms after the tap counts at least this much.
constexpr int kEarlyTapFromMs = -120;
constexpr int kEarlyTapToMs = -40;
constexpr float kEarlyTap = 0.4f;
// A press comes later than the file's lag at times (up to 450 ms after its
// line in all): a start further before the tap than the lag puts it counts at
// least this much.
constexpr float kLateTap = 0.4f;
// A start where no voiced pitch begins (a drum, a pluck's hiss, a word in
// the middle of a line) counts this much of one where it clearly does.
constexpr float kUnvoicedShare = 0.2f;
// A start whose sound dies away from its attack (a plucked chord on the
// off-beat before a line, a drum) counts this much of one that holds or
// swells as a sung syllable does (PhraseStart::held).
constexpr float kDyingShare = 0.3f;
// A strength at which a start is as sure as it gets.
constexpr float kSureStrength = 20.0f;
constexpr float kLagOnlyConfidence = 0.15f;
// A start this unsure, this far from where the lag puts the line, is not
// taken: the tap is the better guess, and the line stays.
constexpr float kUnsureConfidence = 0.1f;
constexpr int kUnsureFromLagMs = 80;
// A start this near where the line is expected after the line before counts
// this much more; one further than this before it, this much less.
constexpr int kNearExpectedMs = 150;
constexpr float kNearExpected = 2.0f;
constexpr int kBeforeExpectedMs = 300;
constexpr float kBeforeExpected = 0.5f;
// A learned lag further than this from the usual one is taken instead of it.
constexpr int kTrustLearnedLagMs = 80;
// ... or when the lines heard clearly agree this closely (the middle half of
// their lags within this): then their starts are where the lines begin.
constexpr int kTightLagSpreadMs = 20;
// A start beats where the lag puts a line when it is this near that point,
// this strong and this voiced.
constexpr int kBeatsLagWithinMs = 80;
constexpr float kBeatsLagStrength = 20.0f;
constexpr float kBeatsLagVoiced = 0.5f;
constexpr float kSureClarity = 0.9f;
// A start as clear as this anywhere in the window beats the lag point too: a
// press far off the file's lag (a familiar line pressed early, a late one)
// on a line heard clearly.
constexpr float kClearAnywhere = 0.3f;
// Such a start, far from where the lag puts the line, is never sure.
constexpr float kFarFromLagConfidence = 0.3f;
// The pace: pairs of lines both placed this surely, the low fifth of their
// times per syllable, from at least this many pairs.
constexpr float kPaceConfidence = 0.3f;
constexpr double kPaceLowEnd = 0.2;
constexpr int kLeastPacePairs = 3;
// A line's first syllable is often softer than its second: a start this close
// before the chosen one, at least this strong beside it, is the line's start.
constexpr int kFirstSyllableMs = 250;
constexpr float kFirstSyllableShare = 0.5f;

// How likely a tap comes lagMs after its line's start before the file's lag
// is known: late by 150-300 ms most often, up to 100 ms early at times.
float TapPrior(int lagMs)
{
    if (lagMs >= 100 && lagMs <= 350) return 1.0f;
    if (lagMs > 350) return 0.7f;
    if (lagMs >= 0) return 0.6f + 0.4f * float(lagMs) / 100.0f;
    return 0.5f;
}

// The same once the file's lag is known.
float LagPrior(int lagMs, int fileLagMs)
{
    const float z = float(lagMs - fileLagMs) / kLagSpreadMs;
    const float byLag = kFarFromLag + (1.0f - kFarFromLag) * std::exp(-0.5f * z * z);
    const bool early = lagMs >= kEarlyTapFromMs && lagMs <= kEarlyTapToMs;
    if (early) return std::max(byLag, kEarlyTap);
    return lagMs > fileLagMs ? std::max(byLag, kLateTap) : byLag;
}

float ExpectedWeight(int startMs, std::optional<int> expectedMs)
{
    if (!expectedMs) return 1.0f;
    if (std::abs(startMs - *expectedMs) <= kNearExpectedMs) return kNearExpected;
    return startMs < *expectedMs - kBeforeExpectedMs ? kBeforeExpected : 1.0f;
}

float HeldWeight(const PhraseStart& start)
{
    return kDyingShare + (1.0f - kDyingShare) * start.held;
}

// How much a start counts for what it sounds like: voiced, and held after
// its attack.
float SoundWeight(const PhraseStart& start)
{
    return (kUnvoicedShare + (1.0f - kUnvoicedShare) * start.voiced) * HeldWeight(start);
}

struct Window {
    std::vector<PhraseStart>::const_iterator first, last;
};

Window WindowAround(const std::vector<PhraseStart>& starts, int timeMs)
{
    const auto first = std::lower_bound(starts.begin(), starts.end(), timeMs + kSnapEarliestMs,
                                        [](const PhraseStart& s, int ms) { return s.timeMs < ms; });
    auto last = first;
    while (last != starts.end() && last->timeMs <= timeMs + kSnapLatestMs) ++last;
    return {first, last};
}

struct Ranked {
    const PhraseStart* best = nullptr;
    float bestScore = 0.0f;
    float secondScore = 0.0f;
};

template <class Prior>
Ranked Rank(const Window& window, int timeMs, Prior prior)
{
    Ranked ranked;
    for (auto it = window.first; it != window.last; ++it) {
        if (it->strength < kLeastStrength) continue;
        const float score = it->strength * prior(timeMs - it->timeMs) * SoundWeight(*it);
        if (!ranked.best || score > ranked.bestScore) {
            ranked.secondScore = ranked.bestScore;
            ranked.best = &*it;
            ranked.bestScore = score;
        } else {
            ranked.secondScore = std::max(ranked.secondScore, score);
        }
    }
    return ranked;
}

// The start the line begins with: the chosen one, or the closest clear
// enough start shortly before it.
const PhraseStart* FirstSyllable(const Window& window, const PhraseStart* chosen)
{
    const PhraseStart* first = chosen;
    for (auto it = window.first; it != window.last && it->timeMs < chosen->timeMs; ++it) {
        if (chosen->timeMs - it->timeMs <= kFirstSyllableMs && it->strength >= kLeastStrength &&
            it->strength >= kFirstSyllableShare * chosen->strength) {
            first = &*it;
        }
    }
    return first;
}

int ClampToWindow(int timeMs, int movedMs)
{
    return std::clamp(movedMs, std::max(0, timeMs + kSnapEarliestMs), timeMs + kSnapLatestMs);
}

// The window's starts that lie within bounds.
Window Within(Window window, SnapBounds bounds)
{
    while (window.first != window.last && window.first->timeMs < bounds.earliestMs) ++window.first;
    while (window.last != window.first && std::prev(window.last)->timeMs > bounds.latestMs) --window.last;
    return window;
}

// A start's confidence as snap shows it: only the clearest starts are sure
// (within 60 ms nearly always), so the scale begins at kSureClarity; a start
// taken is never less sure than the lag alone.
float SureScale(float clarity)
{
    return std::max(kLagOnlyConfidence, (clarity - kSureClarity) / (1.0f - kSureClarity));
}

// Where the lag puts a line timed at timeMs, within the window and bounds.
int LagPoint(int timeMs, int lagMs, SnapBounds bounds)
{
    return std::max(bounds.earliestMs, std::min(bounds.latestMs, ClampToWindow(timeMs, timeMs - lagMs)));
}

}  // namespace

SnapBounds BoundsBetween(std::optional<int> previousMs, std::optional<int> nextMs)
{
    SnapBounds bounds;
    if (previousMs) bounds.earliestMs = int(std::min<long long>(INT_MAX, (long long)*previousMs + kSnapMinGapMs));
    if (nextMs) bounds.latestMs = int(std::max<long long>(INT_MIN, (long long)*nextMs - kSnapMinGapMs));
    return bounds;
}

std::optional<int> SnapTime(const std::vector<PhraseStart>& starts, int timeMs, SnapBounds bounds)
{
    const Ranked ranked = Rank(Within(WindowAround(starts, timeMs), bounds), timeMs, TapPrior);
    if (!ranked.best) return std::nullopt;
    return ranked.best->timeMs;
}

namespace {

// tap - start of the lines whose start is clearly heard, in order.
std::vector<int> ClearLags(const std::vector<PhraseStart>& starts, const std::vector<int>& tapsMs)
{
    std::vector<int> lags;
    for (int tap : tapsMs) {
        const Ranked ranked = Rank(WindowAround(starts, tap), tap, TapPrior);
        if (!ranked.best || ranked.best->strength < kClearStrength) continue;
        if (ranked.bestScore < kClearMargin * ranked.secondScore) continue;
        lags.push_back(tap - ranked.best->timeMs);
    }
    std::sort(lags.begin(), lags.end());
    return lags;
}

}  // namespace

std::optional<int> LearnTapLag(const std::vector<PhraseStart>& starts, const std::vector<int>& tapsMs)
{
    const std::vector<int> lags = ClearLags(starts, tapsMs);
    if (int(lags.size()) < kLeastClearLines) return std::nullopt;
    return lags[lags.size() / 2];
}

std::optional<SnapChoice> ChooseSnap(const std::vector<PhraseStart>& starts, int timeMs, std::optional<int> lagMs,
                                     SnapBounds bounds, std::optional<int> expectedMs)
{
    const Window window = Within(WindowAround(starts, timeMs), bounds);
    const auto prior = [&](int lag) {
        return (lagMs ? LagPrior(lag, *lagMs) : TapPrior(lag)) * ExpectedWeight(timeMs - lag, expectedMs);
    };
    const Ranked ranked = Rank(window, timeMs, prior);
    const int byLagMs = lagMs ? ClampToWindow(timeMs, timeMs - *lagMs) : timeMs;
    if (ranked.best) {
        // How clearly the start is heard; how its sound holds only chooses
        // among the starts.
        const float clarity = std::min(1.0f, ranked.bestScore / HeldWeight(*ranked.best) / kSureStrength);
        const float margin = 1.0f - 0.5f * ranked.secondScore / ranked.bestScore;
        const SnapChoice choice{FirstSyllable(window, ranked.best)->timeMs, clarity * margin, true,
                                ranked.best->strength, ranked.best->voiced};
        if (lagMs && choice.confidence < kUnsureConfidence && std::abs(choice.timeMs - byLagMs) > kUnsureFromLagMs) {
            return std::nullopt;
        }
        return choice;
    }
    if (!lagMs) return std::nullopt;
    return SnapChoice{std::max(bounds.earliestMs, std::min(bounds.latestMs, byLagMs)), kLagOnlyConfidence, false};
}

int FileTapLag(const std::vector<PhraseStart>& starts, const std::vector<int>& tapsMs)
{
    const std::vector<int> lags = ClearLags(starts, tapsMs);
    if (int(lags.size()) < kLeastClearLines) return kUsualTapLagMs;
    const int learned = lags[lags.size() / 2];
    const int spread = lags[lags.size() * 3 / 4] - lags[lags.size() / 4];
    if (spread <= kTightLagSpreadMs || std::abs(learned - kUsualTapLagMs) > kTrustLearnedLagMs) return learned;
    return kUsualTapLagMs;
}

SnapChoice HoldToLag(const std::optional<SnapChoice>& chosen, int timeMs, int lagMs, SnapBounds bounds)
{
    const int lagPointMs = LagPoint(timeMs, lagMs, bounds);
    const int fromLagMs = chosen ? std::abs(chosen->timeMs - lagPointMs) : INT_MAX;
    if (chosen && chosen->heard && fromLagMs <= kBeatsLagWithinMs && chosen->strength >= kBeatsLagStrength &&
        chosen->voiced >= kBeatsLagVoiced) {
        // The start and the lag agreeing is the evidence: the nearer, the surer.
        const float clarity = chosen->confidence * (1.0f - float(fromLagMs) / float(2 * kBeatsLagWithinMs));
        SnapChoice taken = *chosen;
        taken.confidence = SureScale(clarity);
        return taken;
    }
    return {lagPointMs, kLagOnlyConfidence, false};
}

SnapChoice SnapAtLag(const std::vector<PhraseStart>& starts, int timeMs, int lagMs, SnapBounds bounds,
                     std::optional<int> expectedMs)
{
    const int lagPointMs = ClampToWindow(timeMs, timeMs - lagMs);
    SnapBounds nearLag = bounds;
    nearLag.earliestMs = std::max(bounds.earliestMs, lagPointMs - kBeatsLagWithinMs);
    nearLag.latestMs = std::min(bounds.latestMs, lagPointMs + kBeatsLagWithinMs);
    const std::optional<SnapChoice> anywhere = ChooseSnap(starts, timeMs, lagMs, bounds, expectedMs);
    if (anywhere && anywhere->heard && anywhere->confidence >= kClearAnywhere &&
        anywhere->voiced >= kBeatsLagVoiced) {
        SnapChoice taken = *anywhere;
        taken.confidence = SureScale(taken.confidence);
        if (std::abs(taken.timeMs - LagPoint(timeMs, lagMs, bounds)) > kBeatsLagWithinMs) {
            taken.confidence = std::min(taken.confidence, kFarFromLagConfidence);
        }
        return taken;
    }
    return HoldToLag(ChooseSnap(starts, timeMs, lagMs, nearLag, expectedMs), timeMs, lagMs, bounds);
}

std::optional<int> PaceOfSong(const std::vector<PlacedLine>& lines)
{
    std::vector<double> paces;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const PlacedLine& before = lines[i - 1];
        const PlacedLine& line = lines[i];
        if (!before.confidence || !line.confidence || before.syllables <= 0) continue;
        if (*before.confidence <= kPaceConfidence || *line.confidence <= kPaceConfidence) continue;
        paces.push_back(double(line.timeMs - before.timeMs) / before.syllables);
    }
    if (int(paces.size()) < kLeastPacePairs) return std::nullopt;
    const auto lowEnd = paces.begin() + std::ptrdiff_t(kPaceLowEnd * double(paces.size() - 1));
    std::nth_element(paces.begin(), lowEnd, paces.end());
    return int(std::lround(*lowEnd));
}
