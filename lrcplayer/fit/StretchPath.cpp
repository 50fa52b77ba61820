#include "lrcplayer/fit/StretchPath.h"

#include <algorithm>
#include <cstddef>

namespace {

constexpr int kNone = -1;

}  // namespace

std::vector<int> BestStretchPath(const std::vector<std::vector<double>>& gains, double changeCost)
{
    if (gains.empty()) return {};
    const std::size_t states = gains.front().size() + 1;  // the last: none
    const std::size_t none = states - 1;
    std::vector<std::vector<double>> total(gains.size(), std::vector<double>(states));
    std::vector<std::vector<std::size_t>> from(gains.size(), std::vector<std::size_t>(states));
    const auto gain = [&](std::size_t line, std::size_t state) { return state == none ? 0.0 : gains[line][state]; };
    for (std::size_t s = 0; s < states; ++s) total[0][s] = gain(0, s);
    for (std::size_t i = 1; i < gains.size(); ++i) {
        for (std::size_t s = 0; s < states; ++s) {
            from[i][s] = s;
            double most = total[i - 1][s];
            for (std::size_t before = 0; before < states; ++before) {
                // Into none or out of it costs half: a stretch cut out between
                // two offsets is one change, as it is in the song.
                const double cost = before == none || s == none ? changeCost / 2 : changeCost;
                if (before != s && total[i - 1][before] - cost > most) {
                    most = total[i - 1][before] - cost;
                    from[i][s] = before;
                }
            }
            total[i][s] = most + gain(i, s);
        }
    }
    std::vector<int> path(gains.size());
    std::size_t state = std::size_t(std::max_element(total.back().begin(), total.back().end()) - total.back().begin());
    for (std::size_t i = gains.size(); i-- > 0;) {
        path[i] = state == none ? kNone : int(state);
        state = from[i][state];
    }
    return path;
}

void FillShortGaps(std::vector<int>& path, int fewestLines)
{
    const int n = int(path.size());
    for (int i = 0; i < n;) {
        if (path[std::size_t(i)] != kNone) {
            ++i;
            continue;
        }
        int end = i;
        while (end < n && path[std::size_t(end)] == kNone) ++end;
        const int before = i > 0 ? path[std::size_t(i - 1)] : kNone;
        const int after = end < n ? path[std::size_t(end)] : kNone;
        const bool sameAround = before != kNone && before == after;
        const bool atAnEnd = (i == 0) != (end == n) && (before != kNone || after != kNone);
        if (end - i < fewestLines && (sameAround || atAnEnd)) {
            std::fill(path.begin() + i, path.begin() + end, before != kNone ? before : after);
        }
        i = end;
    }
}

namespace {

// Whether lines k and k + step are both of the candidate and both heard.
bool TwoHeard(const std::vector<int>& path, int k, int step, int candidate,
              const std::function<bool(int line, int candidate)>& heard)
{
    const int next = k + step;
    if (next < 0 || next >= int(path.size()) || path[std::size_t(next)] != candidate) return heard(k, candidate);
    return heard(k, candidate) && heard(next, candidate);
}

// From the edge line `from` inward (step +1 or -1), the run's lines become
// none up to the first two heard in a row; the file's first and last lines
// are kept.
void TrimEdge(std::vector<int>& path, int from, int step, const std::function<bool(int line, int candidate)>& heard)
{
    const int n = int(path.size());
    const int candidate = path[std::size_t(from)];
    if (candidate == kNone) return;
    for (int k = from; k > 0 && k < n - 1 && path[std::size_t(k)] == candidate; k += step) {
        if (TwoHeard(path, k, step, candidate, heard)) return;
        path[std::size_t(k)] = kNone;
    }
}

}  // namespace

void TrimUnheardEdges(std::vector<int>& path, const std::function<bool(int line, int candidate)>& heard)
{
    for (int i = 1; i < int(path.size()); ++i) {
        if (path[std::size_t(i - 1)] == path[std::size_t(i)]) continue;
        TrimEdge(path, i - 1, -1, heard);
        TrimEdge(path, i, +1, heard);
    }
}
