#include "tests/lrcplayer/DemoTimes.h"

#include "lrcplayer/analysis/Snap.h"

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
