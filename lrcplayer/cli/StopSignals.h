#pragma once
// Ctrl+C (SIGINT) and SIGTERM turned into a flag that long work polls, so it
// can stop between steps instead of dying in the middle of one.

#include <atomic>
#include <csignal>

class StopSignals {
public:
    // Catches both signals until destroyed (unless one was ignored when the
    // program began); the handlers before are then restored.
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // Set once a signal came.
    const std::atomic<bool>& Flag() const;
    // The signal that came; 0 when none.
    int Signal() const;

private:
    struct sigaction m_oldInterrupt {};
    struct sigaction m_oldTerminate {};
};
