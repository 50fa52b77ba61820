/*
 * Drives SongAnalyzer through start, stop and destruction, watching its peaksGrew and finished
 * signals with QSignalSpy while the event loop runs. finished carries a success flag and then a
 * message, which is read back on failure. A second start must replace the first so that only one
 * finished arrives, and stop must clear every result and silence the pending run.
 */
#include "lrcplayer/analysis/SongAnalyzer.h"

#include "tests/lrcplayer/DemoSong.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Upper bound on each wait for a signal; the demo song, about 31 s long, must decode within it.
constexpr int kWaitMs = 20000;

TEST(SongAnalyzer, FillsThePeaksThenFinishes)
{
    SongAnalyzer analyzer;
    QSignalSpy grew(&analyzer, &SongAnalyzer::peaksGrew);
    QSignalSpy finished(&analyzer, &SongAnalyzer::finished);
    analyzer.start(DemoPath("demo.mp3"));
    // peaks() is set as soon as start returns, before any result has arrived.
    ASSERT_TRUE(analyzer.peaks());
    ASSERT_TRUE(finished.wait(kWaitMs));
    EXPECT_TRUE(finished.at(0).at(0).toBool()) << finished.at(0).at(1).toString().toStdString();
    EXPECT_TRUE(analyzer.isDone());
    ASSERT_GE(grew.count(), 1);
    // The last peaksGrew count equals the full sample count, so the peaks grew to the end of the
    // song.
    EXPECT_EQ(grew.last().at(0).toLongLong(), qint64(analyzer.peaks()->SampleCount()));
    EXPECT_NEAR(double(analyzer.durationMs()), 31000.0, 100.0);
    EXPECT_FALSE(analyzer.phraseStarts().empty());
    // A tap 200 ms after 3.6 s must find a phrase start in the demo song to snap to.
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
    // Runs the event loop on, so a finished from the replaced run would have arrived by the count
    // check.
    QTest::qWait(200);
    ASSERT_EQ(finished.count(), 1);
    EXPECT_TRUE(finished.at(0).at(0).toBool());
}

// Stopped, with or without a result: the song is forgotten, and whatever the
// stopped run would still have said never comes.
TEST(SongAnalyzer, StopForgetsTheSongAndItsRun)
{
    struct Case {
        const char* name;
        bool waitForTheEnd;
    };
    for (const Case c : {Case{"while it runs", false}, Case{"after it finished", true}}) {
        SCOPED_TRACE(c.name);
        SongAnalyzer analyzer;
        QSignalSpy grew(&analyzer, &SongAnalyzer::peaksGrew);
        QSignalSpy finished(&analyzer, &SongAnalyzer::finished);
        analyzer.start(DemoPath("demo.mp3"));
        // Waits for either the end or the first growth, so stop meets a finished run or a running
        // one.
        ASSERT_TRUE(c.waitForTheEnd ? finished.wait(kWaitMs) : grew.wait(kWaitMs));
        analyzer.stop();
        const qsizetype grewBefore = grew.count(), finishedBefore = finished.count();
        QTest::qWait(500);
        EXPECT_EQ(grew.count(), grewBefore);
        EXPECT_EQ(finished.count(), finishedBefore);
        EXPECT_FALSE(analyzer.isDone());
        EXPECT_FALSE(analyzer.peaks());
        EXPECT_TRUE(analyzer.phraseStarts().empty());
        EXPECT_EQ(analyzer.durationMs(), 0);
        EXPECT_FALSE(analyzer.snapTime(3600 + 200));
    }
}

// Its results come through the event loop: none may reach a gone analyzer.
TEST(SongAnalyzer, CanGoWhileItRuns)
{
    auto analyzer = std::make_unique<SongAnalyzer>();
    QSignalSpy grew(analyzer.get(), &SongAnalyzer::peaksGrew);
    analyzer->start(DemoPath("demo.mp3"));
    ASSERT_TRUE(grew.wait(kWaitMs)) << "it was running";
    // Destroyed mid-run; the wait that follows lets queued results come, and none must reach the
    // freed analyzer.
    analyzer.reset();
    QTest::qWait(200);
}

}  // namespace
