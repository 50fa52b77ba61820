/*
 * Turns one song's tap passes and analysis into lists of absolute errors in milliseconds.
 * MeasureSnap runs each pass through ProposeSnaps and records, per line, the error of the snapped,
 * raw and lag-shifted start. MeasureWords places words from the true line starts. SummarizeErrors
 * reduces any list to its median, 90th percentile, worst value and the shares within 30, 60 and
 * 100 ms. Append only concatenates, so in combined totals a line's snap, tap and shift errors stay
 * at the same index.
 */
#include "bench/FieldMeasure.h"

#include "lrcplayer/analysis/LrcWordPlacing.h"
#include "lrcplayer/analysis/SnapProposals.h"

#include <algorithm>
#include <cstdlib>

void FieldErrors::Append(const FieldErrors& other)
{
    snap.insert(snap.end(), other.snap.begin(), other.snap.end());
    tap.insert(tap.end(), other.tap.begin(), other.tap.end());
    shift.insert(shift.end(), other.shift.begin(), other.shift.end());
    worse += other.worse;
    sure += other.sure;
    sureWithin60 += other.sureWithin60;
}

FieldSummary SummarizeErrors(std::vector<int> errors)
{
    std::sort(errors.begin(), errors.end());
    // Nearest-rank quantile. With 11 errors, q 0.9 picks index 0.9 × 10 + 0.5 = 9.5, truncated to
    // 9. The list must not be empty.
    const auto at = [&](double q) { return errors[std::size_t(q * double(errors.size() - 1) + 0.5)]; };
    const auto share = [&](int ms) {
        // upper_bound counts the errors less than or equal to ms, so an error of exactly 60 counts
        // as within 60.
        return 100.0 * double(std::upper_bound(errors.begin(), errors.end(), ms) - errors.begin()) /
               double(errors.size());
    };
    return {at(0.5), at(0.9), errors.back(), share(30), share(60), share(100)};
}

FieldErrors MeasureSnap(const FieldSong& song, const std::vector<PhraseStart>& starts)
{
    FieldErrors errors;
    for (const std::vector<int>& taps : song.tapPasses) {
        const LrcContent content(FieldLrc(song, taps));
        std::vector<int> snapped = taps;
        for (const SnapProposal& p : ProposeSnaps(content, starts)) {
            // The tag indexes both taps and the true starts. Lines with no proposal keep their
            // tap.
            snapped[std::size_t(p.tag)] = p.newTimeMs;
            if (p.IsWeak()) continue;
            ++errors.sure;
            if (std::abs(p.newTimeMs - song.lineStartsMs[std::size_t(p.tag)]) <= 60) ++errors.sureWithin60;
        }
        const int lag = MedianLag(song, taps);
        for (std::size_t i = 0; i < taps.size(); ++i) {
            const int truth = song.lineStartsMs[i];
            errors.snap.push_back(std::abs(snapped[i] - truth));
            errors.tap.push_back(std::abs(taps[i] - truth));
            // The pass shifted by its own median lag. A tap at 1250 with a lag of 200 against a
            // truth of 1000 gives an error of 50.
            errors.shift.push_back(std::abs(taps[i] - lag - truth));
            // Counted worse only when snap lands more than 10 ms further from the truth than the
            // tap did.
            if (std::abs(snapped[i] - truth) > std::abs(taps[i] - truth) + 10) ++errors.worse;
        }
    }
    return errors;
}

std::vector<int> MeasureWords(const FieldSong& song, const SongAnalysisOutput& analysis)
{
    const LrcContent content(FieldLrc(song, song.lineStartsMs));
    const std::vector<int> onsets = WordOnsetsMs(analysis.phraseStarts);
    std::vector<int> errors;
    for (const LineWordTimes& line : PlaceUntaggedLines(content, onsets, analysis.durationMs, analysis.voice)) {
        // The LRC's line 0 is the title.
        const std::vector<int>& truth = song.wordStartsMs[std::size_t(line.line - 1)];
        for (std::size_t k = 1; k < truth.size(); ++k) {
            // A word the placing does not have counts as missed by the whole line.
            const int at = k < line.startsMs.size() ? line.startsMs[k] : truth.front();
            errors.push_back(std::abs(at - truth[k]));
        }
    }
    return errors;
}
