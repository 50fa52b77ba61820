#pragma once
// The sound server that with-pulse.sh started for this test: whether there
// is one, and killing and restarting it the way a desktop's sound server dies
// and comes back.

#include <string>

class CPulseServer {
public:
    // True when the test runs under with-pulse.sh.
    static bool IsRunning();
    // True when it is PipeWire's PulseAudio service (with-pulse.sh --pipewire).
    static bool IsPipeWire();
    // Kills the server at once (SIGKILL) and waits until it is gone.
    static void Kill();
    // Starts it again on the same socket; false when it does not start. A cold
    // server's idle null sink plays a new stream's first sound 1-2 s late, as a
    // freshly started server does.
    static bool Restart(bool bCold = false);
    // The null sink's latency as the server sets it (how far ahead it renders
    // what it plays), in seconds; 0 when it does not say.
    static double SinkLatencySeconds();
};
