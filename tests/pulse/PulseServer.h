#pragma once
// The PulseAudio server that with-pulse.sh started for this test: whether there
// is one, and killing and restarting it the way a desktop's sound server dies
// and comes back.

#include <string>

class CPulseServer {
public:
    // True when the test runs under with-pulse.sh.
    static bool IsRunning();
    // Kills the server at once (SIGKILL) and waits until it is gone.
    static void Kill();
    // Starts it again on the same socket; false when it does not start.
    static bool Restart();
};
