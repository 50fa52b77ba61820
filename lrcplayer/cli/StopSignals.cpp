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

// A signal ignored when the program began (a job started in the background
// by a script, nohup and the like) stays ignored.
void CatchUnlessIgnored(int signal, const struct sigaction& action, struct sigaction* old)
{
    sigaction(signal, nullptr, old);
    if (old->sa_handler != SIG_IGN) sigaction(signal, &action, nullptr);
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
    CatchUnlessIgnored(SIGINT, action, &m_oldInterrupt);
    CatchUnlessIgnored(SIGTERM, action, &m_oldTerminate);
}

StopSignals::~StopSignals()
{
    sigaction(SIGINT, &m_oldInterrupt, nullptr);
    sigaction(SIGTERM, &m_oldTerminate, nullptr);
}

const std::atomic<bool>& StopSignals::Flag() const { return g_stopped; }

int StopSignals::Signal() const { return g_signal; }
