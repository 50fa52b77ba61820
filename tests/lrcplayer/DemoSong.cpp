/*
 * Decodes the demo song on the first call to Demo into a function-local static, so later tests
 * reuse the same samples. Its line starts are read from demo.times beside it under SAMPLES_DIR. A
 * failed decode or a count other than eight is reported as a test failure, but the song is still
 * returned as read.
 */
#include "tests/lrcplayer/DemoSong.h"

#include "lrcplayer/analysis/SongAnalysis.h"
#include "lrcplayer/analysis/SongDecoder.h"
#include "tests/lrcplayer/DemoTimes.h"

#include <gtest/gtest.h>

std::string DemoPath(const std::string& name) { return std::string(SAMPLES_DIR) + "/" + name; }

const DemoSong& Demo()
{
    static const DemoSong demo = [] {
        DemoSong song;
        std::string error;
        const bool decoded = DecodeSong(DemoPath("demo.mp3"), kAnalysisRate, [&](const float* s, std::size_t n) {
            song.samples.insert(song.samples.end(), s, s + n);
        }, &error);
        EXPECT_TRUE(decoded) << error;
        song.lineStartsMs = ReadDemoTimesMs(DemoPath("demo.times"));
        EXPECT_EQ(song.lineStartsMs.size(), 8u);
        return song;
    }();
    return demo;
}
