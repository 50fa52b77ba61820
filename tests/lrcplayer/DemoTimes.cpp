/*
 * SnapLateTaps collects, through AddLateTapErrors, how far SnapTime lands from each true line
 * start when tapped late, and reduces the errors with SummarizeSnapErrors. PlaceDemoWordErrors
 * writes an LRC of the demo lines at their true starts, places its words and collects the word
 * errors, which SummarizeWordErrors reduces.
 */
#include "tests/lrcplayer/DemoTimes.h"

#include "lrcplayer/analysis/Snap.h"
#include "lrcplayer/analysis/LrcWordPlacing.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <utility>

void AddLateTapErrors(const std::vector<PhraseStart>& starts, const std::vector<int>& truthsMs,
                      int latestMs, std::vector<int>& errors)
{
    // With latestMs 300, late runs 150, 160 … 300: 16 taps per line, 128 for eight lines. A
    // latestMs below 150 adds nothing. When SnapTime finds nothing, the tap itself is used, so the
    // error is the whole lateness.
    for (int late = 150; late <= latestMs; late += 10) {
        for (int truth : truthsMs) {
            const int tapped = truth + late;
            errors.push_back(std::abs(SnapTime(starts, tapped).value_or(tapped) - truth));
        }
    }
}

SnapErrors SummarizeSnapErrors(std::vector<int> errors)
{
    if (errors.empty()) return {std::numeric_limits<int>::max(), std::numeric_limits<int>::max()};
    std::sort(errors.begin(), errors.end());
    // The median is the upper middle: sorted {10, 20, 30, 40} gives index 2, 30.
    return {errors[errors.size() / 2], errors.back()};
}

SnapErrors SnapLateTaps(const std::vector<PhraseStart>& starts, const std::vector<int>& truthsMs,
                        int latestMs)
{
    std::vector<int> errors;
    AddLateTapErrors(starts, truthsMs, latestMs, errors);
    return SummarizeSnapErrors(std::move(errors));
}

std::vector<int> PlaceDemoWordErrors(const std::vector<std::string>& texts,
                                     const std::vector<std::vector<int>>& truths,
                                     const std::vector<int>& onsetsMs, int songEndMs,
                                     const VoiceLevel& voice)
{
    // The demo's lines at their true starts, as an LRC, placed as --words places them.
    std::string lrc;
    for (std::size_t i = 0; i < texts.size() && i < truths.size(); ++i) {
        char tag[32];
        // The tag is the line's first true start, e.g. 65432 ms gives 65432/60000 = 1, 65 % 60 = 5
        // and 432, so "[01:05.432]".
        std::snprintf(tag, sizeof tag, "[%02d:%02d.%03d]", truths[i].front() / 60000, truths[i].front() / 1000 % 60,
                      truths[i].front() % 1000);
        lrc += tag + texts[i] + "\n";
    }
    const LrcContent content(lrc);
    std::vector<int> errors;
    for (const LineWordTimes& line : PlaceUntaggedLines(content, onsetsMs, songEndMs, voice)) {
        const std::vector<int>& truth = truths[std::size_t(line.line)];
        // Word 0 is the line start itself, so errors begin with the second word.
        for (std::size_t k = 1; k < truth.size(); ++k) {
            // A word the text does not have counts as missed by the whole line.
            const int at = k < line.startsMs.size() ? line.startsMs[k] : truth.front();
            errors.push_back(std::abs(at - truth[k]));
        }
    }
    return errors;
}

WordErrors SummarizeWordErrors(std::vector<int> errors)
{
    // With no errors, the median is the largest int and the share 0, so an empty result fails both
    // bounds the tests set.
    if (errors.empty()) return {std::numeric_limits<int>::max(), 0.0};
    std::sort(errors.begin(), errors.end());
    // An error of exactly 100 ms counts as within.
    const auto within = std::count_if(errors.begin(), errors.end(), [](int e) { return e <= 100; });
    return {errors[errors.size() / 2], double(within) / double(errors.size())};
}
