#pragma once
// What the tests through a PulseAudio server share: stamps taken while the
// server's monitor is recorded, their comparison with the audio heard, and
// measures of a recording (level, pitch).

#include "tests/player/PlayerHarness.h"
#include "tests/pulse/PulseServer.h"
#include "tests/pulse/StampCheck.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class CStamps {
public:
    // `nCount` stamps `nEveryMs` apart, the first at once.
    void Every(CPlayerHarness& player, const std::string& strWhen, int nEveryMs, int nCount);
    const std::vector<SStamp>& All() const { return m_stamps; }

private:
    std::vector<SStamp> m_stamps;
};

// HeardErrors of stamps on the noise song.
SErrors HeardErrors(const CMonitorRecorder& recorder, const std::vector<SStamp>& stamps);

// What a stamp may be off the audio heard. The player's own promise is at most
// 10 ms behind and never ahead, and on an idle machine every stamp of these
// tests is 0-6 ms behind: the null sink hands its monitor each stretch of sound
// 5 ms before it counts it as played, which the recording cannot tell apart.
// On a busy machine the server stalls now and then, runs dry and plays a
// moment of silence, or its reports come late; a stamp at such a moment may
// trail further, never lead.
inline constexpr double kMedianBehindLimit = -0.010;
inline constexpr double kBehindLimit = -0.020;       // nine stamps in ten
inline constexpr double kWorstBehindLimit = -0.150;  // every stamp
inline constexpr double kAheadLimit = 0.008;         // every stamp
// PipeWire's service does not tell where in its cycle (5 ms here) a report
// was made: the player takes the middle, so the median may lead by up to half
// a cycle, and the recording is told only a cycle at a time.
inline constexpr double kPipeWireMedianAheadLimit = 0.005;
// A third of the stamps told at least, and their median, nine in ten and all within the limits.
void ExpectHeard(const SErrors& errors, std::size_t nStamps);

bool WaitFor(const std::function<bool()>& done, int nTimeoutMs);
// Until the recording holds sound.
bool WaitForSound(const CMonitorRecorder& recorder, int nTimeoutMs);
// Song seconds per second over `nMs` of playback, the median slope of the
// position between moments at least 0.2 s apart.
double PlayingRate(CPlayerHarness& player, int nMs);

// Tests that need the server with-pulse.sh starts; skipped without it.
class PulsePlayerTest : public PlayerTest {
protected:
    void SetUp() override;
};
