#include "tests/lrcplayer/DemoSong.h"

#include "lrcplayer/analysis/SongAnalysis.h"
#include "lrcplayer/analysis/SongDecoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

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
        std::ifstream times(DemoPath("demo.times"));
        for (double seconds = 0; times >> seconds;) song.lineStartsMs.push_back(int(std::lround(seconds * 1000)));
        EXPECT_EQ(song.lineStartsMs.size(), 8u);
        return song;
    }();
    return demo;
}
