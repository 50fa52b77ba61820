#pragma once
// The PulseAudio side of our sink (PulseOutput.h): one connection and one
// playback stream, the count of frames the server has played, and the silent
// real-time play while the server is away. What GStreamer calls is in
// PulseStream.cpp, the connection, reconnection and reports in
// PulseStreamServer.cpp.

#include "components/player/HeardFrames.h"

#include <gst/audio/audio.h>
#include <pulse/pulseaudio.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

// The sink's work, on three threads: GStreamer's ring buffer thread writes,
// GStreamer asks for the delay from any thread, and PulseAudio's threaded main
// loop runs the callbacks, the reports and the reconnection. Everything
// PulseAudio is touched with the loop locked, and every wait is the loop's
// (each callback signals it). The count of heard frames has a mutex of its
// own, taken after the loop lock when both are needed, so the delay never
// waits for the server; it is made and cleared holding both.
class CPulseStream {
public:
    explicit CPulseStream(GstElement* pSink) : m_pSink(pSink) {}
    ~CPulseStream() { Close(); }

    bool Open();
    bool Prepare(const GstAudioRingBufferSpec& ringSpec);
    bool Unprepare();
    bool Close();
    int Write(const guint8* pData, guint nLength);
    guint Delay(GstAudioRingBuffer* pRing);
    // Frames heard so far (0 while not prepared): what Delay() builds on.
    int64_t HeardFrames();
    void Pause();
    void Resume();
    void Drop();

private:
    void Start();
    void Cork(bool bCork);
    class CLoopLock {
    public:
        explicit CLoopLock(pa_threaded_mainloop* pLoop) : m_pLoop(pLoop)
        {
            pa_threaded_mainloop_lock(pLoop);
        }
        ~CLoopLock() { pa_threaded_mainloop_unlock(m_pLoop); }
        CLoopLock(const CLoopLock&) = delete;
        CLoopLock& operator=(const CLoopLock&) = delete;

    private:
        pa_threaded_mainloop* m_pLoop;
    };

    // With the loop locked:
    bool WaitUntil(const std::function<bool()>& done, const std::function<bool()>& failed);
    bool Connect();
    void DropContext();
    bool OpenStream(bool bRejoin);
    bool WaitForStream();
    void LeadInWithSilence();
    void DropStream();
    void SendPending();
    void MarkLost();
    void ReconnectSoon();
    void OnConnected();
    void OnRejoined();
    void GiveUpAStuckRejoin();
    void AskForReport();
    void ReportSoon();
    void OnReport(pa_stream* pStream);
    pa_usec_t ReportInterval();
    pa_time_event* NewTimer(pa_time_event_cb_t onTime);
    void FreeTimer(pa_time_event*& pTimer);
    void StartTimer(pa_time_event* pTimer, pa_usec_t nFromNowUs);

    void PlaySilently();
    void PostSoundOutput(bool bLost);
    // `f` on the count, or `orElse` while there is none (the sink is not prepared).
    template <class F, class R> R WithHeard(F f, R orElse)
    {
        std::lock_guard<std::mutex> lock(m_heardMutex);
        return m_heard ? f(*m_heard) : orElse;
    }
    template <class F> void WithHeard(F f)
    {
        std::lock_guard<std::mutex> lock(m_heardMutex);
        if (m_heard) f(*m_heard);
    }

    static void OnContextState(pa_context* pContext, void* pSelf);
    static void OnServerInfo(pa_context*, const pa_server_info* pInfo, void* pSelf);
    static void OnStreamState(pa_stream* pStream, void* pSelf);
    static void OnWritable(pa_stream*, size_t, void* pSelf);
    static void OnReportTimer(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* pSelf);
    static void OnReconnectTimer(pa_mainloop_api*, pa_time_event*, const struct timeval*,
                                 void* pSelf);
    static void OnWaitTimer(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* pSelf);
    static void OnReportDone(pa_stream* pStream, int nSuccess, void* pSelf);

    GstElement* m_pSink;  // owns this
    pa_threaded_mainloop* m_pLoop = nullptr;
    pa_context* m_pContext = nullptr;
    pa_stream* m_pStream = nullptr;
    pa_time_event* m_pReportTimer = nullptr;
    pa_time_event* m_pReconnectTimer = nullptr;
    pa_time_event* m_pWaitTimer = nullptr;  // wakes a wait that gives up
    pa_sample_spec m_spec{};
    int m_nFrameBytes = 0;  // 0 while not prepared
    std::vector<guint8> m_pending;  // accepted, not yet handed to the server
    int64_t m_nHoleBytes = 0;       // silence the server plays before them
    std::atomic<bool> m_bPaused{false};
    std::atomic<bool> m_bLost{false};
    bool m_bStarted = false;  // the ring buffer wrote since the stream was prepared
    bool m_bOpening = false;  // a stream that fails now was refused by a server that is there
    bool m_bRefused = false;
    bool m_bWaitOver = false;
    bool m_bCycleReports = false;  // the server is PipeWire's
    bool m_bReportAsked = false;
    unsigned m_nReportEpoch = 0;

    std::mutex m_heardMutex;
    std::optional<CHeardFrames> m_heard;
};
