#pragma once
// The waveform's peaks at every zoom: the lowest and highest sample of every
// bucket of kFinestBucket samples, of every two such buckets, of every four,
// and so on up to the whole song. Filled as the samples come, read at any
// time from any thread (a window paints what is there so far).

#include <cstddef>
#include <mutex>
#include <vector>

struct Peak {
    float low = 0.0f;
    float high = 0.0f;
};

class PeakPyramid {
public:
    static constexpr std::size_t kFinestBucket = 16;

    explicit PeakPyramid(int sampleRate);

    int SampleRate() const { return m_sampleRate; }
    void Append(const float* samples, std::size_t count);
    // Closes the last, partial bucket of every level.
    void Finish();

    // Samples taken so far.
    std::size_t SampleCount() const;
    // The peaks under `columns` columns of `samplesPerColumn` samples each, the
    // first starting at sample `first` (may be fractional or negative: before
    // the song a column is silent). Each column combines the buckets it
    // overlaps at the coarsest level whose buckets are no wider than a column.
    // Only columns with samples under them so far are returned, so the result
    // may be shorter than `columns`.
    std::vector<Peak> Columns(double first, double samplesPerColumn, int columns) const;

    // Level k holds the peaks of buckets of kFinestBucket << k samples.
    std::size_t LevelCount() const;
    std::vector<Peak> Level(std::size_t level) const;

private:
    void Push(std::size_t level, Peak peak);
    Peak Combine(std::size_t level, std::size_t from, std::size_t to) const;

    const int m_sampleRate;
    mutable std::mutex m_mutex;
    std::vector<std::vector<Peak>> m_levels;
    Peak m_open;                  // the finest bucket being filled
    std::size_t m_openCount = 0;  // samples in it
    std::size_t m_samples = 0;
    bool m_finished = false;
};
