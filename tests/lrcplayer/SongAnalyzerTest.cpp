#include "lrcplayer/analysis/SongAnalyzer.h"

#include "tests/lrcplayer/DemoSong.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

constexpr int kWaitMs = 20000;

TEST(SongAnalyzer, FillsThePeaksThenFinishes)
{
    SongAnalyzer analyzer;
    QSignalSpy grew(&analyzer, &SongAnalyzer::peaksGrew);
    QSignalSpy finished(&analyzer, &SongAnalyzer::finished);
    analyzer.start(DemoPath("demo.mp3"));
    ASSERT_TRUE(analyzer.peaks());
    ASSERT_TRUE(finished.wait(kWaitMs));
    EXPECT_TRUE(finished.at(0).at(0).toBool()) << finished.at(0).at(1).toString().toStdString();
    EXPECT_TRUE(analyzer.isDone());
    ASSERT_GE(grew.count(), 1);
    EXPECT_EQ(grew.last().at(0).toLongLong(), qint64(analyzer.peaks()->SampleCount()));
    EXPECT_NEAR(double(analyzer.durationMs()), 31000.0, 100.0);
    EXPECT_FALSE(analyzer.phraseStarts().empty());
    EXPECT_TRUE(analyzer.snapTime(3600 + 200));
}

TEST(SongAnalyzer, ReportsASongItCannotDecode)
{
    SongAnalyzer analyzer;
    QSignalSpy finished(&analyzer, &SongAnalyzer::finished);
    analyzer.start("/nonexistent/song.mp3");
    ASSERT_TRUE(finished.wait(kWaitMs));
    EXPECT_FALSE(finished.at(0).at(0).toBool());
    EXPECT_FALSE(finished.at(0).at(1).toString().isEmpty());
    EXPECT_TRUE(analyzer.phraseStarts().empty());
}

TEST(SongAnalyzer, ANewStartReplacesTheRunningOne)
{
    SongAnalyzer analyzer;
    QSignalSpy finished(&analyzer, &SongAnalyzer::finished);
    analyzer.start("/nonexistent/song.mp3");
    analyzer.start(DemoPath("demo.mp3"));
    ASSERT_TRUE(finished.wait(kWaitMs));
    QTest::qWait(200);
    ASSERT_EQ(finished.count(), 1);
    EXPECT_TRUE(finished.at(0).at(0).toBool());
}

TEST(SongAnalyzer, CanGoWhileItRuns)
{
    auto analyzer = std::make_unique<SongAnalyzer>();
    analyzer->start(DemoPath("demo.mp3"));
    analyzer.reset();
    QTest::qWait(50);
}

}  // namespace
