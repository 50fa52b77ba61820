/*
 * Keeps a waveform's low and high peaks at every zoom as samples stream in. Append folds samples
 * into an open bucket of kFinestBucket samples and pushes each full one to level 0; Push carries
 * every completed pair upward, so level k covers kFinestBucket << k samples. Finish flushes the
 * partial bucket and unpaired tails. One mutex guards all state, and Push and Combine expect the
 * caller to hold it.
 */
#include "lrcplayer/analysis/PeakPyramid.h"

#include <algorithm>
#include <cmath>

namespace {

Peak Merge(Peak a, Peak b) { return {std::min(a.low, b.low), std::max(a.high, b.high)}; }

}  // namespace

PeakPyramid::PeakPyramid(int sampleRate) : m_sampleRate(sampleRate), m_levels(1) {}

void PeakPyramid::Append(const float* samples, std::size_t count)
{
    const std::lock_guard lock(m_mutex);
    for (std::size_t i = 0; i < count; ++i) {
        const float s = samples[i];
        if (m_openCount == 0) {
            m_open = {s, s};
        } else {
            m_open.low = std::min(m_open.low, s);
            m_open.high = std::max(m_open.high, s);
        }
        if (++m_openCount == kFinestBucket) {
            Push(0, m_open);
            m_openCount = 0;
        }
    }
    m_samples += count;
}

void PeakPyramid::Finish()
{
    const std::lock_guard lock(m_mutex);
    if (m_finished) return;
    m_finished = true;
    if (m_openCount > 0) Push(0, m_open);
    m_openCount = 0;
    for (std::size_t k = 0; k < m_levels.size(); ++k) {
        // An odd level's last peak has no partner, so it is carried up alone and the coarser
        // levels cover the song's tail; size > 1 keeps a level with a single peak from being
        // pushed again.
        if (m_levels[k].size() > 1 && m_levels[k].size() % 2 == 1) Push(k + 1, m_levels[k].back());
    }
}

// A full pair at one level makes one peak at the next.
void PeakPyramid::Push(std::size_t level, Peak peak)
{
    if (level == m_levels.size()) m_levels.emplace_back();
    std::vector<Peak>& peaks = m_levels[level];
    peaks.push_back(peak);
    // Each even size completes a pair, and the recursion may climb several levels at once.
    if (peaks.size() % 2 == 0) Push(level + 1, Merge(peaks[peaks.size() - 2], peaks.back()));
}

std::size_t PeakPyramid::SampleCount() const
{
    const std::lock_guard lock(m_mutex);
    return m_samples;
}

std::size_t PeakPyramid::LevelCount() const
{
    const std::lock_guard lock(m_mutex);
    return m_levels.size();
}

std::vector<Peak> PeakPyramid::Level(std::size_t level) const
{
    const std::lock_guard lock(m_mutex);
    return level < m_levels.size() ? m_levels[level] : std::vector<Peak>();
}

Peak PeakPyramid::Combine(std::size_t level, std::size_t from, std::size_t to) const
{
    const std::vector<Peak>& peaks = m_levels[level];
    Peak peak = peaks[from];
    for (std::size_t i = from + 1; i < to; ++i) peak = Merge(peak, peaks[i]);
    return peak;
}

std::vector<Peak> PeakPyramid::Columns(double first, double samplesPerColumn, int columns) const
{
    const std::lock_guard lock(m_mutex);
    std::vector<Peak> out;
    if (samplesPerColumn <= 0 || columns <= 0) return out;
    std::size_t level = 0;
    while (level + 1 < m_levels.size() && double(kFinestBucket << (level + 1)) <= samplesPerColumn) ++level;
    const double bucket = double(kFinestBucket << level);
    const std::size_t available = m_levels[level].size();
    out.reserve(std::size_t(columns));
    for (int c = 0; c < columns; ++c) {
        const double start = std::max(0.0, first + c * samplesPerColumn);
        const double end = first + (c + 1) * samplesPerColumn;
        // A column wholly before sample 0 gets the default Peak, which draws as silence.
        if (end <= 0) {
            out.push_back({});
            continue;
        }
        const auto from = std::size_t(start / bucket);
        // Forcing at least one bucket keeps a column narrower than a bucket from coming out empty.
        const std::size_t to = std::max(from + 1, std::size_t(std::ceil(end / bucket)));
        // Later columns start even further on, so none of them has samples yet.
        if (from >= available) break;
        out.push_back(Combine(level, from, std::min(to, available)));
    }
    return out;
}
