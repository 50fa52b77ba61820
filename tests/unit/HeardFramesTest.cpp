/*
 * Drives CHeardFrames through scripted steps and checks how many frames it counts as heard. Each
 * case runs on a fresh CHeardFrames at 1000 frames a second. RunStep turns each step into one call
 * or check. Steps run in list order, not sorted by time, and some cases report at an earlier time
 * after a later check. An Ask saves the current epoch, and a later StaleReport answers with that
 * saved epoch.
 */
#include "components/player/HeardFrames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// 1000 frames a second: a frame is a millisecond.
constexpr int kRate = 1000;

// One kind for each CHeardFrames call, plus the Expect and ExpectTakes checks.
enum class EStep { Accept, Report, Ask, StaleReport, Pause, Resume, Drop, Lose, Reconnect, RejoinWrite, CycleReports, Expect,
                   ExpectTakes, SilenceFirst };

struct SStep {
    EStep kind;
    double dAt;
    int64_t a = 0;  // Accept: frames; Report, StaleReport: read; Expect: heard;
                    // RejoinWrite, SilenceFirst: the frames of silence before the next
    int64_t b = 0;  // Report: frames still in the sink; ExpectTakes: 1 or 0
                    // (ExpectTakes: whether the server takes frames `a` ahead)
};

// These helpers fill a and b; At builds steps that need no numbers, leaving a and b at 0.
SStep Accept(double t, int64_t n) { return {EStep::Accept, t, n}; }
SStep Report(double t, int64_t nRead, int64_t nInSink)
{
    return {EStep::Report, t, nRead, nInSink};
}
SStep Expect(double t, int64_t nHeard) { return {EStep::Expect, t, nHeard}; }
SStep At(EStep kind, double t) { return {kind, t}; }

struct SCase {
    const char* pszName;
    std::vector<SStep> steps;
};

// Worked from the cases: a report at 0.15 s of 150 read with 20 still in the sink gives 150 + 50 -
// 20 = 180 heard at 0.2 s. At 0.6 s the clock may run only 0.1 s past the report, so the count is
// 150 + 100 - 20 = 230. A report of 30 read with 20 in the sink gives 10 at once.
const SCase kCases[] = {
    {"holds still until the server starts, then follows it",
     {Accept(0.0, 2000), Report(0.005, 0, 0), Expect(0.1, 0), Report(0.1, 0, 0), Expect(0.4, 0),
      Report(0.41, 30, 20), Expect(0.41, 10), Expect(0.43, 30)}},
    {"counts down the sound a sink plays before the stream's first frame",
     {Accept(0.0, 2000), Report(0.0, 0, 300), Expect(0.05, 0), Report(0.1, 0, 200),
      Expect(0.15, 0), Report(0.25, 0, 50), Expect(0.3, 0), Expect(0.33, 30)}},
    {"runs on by the clock at most 0.1 s past a report",
     {Accept(0.0, 2000), Report(0.1, 100, 20), Report(0.15, 150, 20), Expect(0.2, 180),
      Expect(0.6, 230)}},
    {"a server that stops taking frames stops the count at its report",
     {Accept(0.0, 2000), Report(0.1, 100, 20), Report(0.15, 150, 20), Report(0.2, 150, 0),
      Report(0.25, 150, 0), Expect(0.3, 150)}},
    {"never past what was accepted",
     {Accept(0.0, 120), Report(0.1, 100, 0), Report(0.15, 120, 0), Expect(0.3, 120)}},
    {"never goes back",
     {Accept(0.0, 2000), Report(0.1, 100, 0), Report(0.15, 150, 0), Expect(0.2, 200),
      Report(0.21, 170, 0), Expect(0.21, 200)}},
    // The server's reports while paused move nothing: the pipeline took the
    // song's place from the count at the pause.
    {"a pause holds, and after a resume the count waits for the server to take frames",
     {Accept(0.0, 2000), Report(0.1, 100, 20), Report(0.15, 150, 20), At(EStep::Pause, 0.2),
      Expect(0.5, 180), Report(0.3, 200, 20), Expect(0.5, 180), At(EStep::Resume, 0.6),
      Expect(0.7, 180), Report(0.7, 200, 0), Expect(0.75, 200), Report(0.71, 210, 20),
      Expect(0.71, 200), Expect(0.75, 230)}},
    // StaleReport: the answer to the last Ask.
    {"a report asked before a pause is not taken after it",
     {Accept(0.0, 2000), Report(0.1, 100, 0), Report(0.15, 150, 0), At(EStep::Ask, 0.15),
      At(EStep::Pause, 0.15), {EStep::StaleReport, 0.2, 400, 0}, Expect(0.3, 150)}},
    {"a report asked while paused is not taken after the resume",
     {Accept(0.0, 2000), Report(0.1, 100, 0), Report(0.15, 150, 0), At(EStep::Pause, 0.2),
      At(EStep::Ask, 0.3), At(EStep::Resume, 0.4), {EStep::StaleReport, 0.45, 900, 0},
      Expect(0.5, 200)}},
    {"a drop counts all accepted as heard and holds until the new stream plays",
     {Accept(0.0, 500), Report(0.1, 100, 20), At(EStep::Drop, 0.2), Expect(0.2, 500),
      Accept(0.25, 300), Report(0.3, 0, 0), Expect(0.4, 500), Report(0.45, 40, 20),
      Expect(0.45, 520)}},
    {"without a server the stream plays on silently in real time and pauses with playback",
     {Accept(0.0, 5000), Report(0.1, 100, 20), Report(0.15, 150, 20), At(EStep::Lose, 0.2),
      Expect(0.5, 480), At(EStep::Pause, 0.5), Report(0.6, 900, 0), Expect(0.9, 480),
      At(EStep::Resume, 1.0), Expect(1.1, 580)}},
    {"a silent stream whose writer came late catches up with the clock",
     {Accept(0.0, 100), At(EStep::Resume, 0.0), At(EStep::Lose, 0.0), Expect(1.0, 100),
      Accept(1.0, 2000), Expect(1.05, 1050)}},
    {"a new server: the count runs on by the clock until it plays, then follows it",
     {Accept(0.0, 100), At(EStep::Resume, 0.0), At(EStep::Lose, 0.0), Expect(0.25, 100),
      At(EStep::Reconnect, 0.25), At(EStep::RejoinWrite, 0.25), Accept(0.25, 500),
      Report(0.3125, 0, 0), Expect(0.375, 225),
      Report(0.5, 30, 20), Expect(0.5, 350), Report(0.75, 300, 20), Expect(0.75, 380)}},
    {"a new server with sound of its own to play first gets frames once it is about to play them",
     {Accept(0.0, 100), At(EStep::Resume, 0.0), At(EStep::Lose, 0.0), At(EStep::Reconnect, 0.25),
      Report(0.25, 0, 1000), {EStep::ExpectTakes, 0.5, 40, 0}, Accept(0.5, 1000),
      Expect(0.5, 350), Report(1.2, 0, 30), {EStep::ExpectTakes, 1.2, 40, 1},
      {EStep::RejoinWrite, 1.2, 20}, Accept(1.2, 500), Report(1.25, 20, 0), Expect(1.25, 1100)}},
    {"a new server takes the count over once the frames it took are about as far as the song",
     {Accept(0.0, 250), At(EStep::Resume, 0.0), At(EStep::Lose, 0.0), At(EStep::Reconnect, 0.25),
      At(EStep::RejoinWrite, 0.25), Accept(0.25, 500), Report(0.25, 45, 50), Expect(0.25, 250),
      Expect(0.28125, 276)}},
    {"a new stream's silence before the next frame is left out of the count",
     {Accept(0.0, 500), Report(0.05, 100, 0), At(EStep::Drop, 0.1), {EStep::SilenceFirst, 0.1, 40},
      Accept(0.1, 300), Report(0.15, 30, 0), Expect(0.15, 500), Report(0.25, 70, 10),
      Expect(0.25, 520), Expect(0.3125, 582)}},
    {"a server working in cycles has played half the last cycle's frames at its report",
     {{EStep::CycleReports, 0.0}, Accept(0.0, 2000), Report(0.0, 30, 0), Report(0.01, 70, 0),
      Report(0.03, 150, 2), Expect(0.03, 128), Report(0.05, 230, 2), Expect(0.0625, 220)}},
};

// nStaleEpoch is passed by reference so the epoch saved by an Ask survives to a later StaleReport.
void RunStep(CHeardFrames& heard, const SStep& step, unsigned& nStaleEpoch)
{
    switch (step.kind) {
    case EStep::Accept: heard.OnAccepted(step.a); break;
    // A plain Report always carries the current epoch, so it is never stale.
    case EStep::Report: heard.OnReport(heard.Epoch(), step.a, step.b, step.dAt); break;
    case EStep::Ask: nStaleEpoch = heard.Epoch(); break;
    case EStep::StaleReport: heard.OnReport(nStaleEpoch, step.a, step.b, step.dAt); break;
    case EStep::CycleReports: heard.SetCycleReports(true); break;
    case EStep::SilenceFirst: heard.OnSilenceFirst(step.a); break;
    // Steps built with At leave a at 0, so they expect no frames of silence back.
    case EStep::RejoinWrite: EXPECT_EQ(heard.OnRejoinWrite(step.dAt), step.a); break;
    case EStep::ExpectTakes:
        // A nonzero b means the server is expected to take frames within a of now.
        EXPECT_EQ(heard.TakesFramesWithin(step.dAt, step.a), step.b != 0) << "at " << step.dAt;
        break;
    case EStep::Pause: heard.OnPause(step.dAt); break;
    case EStep::Resume: heard.OnResume(step.dAt); break;
    case EStep::Drop: heard.OnDrop(step.dAt); break;
    case EStep::Lose: heard.OnLost(step.dAt); break;
    case EStep::Reconnect: heard.OnReconnected(step.dAt); break;
    case EStep::Expect: EXPECT_EQ(heard.Heard(step.dAt), step.a) << "at " << step.dAt; break;
    }
}

TEST(HeardFrames, FollowsTheServerWithoutRunningAhead)
{
    for (const SCase& c : kCases) {
        SCOPED_TRACE(c.pszName);
        // A new object per case keeps each case's state out of the others.
        CHeardFrames heard(kRate);
        // Starts at the initial epoch, so a StaleReport with no earlier Ask uses that epoch.
        unsigned nStaleEpoch = heard.Epoch();
        for (const SStep& step : c.steps) RunStep(heard, step, nStaleEpoch);
    }
}

}  // namespace
