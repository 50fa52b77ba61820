/*
 * Keeps one PulseAudio context alive on a threaded main loop and tells the joined streams when it
 * goes and when it comes back. Connect makes a context whose state callback, OnContextState, moves
 * the connection to Ready or, on a failed state, to Down through StartOverSoon. StartOverSoon
 * tells each stream once that the server is gone and arms the retry timer. The timer drops the old
 * context and connects again, so a new context is never made from inside a libpulse callback.
 * m_bRetrying keeps at most one retry pending, and every state change signals the loop so that
 * waiting threads wake.
 */
#include "components/player/PulseConnection.h"

#include "components/player/PulseStreamShared.h"

#include <algorithm>
#include <cstring>

using namespace pulse_stream;

CPulseConnection::CPulseConnection()
{
    m_pLoop = pa_threaded_mainloop_new();
    // A loop that was made but would not start is freed and m_pLoop stays null, so Loop() reports
    // no thread and nothing else is set up.
    if (m_pLoop && pa_threaded_mainloop_start(m_pLoop) < 0) {
        pa_threaded_mainloop_free(m_pLoop);
        m_pLoop = nullptr;
    }
    if (!m_pLoop) return;
    // The loop thread is already running, so the timer and the context are made under its lock.
    CPulseLoopLock lock(m_pLoop);
    m_pRetryTimer = NewTimer(&CPulseConnection::OnRetryTimer, this);
    Connect();
}

// Every stream has left by now: none holds the context.
CPulseConnection::~CPulseConnection()
{
    if (!m_pLoop) return;
    {
        CPulseLoopLock lock(m_pLoop);
        DropContext();
        FreeTimer(m_pRetryTimer);
    }
    // Stopping joins the loop thread, so it happens after the lock above is released.
    pa_threaded_mainloop_stop(m_pLoop);
    pa_threaded_mainloop_free(m_pLoop);
}

void CPulseConnection::Join(IStream& stream) { m_streams.push_back(&stream); }

void CPulseConnection::Leave(IStream& stream)
{
    // Erase-remove drops every entry for the stream; a stream that never joined leaves the list as
    // it was.
    m_streams.erase(std::remove(m_streams.begin(), m_streams.end(), &stream), m_streams.end());
}

// ---- Connecting ------------------------------------------------------------------

// Starts a connection; OnContextState follows it.
void CPulseConnection::Connect()
{
    m_eState = EState::Connecting;
    m_pContext = pa_context_new(pa_threaded_mainloop_get_api(m_pLoop), ClientName());
    // A context that cannot be made still goes through the retry path, so the connection keeps
    // trying.
    if (!m_pContext) return StartOverSoon();
    pa_context_set_state_callback(m_pContext, &CPulseConnection::OnContextState, this);
    if (pa_context_connect(m_pContext, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        StartOverSoon();
    }
}

// The streams dropped theirs when they were told the server was gone.
void CPulseConnection::DropContext()
{
    if (!m_pContext) return;
    // The callback is cleared first, so the disconnect's state reports do not reach OnContextState
    // for a context being dropped.
    pa_context_set_state_callback(m_pContext, nullptr, nullptr);
    pa_context_disconnect(m_pContext);
    pa_context_unref(m_pContext);
    m_pContext = nullptr;
}

// The streams go silent at once; the context is dropped when the timer comes,
// outside whatever libpulse call this came from.
void CPulseConnection::StartOverSoon()
{
    // Only the first failure after Connecting or Ready tells the streams; a later failure while
    // Down only makes sure a retry is pending.
    if (m_eState != EState::Down) {
        m_eState = EState::Down;
        // The loop runs over a copy, so a stream that joins or leaves during the call does not
        // disturb it.
        for (IStream* pStream : std::vector<IStream*>(m_streams)) pStream->OnServerGone();
    }
    RetrySoon();
    pa_threaded_mainloop_signal(m_pLoop, 0);
}

void CPulseConnection::RetrySoon()
{
    if (m_bRetrying) return;
    m_bRetrying = true;
    // The seconds are scaled to the microseconds that libpulse timers take.
    StartTimer(m_pRetryTimer, static_cast<pa_usec_t>(kReconnectEverySeconds * PA_USEC_PER_SEC));
}

void CPulseConnection::OnRetryTimer(pa_mainloop_api*, pa_time_event*, const struct timeval*,
                                    void* pSelf)
{
    auto& self = *static_cast<CPulseConnection*>(pSelf);
    // Cleared before connecting, so a failure inside the new Connect can arm the timer again.
    self.m_bRetrying = false;
    self.DropContext();
    self.Connect();
}

// A stream that fails to rejoin starts the connection over: the others are
// not told it is back then.
void CPulseConnection::OnReady()
{
    m_eState = EState::Ready;
    // The loop runs over a copy of the list, as in StartOverSoon.
    for (IStream* pStream : std::vector<IStream*>(m_streams)) {
        if (m_eState != EState::Ready) break;
        pStream->OnServerBack();
    }
    pa_threaded_mainloop_signal(m_pLoop, 0);
}

void CPulseConnection::OnContextState(pa_context* pContext, void* pSelf)
{
    auto& self = *static_cast<CPulseConnection*>(pSelf);
    pa_context_state_t state = pa_context_get_state(pContext);
    // Reports from a context that has already been replaced are ignored, but the loop is still
    // signalled.
    if (pContext == self.m_pContext) {
        // The server query is sent before the streams rejoin, so its answer comes ahead of
        // anything they ask.
        if (state == PA_CONTEXT_READY && self.IsConnecting()) {
            self.AskWhichServer();
            self.OnReady();
        }
        // PA_CONTEXT_IS_GOOD is false for FAILED and TERMINATED, and either one sends the
        // connection Down.
        if (!PA_CONTEXT_IS_GOOD(state)) self.StartOverSoon();
    }
    pa_threaded_mainloop_signal(self.m_pLoop, 0);
}

// The server answers in turn: before anything it is asked about a stream.
void CPulseConnection::AskWhichServer()
{
    m_bPipeWire = false;
    pa_operation* pAsked =
        pa_context_get_server_info(m_pContext, &CPulseConnection::OnServerInfo, this);
    if (pAsked) pa_operation_unref(pAsked);
}

void CPulseConnection::OnServerInfo(pa_context* pContext, const pa_server_info* pInfo, void* pSelf)
{
    auto& self = *static_cast<CPulseConnection*>(pSelf);
    if (pContext != self.m_pContext) return;
    // A server whose name contains "PipeWire" counts as PipeWire; a null info or name leaves the
    // flag false.
    self.m_bPipeWire = pInfo && pInfo->server_name && std::strstr(pInfo->server_name, "PipeWire");
}

// ---- Timers ----------------------------------------------------------------------

pa_time_event* CPulseConnection::NewTimer(pa_time_event_cb_t onTime, void* pUser)
{
    pa_mainloop_api* pApi = pa_threaded_mainloop_get_api(m_pLoop);
    // Passing a null time creates the event disarmed; StartTimer arms it.
    return pApi->time_new(pApi, nullptr, onTime, pUser);
}

void CPulseConnection::StartTimer(pa_time_event* pTimer, pa_usec_t nFromNowUs)
{
    struct timeval when;
    pa_mainloop_api* pApi = pa_threaded_mainloop_get_api(m_pLoop);
    // The deadline is absolute, now plus nFromNowUs; restarting a timer that is already armed
    // moves its deadline.
    pApi->time_restart(pTimer, pa_timeval_add(pa_gettimeofday(&when), nFromNowUs));
}

void CPulseConnection::StopTimer(pa_time_event* pTimer)
{
    // A null time disarms the timer without freeing it.
    pa_threaded_mainloop_get_api(m_pLoop)->time_restart(pTimer, nullptr);
}

void CPulseConnection::FreeTimer(pa_time_event*& pTimer)
{
    if (!pTimer) return;
    pa_threaded_mainloop_get_api(m_pLoop)->time_free(pTimer);
    // Nulling the caller's pointer makes a second FreeTimer on it return at the null check.
    pTimer = nullptr;
}
