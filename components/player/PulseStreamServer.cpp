// The server side of CPulseStream (PulseStream.h): the stream on the shared
// connection, its rejoining a server that came back, and the reports, all on
// PulseAudio's loop thread or with its loop locked.

#include "components/player/PulseOutput.h"
#include "components/player/PulseStream.h"
#include "components/player/PulseStreamShared.h"

using namespace pulse_stream;

// ---- The stream on the connection ------------------------------------------------

void CPulseStream::OnWaitTimer(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* pSelf)
{
    auto& self = *static_cast<CPulseStream*>(pSelf);
    self.m_bWaitOver = true;
    pa_threaded_mainloop_signal(self.m_pLoop, 0);
}

// Every callback signals the loop; a connection or a stream that hangs is
// given up after kConnectSeconds, when the wait timer signals.
bool CPulseStream::WaitUntil(const std::function<bool()>& done,
                             const std::function<bool()>& failed)
{
    m_bWaitOver = false;
    auto nGiveUpUs = static_cast<pa_usec_t>(kConnectSeconds * PA_USEC_PER_SEC);
    m_pConnection->StartTimer(m_pWaitTimer, nGiveUpUs);
    bool bDone = false;
    while (!(bDone = done()) && !failed() && !m_bWaitOver) pa_threaded_mainloop_wait(m_pLoop);
    m_pConnection->StopTimer(m_pWaitTimer);
    return bDone;
}

// The context goes: the stream on it goes first (its callbacks point here),
// and the song plays on in silence.
void CPulseStream::OnServerGone()
{
    DropStream();
    MarkLost();
}

// A server back after a loss takes the stream again.
void CPulseStream::OnServerBack()
{
    if (!m_bLost) return;
    if (m_nFrameBytes == 0) return OnRejoined();
    if (!OpenStream(true)) ReconnectSoon();
}

// Starts a stream; OnStreamState follows it.
// A stream that rejoins a song playing on in silence gets frames at the pace
// they are heard: it starts as soon as it has any, so that its sound joins the
// song where the song is.
bool CPulseStream::OpenStream(bool bRejoin)
{
    pa_channel_map map;
    pa_channel_map_init_auto(&map, m_spec.channels, PA_CHANNEL_MAP_DEFAULT);
    m_pStream = pa_stream_new(m_pConnection->Context(), ClientName(), &m_spec, &map);
    if (!m_pStream) return false;
    pa_stream_set_state_callback(m_pStream, &CPulseStream::OnStreamState, this);
    pa_stream_set_write_callback(m_pStream, &CPulseStream::OnWritable, this);
    pa_buffer_attr attr;
    attr.maxlength = static_cast<uint32_t>(-1);
    attr.tlength = static_cast<uint32_t>(pa_usec_to_bytes(kServerBufferUs, &m_spec));
    attr.prebuf = bRejoin ? static_cast<uint32_t>(pa_usec_to_bytes(kRequestUs, &m_spec))
                          : static_cast<uint32_t>(-1);
    attr.minreq = static_cast<uint32_t>(pa_usec_to_bytes(kRequestUs, &m_spec));
    attr.fragsize = static_cast<uint32_t>(-1);
    m_readBase = 0;
    m_nSentBytes = 0;
    auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY |
                                                (m_bPaused ? PA_STREAM_START_CORKED : 0));
    return pa_stream_connect_playback(m_pStream, nullptr, &attr, flags, nullptr, nullptr) >= 0;
}

// A stream the server refuses while it is there is an error, not a loss.
bool CPulseStream::WaitForStream()
{
    m_bOpening = true;
    m_bRefused = false;
    // A server that goes meanwhile takes the stream with it.
    auto state = [this] { return m_pStream ? pa_stream_get_state(m_pStream) : PA_STREAM_FAILED; };
    bool bReady = OpenStream(false) &&
                  WaitUntil([&state] { return state() == PA_STREAM_READY; },
                            [&state] { return !PA_STREAM_IS_GOOD(state()); });
    m_bOpening = false;
    if (bReady) LeadInWithSilence();
    if (!bReady && !m_bRefused) MarkLost();
    return bReady || !m_bRefused;
}

// Which server it is comes before the stream is ready (the connection asked
// first, and the server answers in turn), while a first stream's count has had
// no report yet to tell.
void CPulseStream::LeadInWithSilence()
{
    bool bCycles = m_pConnection->IsPipeWire();
    auto nFrames = WithHeard(
        [bCycles](CHeardFrames& heard) {
            heard.SetCycleReports(bCycles);
            if (!bCycles) return int64_t(0);
            auto nLeadIn = static_cast<int64_t>(kCycleLeadInSeconds * heard.Rate());
            heard.OnSilenceFirst(nLeadIn);
            return nLeadIn;
        },
        int64_t(0));
    m_nHoleBytes = nFrames * m_nFrameBytes;
}

// The server drops what it holds of the stream; the next byte sent goes where
// it reads next, and it waits for a little of the stream before it plays on.
void CPulseStream::FlushStream()
{
    if (pa_operation* pFlushed = pa_stream_flush(m_pStream, nullptr, nullptr)) {
        pa_operation_unref(pFlushed);
    }
    m_readBase.reset();
    m_nSentBytes = 0;
    m_nHoleBytes = 0;
}

void CPulseStream::DropStream()
{
    m_bReportAsked = false;
    m_nHoleBytes = 0;
    if (!m_pStream) return;
    pa_stream_set_state_callback(m_pStream, nullptr, nullptr);
    pa_stream_set_write_callback(m_pStream, nullptr, nullptr);
    pa_stream_disconnect(m_pStream);
    pa_stream_unref(m_pStream);
    m_pStream = nullptr;
}

// The server went away (or never answered, or stopped playing the stream):
// the stream plays on in silence, and the connection starts over.
void CPulseStream::MarkLost()
{
    if (m_bLost) return;
    m_bLost = true;
    m_pending.clear();
    WithHeard([](CHeardFrames& heard) { heard.OnLost(Now()); });
    PostSoundOutput(true);
    ReconnectSoon();
    pa_threaded_mainloop_signal(m_pLoop, 0);
}

void CPulseStream::ReconnectSoon() { m_pConnection->StartOverSoon(); }

// A new server took the stream: it takes the frames from the next one on,
// and the count runs on in silence until it plays them.
void CPulseStream::OnRejoined()
{
    m_pending.clear();
    WithHeard([](CHeardFrames& heard) { heard.OnReconnected(Now()); });
    m_bLost = false;
    ReportSoon();
    PostSoundOutput(false);
    pa_threaded_mainloop_signal(m_pLoop, 0);
}

void CPulseStream::PostSoundOutput(bool bLost)
{
    GstStructure* pInfo =
        gst_structure_new(kSoundOutputMessage, "lost", G_TYPE_BOOLEAN, gboolean(bLost), nullptr);
    gst_element_post_message(m_pSink, gst_message_new_element(GST_OBJECT(m_pSink), pInfo));
}

void CPulseStream::OnStreamState(pa_stream* pStream, void* pSelf)
{
    auto& self = *static_cast<CPulseStream*>(pSelf);
    if (pStream == self.m_pStream) {
        pa_stream_state_t state = pa_stream_get_state(pStream);
        bool bServerThere = self.m_pConnection->IsReady();
        if (state == PA_STREAM_READY && self.m_bLost) {
            self.OnRejoined();
        } else if (!PA_STREAM_IS_GOOD(state)) {
            if (self.m_bOpening && bServerThere) {
                self.m_bRefused = true;
            } else if (self.m_bLost) {
                self.ReconnectSoon();
            } else {
                self.MarkLost();
            }
        }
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
    bool bMoving = WithHeard([](CHeardFrames& heard) { return heard.IsMoving(); }, false);
    return bMoving ? kReportWhilePlayingUs : kReportWhileStartingUs;
}

void CPulseStream::OnReportTimer(pa_mainloop_api*, pa_time_event* pTimer, const struct timeval*,
                                 void* pSelf)
{
    auto& self = *static_cast<CPulseStream*>(pSelf);
    self.GiveUpAStuckRejoin();
    self.AskForReport();
    self.m_pConnection->StartTimer(pTimer, self.ReportInterval());
}

void CPulseStream::GiveUpAStuckRejoin()
{
    if (m_bLost || m_bPaused) return;
    bool bStuck = WithHeard(
        [](CHeardFrames& heard) {
            return heard.IsRejoining() && heard.IsRejoinWriting() &&
                   Now() - heard.RejoinWritingSince() > kRejoinGiveUpSeconds;
        },
        false);
    if (!bStuck) return;
    DropStream();
    MarkLost();
}

// After a change the count waits for a report: the next one comes at once.
void CPulseStream::ReportSoon()
{
    if (m_pReportTimer) m_pConnection->StartTimer(m_pReportTimer, 0);
}

// One question at a time, so that its answer is known to belong to the epoch
// it was asked in.
void CPulseStream::AskForReport()
{
    if (m_bReportAsked || m_bLost || !m_pStream) return;
    if (pa_stream_get_state(m_pStream) != PA_STREAM_READY) return;
    std::optional<unsigned> epoch = WithHeard(
        [this](CHeardFrames& heard) -> std::optional<unsigned> {
            // A paused stream stays where its first report put it.
            if (m_bPaused && heard.HasReport()) return std::nullopt;
            return heard.Epoch();
        },
        std::optional<unsigned>());
    if (!epoch) return;
    pa_operation* pAsked =
        pa_stream_update_timing_info(m_pStream, &CPulseStream::OnReportDone, this);
    if (!pAsked) return;
    pa_operation_unref(pAsked);
    m_bReportAsked = true;
    m_nReportEpoch = *epoch;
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
    if (!pTiming || pTiming->read_index_corrupt || m_nFrameBytes == 0) return;
    std::optional<int64_t> read = FramesRead(*pTiming);
    if (!read) return;
    int64_t nRead = *read;
    auto nInSink = static_cast<int64_t>(pTiming->sink_usec * m_spec.rate / PA_USEC_PER_SEC);
    double dAge = static_cast<double>(pa_timeval_age(&pTiming->timestamp)) / PA_USEC_PER_SEC;
    double dAt = Now() - dAge;
    bool bCycleReports = m_pConnection->IsPipeWire();
    WithHeard([&](CHeardFrames& heard) {
        heard.SetCycleReports(bCycleReports);
        heard.OnReport(m_nReportEpoch, nRead, nInSink, dAt);
    });
}

// Frames the server has read of those sent since the stream started or was
// last flushed. After a flush, the first report asked for since tells where
// they began: its write index, less what was sent meanwhile (libpulse counts
// what was written after the question into the answer).
std::optional<int64_t> CPulseStream::FramesRead(const pa_timing_info& timing)
{
    if (!m_readBase) {
        bool bAskedSince = WithHeard([this](CHeardFrames& heard) { return heard.Epoch() == m_nReportEpoch; }, false);
        if (timing.write_index_corrupt || !bAskedSince) return std::nullopt;
        m_readBase = timing.write_index - m_nSentBytes;
    }
    return (timing.read_index - *m_readBase) / m_nFrameBytes;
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
