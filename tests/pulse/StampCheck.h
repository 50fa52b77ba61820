#pragma once
// Stamps taken while the server's monitor was recorded, compared with the song
// position of the audio that had reached the server at each click, and a few
// measures of a recording. No test framework in here: the player tests and
// the player bench both use it.

#include "tests/pulse/HeardPosition.h"
#include "tests/pulse/MonitorRecorder.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

double Seconds(std::chrono::steady_clock::duration duration);

struct SStamp {
    SteadyTime when;  // the click
    double dPosition;
    std::string strWhen;
    SteadyTime readBy = when;  // when the position read returned
};

// Runs the program's events for that many milliseconds.
using EventRunner = std::function<void(int nMs)>;

// Adds `nCount` stamps of `position` `nEveryMs` apart to `stamps`, the first at
// once, the events run in between.
void TakeStamps(std::vector<SStamp>& stamps, const std::function<double()>& position,
                const EventRunner& runEvents, const std::string& strWhen, int nEveryMs,
                int nCount);

// Each stamp minus the song position heard at its click, over the stamps the
// recording can tell (on a busy machine it cannot tell the moments when its
// deliveries came late). Prints one line a stamp unless `bQuiet`.
struct SErrors {
    std::size_t nCompared = 0;
    double dWorstBehind = 0.0;
    double dWorstAhead = -1.0;
    double dMedian = 0.0;
    double dNinetiethBehind = 0.0;  // nine in ten stamps are no further behind
};
// `dMonitorLead`: how long before it is heard a stretch of sound reaches the
// monitor. A sink hands its monitor each block of sound as it renders it and
// plays it over its latency; PulseAudio's null sink renders a block (5 ms
// here) ahead, PipeWire's renders none. 0 compares with what reached the monitor.
SErrors HeardErrors(const CMonitorRecorder& recorder, const CHeardPosition& song,
                    const std::vector<SStamp>& stamps, bool bQuiet = false,
                    double dMonitorLead = 0.0);

// Whether the last 10 ms of the recording hold sound.
bool EndsInSound(const CMonitorRecorder& recorder);
// Runs the events `nStepMs` at a time until the recording holds sound; false
// when `nTimeoutMs` pass first.
bool WaitForSound(const CMonitorRecorder& recorder, const EventRunner& runEvents, int nTimeoutMs,
                  int nStepMs);
std::vector<int16_t> LastSamples(const CMonitorRecorder& recorder, double dSeconds);
double Rms(const std::vector<int16_t>& samples);
// The level of the sound in a recording, leaving out any moment of silence
// (a busy server may run dry for a moment).
double SoundLevel(const std::vector<int16_t>& samples);
// The frequency of the tone in the steady parts of a recording.
double ToneFrequency(const std::vector<int16_t>& samples);
