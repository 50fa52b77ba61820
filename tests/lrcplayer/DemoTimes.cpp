#include "tests/lrcplayer/DemoTimes.h"

#include "lrcplayer/analysis/Snap.h"
#include "lrcplayer/analysis/WordPlacing.h"
#include "lrcplayer/document/LineWords.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <utility>

void AddLateTapErrors(const std::vector<PhraseStart>& starts, const std::vector<int>& truthsMs,
                      int latestMs, std::vector<int>& errors)
{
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
                                     const std::vector<int>& onsetsMs, int songEndMs)
{
    std::vector<int> errors;
    for (std::size_t i = 0; i < texts.size() && i < truths.size(); ++i) {
        const std::vector<LineWord> words = SplitLineWords(texts[i]);
        WordPlacingInput input;
        input.lineStartMs = truths[i].front();
        input.limitMs = i + 1 < truths.size() ? truths[i + 1].front() : songEndMs;
        const std::size_t sung = SungWordCount(texts[i], words);
        for (std::size_t k = 0; k < words.size(); ++k) input.syllables.push_back(k < sung ? words[k].syllables : 0);
        input.onsetsMs = onsetsMs;
        const PlacedWords placed = PlaceWords(input);
        for (std::size_t k = 1; k < truths[i].size(); ++k) {
            // A word the text does not have counts as missed by the whole line.
            const int at = k < placed.startsMs.size() ? placed.startsMs[k] : input.lineStartMs;
            errors.push_back(std::abs(at - truths[i][k]));
        }
    }
    return errors;
}

WordErrors SummarizeWordErrors(std::vector<int> errors)
{
    if (errors.empty()) return {std::numeric_limits<int>::max(), 0.0};
    std::sort(errors.begin(), errors.end());
    const auto within = std::count_if(errors.begin(), errors.end(), [](int e) { return e <= 100; });
    return {errors[errors.size() / 2], double(within) / double(errors.size())};
}
