#pragma once
// The PulseAudio side of our sink (PulseOutput.h): one connection and one
// playback stream, the count of frames the server has played, and the silent
// real-time play while the server is away.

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
// loop runs the callbacks. Everything PulseAudio is touched with the loop
// locked; the count of heard frames has a mutex of its own, taken after the
// loop lock when both are needed, so the delay never waits for the server.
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
    bool ConnectContext();
    void DropContext();
    bool OpenStream();
    void DropStream();
    void SendPending();
    void MarkLost();
    void TryReconnect();
    void AskForReport();
    void ReportSoon();
    void OnReport(pa_stream* pStream);
    pa_usec_t ReportInterval();

    void PlaySilently();
    void PostSoundOutput(bool bLost);
    template <class F> auto WithHeard(F f)
    {
        std::lock_guard<std::mutex> lock(m_heardMutex);
        return f(*m_heard);
    }

    static void OnContextState(pa_context* pContext, void* pSelf);
    static void OnStreamState(pa_stream* pStream, void* pSelf);
    static void OnWritable(pa_stream*, size_t, void* pSelf);
    static void OnReportTimer(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* pSelf);
    static void OnReportDone(pa_stream* pStream, int nSuccess, void* pSelf);

    GstElement* m_pSink;  // owns this
    pa_threaded_mainloop* m_pLoop = nullptr;
    pa_context* m_pContext = nullptr;
    pa_stream* m_pStream = nullptr;
    pa_time_event* m_pReportTimer = nullptr;
    pa_sample_spec m_spec{};
    int m_nFrameBytes = 0;
    std::vector<guint8> m_pending;  // accepted, not yet handed to the server
    std::atomic<bool> m_bPaused{false};
    std::atomic<bool> m_bLost{false};
    bool m_bStarted = false;  // the ring buffer wrote since the stream was prepared
    bool m_bReportAsked = false;
    unsigned m_nReportEpoch = 0;
    double m_dNextReconnect = 0.0;

    std::mutex m_heardMutex;
    std::optional<CHeardFrames> m_heard;
};
