/*
 * Checks PeakPyramid, which keeps the lowest and highest sample of each bucket at several levels
 * and answers Columns queries from them. Each level's buckets are twice the size of the level
 * below. Samples arrive through Append in runs of any length, and Finish closes the last partial
 * bucket. Every result is compared with a brute-force minimum and maximum over the same range of
 * samples.
 */
#include "lrcplayer/analysis/PeakPyramid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// A sine whose loudness grows along the song, so every bucket differs.
std::vector<float> Signal(std::size_t count)
{
    std::vector<float> samples(count);
    for (std::size_t i = 0; i < count; ++i)
        samples[i] = float(std::sin(double(i) * 0.37) * double(i) / double(count));
    return samples;
}

Peak BruteForce(const std::vector<float>& samples, std::size_t from, std::size_t to)
{
    // Clipping to the song's end lets the last, partial bucket be checked against the samples it
    // really holds.
    to = std::min(to, samples.size());
    const auto [low, high] = std::minmax_element(samples.begin() + std::ptrdiff_t(from), samples.begin() + std::ptrdiff_t(to));
    return {*low, *high};
}

// Appended in uneven runs, as a decoder hands them over.
void AppendInRuns(PeakPyramid& pyramid, const std::vector<float>& samples)
{
    // Run lengths go 1, 8, 57, 400, 807 and on through run * 7 % 997 + 1, and the last run is cut
    // to what is left.
    for (std::size_t at = 0, run = 1; at < samples.size(); at += run, run = run * 7 % 997 + 1)
        pyramid.Append(samples.data() + at, std::min(run, samples.size() - at));
}

TEST(PeakPyramid, EveryLevelHoldsTheLowestAndHighestOfItsBuckets)
{
    const std::vector<float> samples = Signal(100'003);  // a partial bucket at the end
    PeakPyramid pyramid(16000);
    AppendInRuns(pyramid, samples);
    pyramid.Finish();
    EXPECT_EQ(pyramid.SampleCount(), samples.size());
    ASSERT_GT(pyramid.LevelCount(), 10u);
    for (std::size_t level = 0; level < pyramid.LevelCount(); ++level) {
        SCOPED_TRACE(level);
        const std::size_t bucket = PeakPyramid::kFinestBucket << level;
        const std::vector<Peak> peaks = pyramid.Level(level);
        // A partial bucket still makes a peak, hence the rounding up.
        ASSERT_EQ(peaks.size(), (samples.size() + bucket - 1) / bucket);
        for (std::size_t i = 0; i < peaks.size(); ++i) {
            const Peak expected = BruteForce(samples, i * bucket, (i + 1) * bucket);
            ASSERT_EQ(peaks[i].low, expected.low) << i;
            ASSERT_EQ(peaks[i].high, expected.high) << i;
        }
    }
    // At the top level the whole song fits in one bucket.
    EXPECT_EQ(pyramid.Level(pyramid.LevelCount() - 1).size(), 1u);
}

TEST(PeakPyramid, ColumnsAtAnyZoom)
{
    const std::vector<float> samples = Signal(50'000);
    PeakPyramid pyramid(16000);
    AppendInRuns(pyramid, samples);
    pyramid.Finish();
    for (double perColumn : {16.0, 64.0, 1024.0, 4096.0}) {
        SCOPED_TRACE(perColumn);
        const std::vector<Peak> columns = pyramid.Columns(8192.0, perColumn, 100000);
        // One column per perColumn samples from 8192 to the end, the last one possibly partial;
        // the 100000 asked for is more than the song fills.
        ASSERT_EQ(columns.size(), std::size_t(std::ceil((50'000 - 8192.0) / perColumn)));
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const auto from = std::size_t(8192.0 + double(c) * perColumn);
            const Peak expected = BruteForce(samples, from, from + std::size_t(perColumn));
            ASSERT_EQ(columns[c].low, expected.low) << c;
            ASSERT_EQ(columns[c].high, expected.high) << c;
        }
    }
    // Finer than a bucket: the bucket under each column; before the song: silence.
    const std::vector<Peak> fine = pyramid.Columns(-8.0, 4.0, 8);
    ASSERT_EQ(fine.size(), 8u);
    EXPECT_EQ(fine[0].high, 0.0f);
    EXPECT_EQ(fine[3].high, BruteForce(samples, 0, 16).high);
}

TEST(PeakPyramid, ShowsWhatHasComeBeforeTheEnd)
{
    const std::vector<float> samples = Signal(1000);
    PeakPyramid pyramid(16000);
    // Nothing appended yet, so there are no columns.
    EXPECT_TRUE(pyramid.Columns(0, 16, 10).empty());
    pyramid.Append(samples.data(), 100);
    EXPECT_EQ(pyramid.SampleCount(), 100u);
    // 100 samples fill 6 buckets of 16. The 4 samples left over only count after Finish, which
    // makes it 7.
    EXPECT_EQ(pyramid.Columns(0, 16, 10).size(), 6u);  // whole buckets only
    pyramid.Finish();
    EXPECT_EQ(pyramid.Columns(0, 16, 10).size(), 7u);
}

}  // namespace
