#pragma once
// The PulseAudio side of our sink (PulseOutput.h): one playback stream on the
// connection the player's sinks share (PulseConnection.h), the count of frames
// the server has played, and the silent real-time play while the server is
// away. What GStreamer calls is in PulseStream.cpp, the stream, its rejoining
// and the reports in PulseStreamServer.cpp.

#include "components/player/HeardFrames.h"
#include "components/player/PulseConnection.h"

#include <gst/audio/audio.h>
#include <pulse/pulseaudio.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

// The sink's work, on three threads: GStreamer's ring buffer thread writes,
// GStreamer asks for the delay from any thread, and PulseAudio's threaded main
// loop runs the callbacks, the reports and the rejoining. Everything
// PulseAudio is touched with the loop locked, and every wait is the loop's
// (each callback signals it). The count of heard frames has a mutex of its
// own, taken after the loop lock when both are needed, so the delay never
// waits for the server; it is made and cleared holding both.
class CPulseStream final : private CPulseConnection::IStream {
public:
    explicit CPulseStream(GstElement* pSink) : m_pSink(pSink) {}
    ~CPulseStream() { Close(); }

    // The connection the stream will open on; without one, Open() makes one
    // of its own.
    void UseConnection(std::shared_ptr<CPulseConnection> pConnection)
    {
        m_pConnection = std::move(pConnection);
    }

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
    using CLoopLock = CPulseLoopLock;

    // With the loop locked:
    bool WaitUntil(const std::function<bool()>& done, const std::function<bool()>& failed);
    void OnServerGone() override;
    void OnServerBack() override;
    bool OpenStream(bool bRejoin);
    bool WaitForStream();
    void LeadInWithSilence();
    void DropStream();
    void FlushStream();
    std::optional<int64_t> FramesRead(const pa_timing_info& timing);
    void SendPending();
    void MarkLost();
    void ReconnectSoon();
    void OnRejoined();
    void GiveUpAStuckRejoin();
    void AskForReport();
    void ReportSoon();
    void OnReport(pa_stream* pStream);
    pa_usec_t ReportInterval();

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

    static void OnStreamState(pa_stream* pStream, void* pSelf);
    static void OnWritable(pa_stream*, size_t, void* pSelf);
    static void OnReportTimer(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* pSelf);
    static void OnWaitTimer(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* pSelf);
    static void OnReportDone(pa_stream* pStream, int nSuccess, void* pSelf);

    GstElement* m_pSink;  // owns this
    std::shared_ptr<CPulseConnection> m_pConnection;
    pa_threaded_mainloop* m_pLoop = nullptr;  // the connection's, while open
    pa_stream* m_pStream = nullptr;
    pa_time_event* m_pReportTimer = nullptr;
    pa_time_event* m_pWaitTimer = nullptr;  // wakes a wait that gives up
    pa_sample_spec m_spec{};
    int m_nFrameBytes = 0;  // 0 while not prepared
    std::vector<guint8> m_pending;  // accepted, not yet handed to the server
    int64_t m_nHoleBytes = 0;       // silence the server plays before them
    // The server's index of the first byte sent since the stream started or
    // was last flushed (unknown after a flush until a report tells), and how
    // far its write index has moved since.
    std::optional<int64_t> m_readBase;
    int64_t m_nSentBytes = 0;
    std::atomic<bool> m_bPaused{false};
    std::atomic<bool> m_bLost{false};
    bool m_bStarted = false;  // the ring buffer wrote since the stream was prepared
    bool m_bOpening = false;  // a stream that fails now was refused by a server that is there
    bool m_bRefused = false;
    bool m_bWaitOver = false;
    bool m_bReportAsked = false;
    unsigned m_nReportEpoch = 0;

    std::mutex m_heardMutex;
    std::optional<CHeardFrames> m_heard;
};
