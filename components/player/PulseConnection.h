#pragma once
// One connection to a PulseAudio server (PipeWire's PulseAudio service too)
// and the loop thread that runs it, shared by the sinks of one player: each
// sink plays a stream of its own on it (PulseStream.h). When the server goes
// away the streams are told so, and the connection tries again four times a
// second until a server takes it; then they are told it is back. It goes with
// the last one holding it (the player, or a sink it made).
//
// Everything but the constructor, the destructor and Loop() is called with the
// loop locked (CPulseLoopLock); the streams' callbacks come on the loop thread.

#include <pulse/pulseaudio.h>

#include <vector>

class CPulseLoopLock {
public:
    explicit CPulseLoopLock(pa_threaded_mainloop* pLoop) : m_pLoop(pLoop)
    {
        pa_threaded_mainloop_lock(pLoop);
    }
    ~CPulseLoopLock() { pa_threaded_mainloop_unlock(m_pLoop); }
    CPulseLoopLock(const CPulseLoopLock&) = delete;
    CPulseLoopLock& operator=(const CPulseLoopLock&) = delete;

private:
    pa_threaded_mainloop* m_pLoop;
};

class CPulseConnection {
public:
    class IStream {
    public:
        // The context is going: the stream drops its own stream on it now.
        virtual void OnServerGone() = 0;
        // A new context is ready.
        virtual void OnServerBack() = 0;

    protected:
        ~IStream() = default;
    };

    // Starts the loop thread and the first connection.
    CPulseConnection();
    ~CPulseConnection();
    CPulseConnection(const CPulseConnection&) = delete;
    CPulseConnection& operator=(const CPulseConnection&) = delete;

    // Null when no loop thread could start.
    pa_threaded_mainloop* Loop() const { return m_pLoop; }
    // Null while there is no connection.
    pa_context* Context() const { return m_pContext; }
    bool IsConnecting() const { return m_eState == EState::Connecting; }
    bool IsReady() const { return m_eState == EState::Ready; }
    // The server is PipeWire's (known before the answer to anything asked
    // about a stream).
    bool IsPipeWire() const { return m_bPipeWire; }

    void Join(IStream& stream);
    void Leave(IStream& stream);
    // A stream the server stopped playing while connected: the streams are
    // told the server is gone, and a new connection comes in a moment.
    void StartOverSoon();

    // A timer on the loop thread, stopped until started; freed by its owner.
    pa_time_event* NewTimer(pa_time_event_cb_t onTime, void* pUser);
    void StartTimer(pa_time_event* pTimer, pa_usec_t nFromNowUs);
    void StopTimer(pa_time_event* pTimer);
    void FreeTimer(pa_time_event*& pTimer);

private:
    enum class EState { Connecting, Ready, Down };

    void Connect();
    void DropContext();
    void RetrySoon();
    void AskWhichServer();
    void OnReady();
    static void OnContextState(pa_context* pContext, void* pSelf);
    static void OnServerInfo(pa_context*, const pa_server_info* pInfo, void* pSelf);
    static void OnRetryTimer(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* pSelf);

    pa_threaded_mainloop* m_pLoop = nullptr;
    pa_context* m_pContext = nullptr;
    pa_time_event* m_pRetryTimer = nullptr;
    EState m_eState = EState::Down;
    bool m_bRetrying = false;  // the retry timer runs
    bool m_bPipeWire = false;
    std::vector<IStream*> m_streams;
};
