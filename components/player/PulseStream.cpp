#include "components/player/PulseStream.h"

#include "components/player/PulseStreamShared.h"

#include <algorithm>
#include <climits>

using namespace pulse_stream;

namespace {

std::optional<pa_sample_format_t> PulseFormat(GstAudioFormat format)
{
    switch (format) {
    case GST_AUDIO_FORMAT_S16LE: return PA_SAMPLE_S16LE;
    case GST_AUDIO_FORMAT_S32LE: return PA_SAMPLE_S32LE;
    case GST_AUDIO_FORMAT_F32LE: return PA_SAMPLE_FLOAT32LE;
    default: return std::nullopt;
    }
}

// A server back after a loss gets frames once it is about to play them; then
// `nHole` frames of silence go first.
bool ServerWaits(CHeardFrames& heard, int64_t& nHole)
{
    if (!heard.IsRejoining() || heard.IsRejoinWriting()) return false;
    auto nLead = static_cast<int64_t>(kSilentAheadSeconds * heard.Rate());
    if (!heard.TakesFramesWithin(Now(), nLead)) return true;
    nHole = heard.OnRejoinWrite(Now());
    return false;
}

}  // namespace

// ---- What GStreamer asks of the sink ----------------------------------------------

// On a connection still on its way, waits for it.
bool CPulseStream::Open()
{
    if (!m_pConnection) m_pConnection = std::make_shared<CPulseConnection>();
    if (!m_pConnection->Loop()) return false;
    m_pLoop = m_pConnection->Loop();
    CLoopLock lock(m_pLoop);
    m_pConnection->Join(*this);
    m_pWaitTimer = m_pConnection->NewTimer(&CPulseStream::OnWaitTimer, this);
    m_pReportTimer = m_pConnection->NewTimer(&CPulseStream::OnReportTimer, this);
    m_pConnection->StartTimer(m_pReportTimer, kReportWhileStartingUs);
    WaitUntil([this] { return !m_pConnection->IsConnecting(); }, [] { return false; });
    if (!m_pConnection->IsReady()) MarkLost();
    return true;
}

bool CPulseStream::Prepare(const GstAudioRingBufferSpec& ringSpec)
{
    std::optional<pa_sample_format_t> format = PulseFormat(GST_AUDIO_INFO_FORMAT(&ringSpec.info));
    if (!format) return false;
    CLoopLock lock(m_pLoop);
    m_spec.format = *format;
    m_spec.rate = static_cast<uint32_t>(GST_AUDIO_INFO_RATE(&ringSpec.info));
    m_spec.channels = static_cast<uint8_t>(GST_AUDIO_INFO_CHANNELS(&ringSpec.info));
    m_nFrameBytes = GST_AUDIO_INFO_BPF(&ringSpec.info);
    {
        std::lock_guard<std::mutex> heardLock(m_heardMutex);
        m_heard.emplace(static_cast<int>(m_spec.rate));
    }
    m_pending.clear();
    // GStreamer starts the ring buffer without a call: the first write starts it.
    m_bStarted = false;
    m_bPaused = true;
    WithHeard([](CHeardFrames& heard) { heard.OnPause(Now()); });
    if (m_bLost) {
        WithHeard([](CHeardFrames& heard) { heard.OnLost(Now()); });
    } else if (!WaitForStream()) {
        GST_ELEMENT_ERROR(m_pSink, RESOURCE, SETTINGS, ("The sound server refused the format."),
                          ("%s", pa_strerror(pa_context_errno(m_pConnection->Context()))));
        DropStream();
        return false;
    }
    return true;
}

bool CPulseStream::Unprepare()
{
    if (!m_pLoop) return true;
    CLoopLock lock(m_pLoop);
    DropStream();
    m_pending.clear();
    m_nFrameBytes = 0;
    std::lock_guard<std::mutex> heardLock(m_heardMutex);
    m_heard.reset();
    return true;
}

// The connection stays for the player's other sinks.
bool CPulseStream::Close()
{
    if (!m_pLoop) return true;
    CLoopLock lock(m_pLoop);
    DropStream();
    m_pConnection->FreeTimer(m_pWaitTimer);
    m_pConnection->FreeTimer(m_pReportTimer);
    m_pConnection->Leave(*this);
    m_pLoop = nullptr;
    m_bLost = false;
    return true;
}

// Hands the frames to the server, waiting for room, unless playback pauses
// first: then they wait for the resume. Without a server they play silently.
int CPulseStream::Write(const guint8* pData, guint nLength)
{
    {
        CLoopLock lock(m_pLoop);
        int64_t nFrames = nLength / m_nFrameBytes;
        if (!m_bStarted) Start();
        int64_t nHole = 0;
        bool bServerWaits = WithHeard(
            [nFrames, &nHole](CHeardFrames& heard) {
                bool bWaits = ServerWaits(heard, nHole);
                heard.OnAccepted(nFrames);
                return bWaits;
            },
            false);
        m_nHoleBytes += nHole * m_nFrameBytes;
        if (!m_bLost && !bServerWaits) {
            m_pending.insert(m_pending.end(), pData, pData + nFrames * m_nFrameBytes);
            SendPending();
        }
    }
    PlaySilently();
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
        if (pa_stream_write(m_pStream, m_pending.data(), nSend, nullptr, m_nHoleBytes,
                            PA_SEEK_RELATIVE) < 0) {
            return MarkLost();
        }
        m_nSentBytes += m_nHoleBytes + static_cast<int64_t>(nSend);
        m_nHoleBytes = 0;
        m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<long>(nSend));
    }
}

// Without a server, and until a new one plays, takes frames at the pace of a
// sound card, a little ahead of the clock.
void CPulseStream::PlaySilently()
{
    auto nAhead = static_cast<int64_t>(kSilentAheadSeconds * m_spec.rate);
    while (!m_bPaused) {
        int64_t nWaiting = WithHeard(
            [this](CHeardFrames& heard) {
                bool bSilent = m_bLost || heard.IsRejoining();
                return bSilent ? heard.Accepted() - heard.Heard(Now()) : int64_t(0);
            },
            int64_t(0));
        if (nWaiting <= nAhead) return;
        int64_t nWaitUs = (nWaiting - nAhead) * 1000000 / m_spec.rate;
        g_usleep(static_cast<gulong>(std::min<int64_t>(5000, nWaitUs) + 1));
    }
}

// The clock GStreamer builds on this: frames done minus the delay, which makes
// it the frames heard.
guint CPulseStream::Delay(GstAudioRingBuffer* pRing)
{
    if (!pRing) return 0;
    auto nDone = static_cast<int64_t>(gst_audio_ring_buffer_samples_done(pRing));
    int64_t nHeard = WithHeard([](CHeardFrames& heard) { return heard.Heard(Now()); }, nDone);
    return static_cast<guint>(std::clamp<int64_t>(nDone - nHeard, 0, INT_MAX));
}

int64_t CPulseStream::HeardFrames()
{
    return WithHeard([](CHeardFrames& heard) { return heard.Heard(Now()); }, int64_t(0));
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
    WithHeard([bCork](CHeardFrames& heard) {
        if (bCork) heard.OnPause(Now()); else heard.OnResume(Now());
    });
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

// A flush (a seek): what the server holds is thrown away, and the same stream
// plays what comes next, as soon as the server has it. A new stream would keep
// the seek waiting for the server to set it up (and PipeWire's session manager
// to link it), and meanwhile leave the server's sink with no stream of ours,
// free to slow down to its idle latency. A stream that rejoined a server and
// has not played yet is made anew, as it would be on its first play.
void CPulseStream::Drop()
{
    if (!m_pLoop) return;
    CLoopLock lock(m_pLoop);
    m_pending.clear();
    if (m_nFrameBytes == 0) return;
    bool bRejoining = WithHeard([](CHeardFrames& heard) { return heard.IsRejoining(); }, false);
    WithHeard([](CHeardFrames& heard) { heard.OnDrop(Now()); });
    if (m_bLost) return;
    if (m_pStream && !bRejoining) {
        FlushStream();
        ReportSoon();
        return;
    }
    DropStream();
    if (WaitForStream()) ReportSoon();
}

