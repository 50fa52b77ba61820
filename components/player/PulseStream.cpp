#include "components/player/PulseStream.h"

#include "components/player/PulseOutput.h"

#include <algorithm>
#include <climits>

namespace {

constexpr double kConnectSeconds = 1.0;
constexpr double kReconnectEverySeconds = 1.0;
constexpr pa_usec_t kServerBufferUs = 200000;  // what the server holds of the stream
constexpr pa_usec_t kRequestUs = 10000;
constexpr double kSilentAheadSeconds = 0.04;  // a silent stream takes frames this far ahead
// How often the server is asked where the stream is: often while it may start
// to play (the count waits for that report), seldom once it plays or is paused.
constexpr pa_usec_t kReportWhileStartingUs = 5000;
constexpr pa_usec_t kReportWhilePlayingUs = 40000;
constexpr pa_usec_t kReportWhilePausedUs = 100000;

double Now() { return static_cast<double>(g_get_monotonic_time()) / G_USEC_PER_SEC; }

std::optional<pa_sample_format_t> PulseFormat(GstAudioFormat format)
{
    switch (format) {
    case GST_AUDIO_FORMAT_S16LE: return PA_SAMPLE_S16LE;
    case GST_AUDIO_FORMAT_S32LE: return PA_SAMPLE_S32LE;
    case GST_AUDIO_FORMAT_F32LE: return PA_SAMPLE_FLOAT32LE;
    default: return std::nullopt;
    }
}

const char* ClientName()
{
    const char* pszName = g_get_prgname();
    return pszName ? pszName : "lyricsync";
}

}  // namespace

// ---- Connection ---------------------------------------------------------------

// The threaded loop signals on every state change; a connection that hangs is
// given up after kConnectSeconds.
bool CPulseStream::WaitUntil(const std::function<bool()>& done,
                             const std::function<bool()>& failed)
{
    double dGiveUp = Now() + kConnectSeconds;
    while (!done()) {
        if (failed() || Now() > dGiveUp) return false;
        pa_threaded_mainloop_unlock(m_pLoop);
        g_usleep(1000);
        pa_threaded_mainloop_lock(m_pLoop);
    }
    return true;
}

bool CPulseStream::ConnectContext()
{
    m_pContext = pa_context_new(pa_threaded_mainloop_get_api(m_pLoop), ClientName());
    if (!m_pContext) return false;
    pa_context_set_state_callback(m_pContext, &CPulseStream::OnContextState, this);
    if (pa_context_connect(m_pContext, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) return false;
    bool bReady = WaitUntil(
        [this] { return pa_context_get_state(m_pContext) == PA_CONTEXT_READY; },
        [this] { return !PA_CONTEXT_IS_GOOD(pa_context_get_state(m_pContext)); });
    if (bReady) {
        m_pReportTimer =
            pa_context_rttime_new(m_pContext, pa_rtclock_now() + kReportWhileStartingUs,
                                  &CPulseStream::OnReportTimer, this);
    }
    return bReady;
}

void CPulseStream::DropContext()
{
    DropStream();
    if (m_pReportTimer) {
        pa_threaded_mainloop_get_api(m_pLoop)->time_free(m_pReportTimer);
        m_pReportTimer = nullptr;
    }
    if (!m_pContext) return;
    pa_context_set_state_callback(m_pContext, nullptr, nullptr);
    pa_context_disconnect(m_pContext);
    pa_context_unref(m_pContext);
    m_pContext = nullptr;
}

bool CPulseStream::OpenStream()
{
    pa_channel_map map;
    pa_channel_map_init_auto(&map, m_spec.channels, PA_CHANNEL_MAP_DEFAULT);
    m_pStream = pa_stream_new(m_pContext, ClientName(), &m_spec, &map);
    if (!m_pStream) return false;
    pa_stream_set_state_callback(m_pStream, &CPulseStream::OnStreamState, this);
    pa_stream_set_write_callback(m_pStream, &CPulseStream::OnWritable, this);
    pa_buffer_attr attr;
    attr.maxlength = static_cast<uint32_t>(-1);
    attr.tlength = static_cast<uint32_t>(pa_usec_to_bytes(kServerBufferUs, &m_spec));
    attr.prebuf = static_cast<uint32_t>(-1);
    attr.minreq = static_cast<uint32_t>(pa_usec_to_bytes(kRequestUs, &m_spec));
    attr.fragsize = static_cast<uint32_t>(-1);
    auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY |
                                                (m_bPaused ? PA_STREAM_START_CORKED : 0));
    if (pa_stream_connect_playback(m_pStream, nullptr, &attr, flags, nullptr, nullptr) < 0) {
        return false;
    }
    return WaitUntil([this] { return pa_stream_get_state(m_pStream) == PA_STREAM_READY; },
                     [this] { return !PA_STREAM_IS_GOOD(pa_stream_get_state(m_pStream)); });
}

void CPulseStream::DropStream()
{
    m_bReportAsked = false;
    if (!m_pStream) return;
    pa_stream_set_state_callback(m_pStream, nullptr, nullptr);
    pa_stream_set_write_callback(m_pStream, nullptr, nullptr);
    pa_stream_disconnect(m_pStream);
    pa_stream_unref(m_pStream);
    m_pStream = nullptr;
}

// The server went away (or never answered): the stream plays on in silence.
void CPulseStream::MarkLost()
{
    if (m_bLost) return;
    m_bLost = true;
    m_pending.clear();
    if (m_heard) WithHeard([](CHeardFrames& heard) { heard.OnLost(Now()); });
    m_dNextReconnect = Now() + kReconnectEverySeconds;
    PostSoundOutput(true);
    pa_threaded_mainloop_signal(m_pLoop, 0);
}

// A new server takes the stream from the next frame on, once the silent
// stream has played every frame accepted so far.
void CPulseStream::TryReconnect()
{
    if (Now() < m_dNextReconnect) return;
    m_dNextReconnect = Now() + kReconnectEverySeconds;
    DropContext();
    if (!ConnectContext() || !OpenStream()) return DropContext();
    WaitUntil([this] { return WithHeard([](CHeardFrames& heard) {
                  return heard.Heard(Now()) >= heard.Accepted(); }); },
              [] { return false; });
    WithHeard([](CHeardFrames& heard) { heard.OnReconnected(Now()); });
    m_bLost = false;
    ReportSoon();
    PostSoundOutput(false);
}

void CPulseStream::PostSoundOutput(bool bLost)
{
    GstStructure* pInfo =
        gst_structure_new(kSoundOutputMessage, "lost", G_TYPE_BOOLEAN, gboolean(bLost), nullptr);
    gst_element_post_message(m_pSink, gst_message_new_element(GST_OBJECT(m_pSink), pInfo));
}

void CPulseStream::OnContextState(pa_context* pContext, void* pSelf)
{
    auto& self = *static_cast<CPulseStream*>(pSelf);
    if (pContext == self.m_pContext && !PA_CONTEXT_IS_GOOD(pa_context_get_state(pContext))) {
        self.MarkLost();
    }
    pa_threaded_mainloop_signal(self.m_pLoop, 0);
}

void CPulseStream::OnStreamState(pa_stream* pStream, void* pSelf)
{
    auto& self = *static_cast<CPulseStream*>(pSelf);
    if (pStream == self.m_pStream && !PA_STREAM_IS_GOOD(pa_stream_get_state(pStream))) {
        self.MarkLost();
    }
    pa_threaded_mainloop_signal(self.m_pLoop, 0);
}

void CPulseStream::OnWritable(pa_stream*, size_t, void* pSelf)
{
    pa_threaded_mainloop_signal(static_cast<CPulseStream*>(pSelf)->m_pLoop, 0);
}

// ---- Where the server is --------------------------------------------------------

pa_usec_t CPulseStream::ReportInterval()
{
    if (m_bPaused || m_bLost) return kReportWhilePausedUs;
    bool bMoving = m_heard && WithHeard([](CHeardFrames& heard) { return heard.IsMoving(); });
    return bMoving ? kReportWhilePlayingUs : kReportWhileStartingUs;
}

void CPulseStream::OnReportTimer(pa_mainloop_api*, pa_time_event* pTimer, const struct timeval*,
                                 void* pSelf)
{
    auto& self = *static_cast<CPulseStream*>(pSelf);
    self.AskForReport();
    pa_context_rttime_restart(self.m_pContext, pTimer, pa_rtclock_now() + self.ReportInterval());
}

// After a change the count waits for a report: the next one comes at once.
void CPulseStream::ReportSoon()
{
    if (m_pReportTimer) pa_context_rttime_restart(m_pContext, m_pReportTimer, pa_rtclock_now());
}

// One question at a time, so that its answer is known to belong to the epoch
// it was asked in.
void CPulseStream::AskForReport()
{
    if (m_bReportAsked || m_bLost || !m_pStream || !m_heard) return;
    if (pa_stream_get_state(m_pStream) != PA_STREAM_READY) return;
    // A paused stream stays where its first report put it.
    if (m_bPaused && WithHeard([](CHeardFrames& heard) { return heard.HasReport(); })) return;
    pa_operation* pAsked =
        pa_stream_update_timing_info(m_pStream, &CPulseStream::OnReportDone, this);
    if (!pAsked) return;
    pa_operation_unref(pAsked);
    m_bReportAsked = true;
    m_nReportEpoch = WithHeard([](CHeardFrames& heard) { return heard.Epoch(); });
}

void CPulseStream::OnReportDone(pa_stream* pStream, int nSuccess, void* pSelf)
{
    auto& self = *static_cast<CPulseStream*>(pSelf);
    if (pStream != self.m_pStream) return;
    self.m_bReportAsked = false;
    if (nSuccess) self.OnReport(pStream);
}

void CPulseStream::OnReport(pa_stream* pStream)
{
    const pa_timing_info* pTiming = pa_stream_get_timing_info(pStream);
    if (!pTiming || pTiming->read_index_corrupt || !m_heard) return;
    int64_t nRead = pTiming->read_index / m_nFrameBytes;
    auto nInSink = static_cast<int64_t>(pTiming->sink_usec * m_spec.rate / PA_USEC_PER_SEC);
    double dAge = static_cast<double>(pa_timeval_age(&pTiming->timestamp)) / PA_USEC_PER_SEC;
    double dAt = Now() - dAge;
    WithHeard([&](CHeardFrames& heard) { heard.OnReport(m_nReportEpoch, nRead, nInSink, dAt); });
}

// ---- What GStreamer asks of the sink ----------------------------------------------

bool CPulseStream::Open()
{
    m_pLoop = pa_threaded_mainloop_new();
    if (!m_pLoop || pa_threaded_mainloop_start(m_pLoop) < 0) return false;
    CLoopLock lock(m_pLoop);
    if (!ConnectContext()) MarkLost();
    return true;
}

bool CPulseStream::Prepare(const GstAudioRingBufferSpec& ringSpec)
{
    std::optional<pa_sample_format_t> format = PulseFormat(GST_AUDIO_INFO_FORMAT(&ringSpec.info));
    if (!format) return false;
    m_spec.format = *format;
    m_spec.rate = static_cast<uint32_t>(GST_AUDIO_INFO_RATE(&ringSpec.info));
    m_spec.channels = static_cast<uint8_t>(GST_AUDIO_INFO_CHANNELS(&ringSpec.info));
    m_nFrameBytes = GST_AUDIO_INFO_BPF(&ringSpec.info);
    {
        std::lock_guard<std::mutex> lock(m_heardMutex);
        m_heard.emplace(static_cast<int>(m_spec.rate));
    }
    CLoopLock lock(m_pLoop);
    m_pending.clear();
    // GStreamer starts the ring buffer without a call: the first write starts it.
    m_bStarted = false;
    m_bPaused = true;
    WithHeard([](CHeardFrames& heard) { heard.OnPause(Now()); });
    if (m_bLost) {
        WithHeard([](CHeardFrames& heard) { heard.OnLost(Now()); });
    } else if (!OpenStream()) {
        MarkLost();
    }
    return true;
}

bool CPulseStream::Unprepare()
{
    if (m_pLoop) {
        CLoopLock lock(m_pLoop);
        DropStream();
        m_pending.clear();
    }
    std::lock_guard<std::mutex> lock(m_heardMutex);
    m_heard.reset();
    return true;
}

bool CPulseStream::Close()
{
    if (!m_pLoop) return true;
    {
        CLoopLock lock(m_pLoop);
        DropContext();
    }
    pa_threaded_mainloop_stop(m_pLoop);
    pa_threaded_mainloop_free(m_pLoop);
    m_pLoop = nullptr;
    m_bLost = false;
    return true;
}

// Hands the frames to the server, waiting for room, unless playback pauses
// first: then they wait for the resume. Without a server they play silently.
int CPulseStream::Write(const guint8* pData, guint nLength)
{
    int64_t nFrames = nLength / m_nFrameBytes;
    {
        CLoopLock lock(m_pLoop);
        if (m_bLost) TryReconnect();
        if (!m_bStarted) Start();
        WithHeard([nFrames](CHeardFrames& heard) { heard.OnAccepted(nFrames); });
        if (!m_bLost) {
            m_pending.insert(m_pending.end(), pData, pData + nFrames * m_nFrameBytes);
            SendPending();
        }
    }
    if (m_bLost) PlaySilently();
    return static_cast<int>(nLength);
}

void CPulseStream::SendPending()
{
    while (!m_pending.empty() && !m_bPaused && !m_bLost) {
        size_t nWritable = pa_stream_writable_size(m_pStream);
        if (nWritable == static_cast<size_t>(-1)) return MarkLost();
        nWritable -= nWritable % m_nFrameBytes;
        if (nWritable == 0) {
            pa_threaded_mainloop_wait(m_pLoop);
            continue;
        }
        size_t nSend = std::min(nWritable, m_pending.size());
        if (pa_stream_write(m_pStream, m_pending.data(), nSend, nullptr, 0, PA_SEEK_RELATIVE) < 0) {
            return MarkLost();
        }
        m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<long>(nSend));
    }
}

// Takes frames at the pace of a sound card, a little ahead of the clock.
void CPulseStream::PlaySilently()
{
    auto nAhead = static_cast<int64_t>(kSilentAheadSeconds * m_spec.rate);
    while (!m_bPaused) {
        int64_t nWaiting = WithHeard(
            [](CHeardFrames& heard) { return heard.Accepted() - heard.Heard(Now()); });
        if (nWaiting <= nAhead) return;
        int64_t nWaitUs = (nWaiting - nAhead) * 1000000 / m_spec.rate;
        g_usleep(static_cast<gulong>(std::min<int64_t>(5000, nWaitUs) + 1));
    }
}

// The clock GStreamer builds on this: frames done minus the delay, which makes
// it the frames heard.
guint CPulseStream::Delay(GstAudioRingBuffer* pRing)
{
    std::lock_guard<std::mutex> lock(m_heardMutex);
    if (!m_heard || !pRing) return 0;
    int64_t nHeard = m_heard->Heard(Now());
    auto nDone = static_cast<int64_t>(gst_audio_ring_buffer_samples_done(pRing));
    return static_cast<guint>(std::clamp<int64_t>(nDone - nHeard, 0, INT_MAX));
}

// With the loop locked.
void CPulseStream::Cork(bool bCork)
{
    m_bPaused = bCork;
    if (m_pStream && !m_bLost) {
        if (pa_operation* pCorked = pa_stream_cork(m_pStream, bCork ? 1 : 0, nullptr, nullptr)) {
            pa_operation_unref(pCorked);
        }
    }
    if (m_heard) {
        WithHeard([bCork](CHeardFrames& heard) {
            if (bCork) heard.OnPause(Now()); else heard.OnResume(Now());
        });
    }
    ReportSoon();
    pa_threaded_mainloop_signal(m_pLoop, 0);
}

void CPulseStream::Start()
{
    m_bStarted = true;
    Cork(false);
}

void CPulseStream::Pause()
{
    CLoopLock lock(m_pLoop);
    Cork(true);
}

void CPulseStream::Resume()
{
    CLoopLock lock(m_pLoop);
    Start();
}

// A flush (a seek): what the server holds is thrown away with its stream, and
// a new stream takes what comes next.
void CPulseStream::Drop()
{
    if (!m_pLoop) return;
    CLoopLock lock(m_pLoop);
    m_pending.clear();
    if (!m_heard) return;
    WithHeard([](CHeardFrames& heard) { heard.OnDrop(Now()); });
    if (m_bLost || !m_pContext) return;
    DropStream();
    if (!OpenStream()) return MarkLost();
    ReportSoon();
}

bool PulseServerAnswers()
{
    pa_mainloop* pLoop = pa_mainloop_new();
    if (!pLoop) return false;
    pa_context* pContext = pa_context_new(pa_mainloop_get_api(pLoop), ClientName());
    bool bReady = false;
    if (pContext && pa_context_connect(pContext, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0) {
        double dGiveUp = Now() + kConnectSeconds;
        pa_context_state_t state = PA_CONTEXT_CONNECTING;
        while (PA_CONTEXT_IS_GOOD(state) && state != PA_CONTEXT_READY && Now() < dGiveUp) {
            pa_mainloop_iterate(pLoop, 0, nullptr);
            g_usleep(500);
            state = pa_context_get_state(pContext);
        }
        bReady = state == PA_CONTEXT_READY;
        pa_context_disconnect(pContext);
    }
    if (pContext) pa_context_unref(pContext);
    pa_mainloop_free(pLoop);
    return bReady;
}
