#include "lrcplayer/cli/StopSignals.h"

namespace {

std::atomic<bool> g_stopped{false};
volatile std::sig_atomic_t g_signal = 0;
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

extern "C" void OnStopSignal(int signal)
{
    g_signal = signal;
    g_stopped = true;
}

}  // namespace

StopSignals::StopSignals()
{
    g_stopped = false;
    g_signal = 0;
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, &m_oldInterrupt);
    sigaction(SIGTERM, &action, &m_oldTerminate);
}

StopSignals::~StopSignals()
{
    sigaction(SIGINT, &m_oldInterrupt, nullptr);
    sigaction(SIGTERM, &m_oldTerminate, nullptr);
}

const std::atomic<bool>& StopSignals::Flag() const { return g_stopped; }

int StopSignals::Signal() const { return g_signal; }
