/*
 * Measures a file's length by running it through a parse-only pipeline into a fake sink that
 * ignores the clock. A buffer probe on that sink records the latest frame end on a streaming
 * thread. The bus watch brings end of stream or error to the context thread, where Finish hands
 * the result to the callback at most once. Build must succeed before the watch is attached and the
 * pipeline is set playing.
 */
#include "components/player/GstLengthScan.h"

#include <QObject>

CGstLengthScan::CGstLengthScan(QObject* pContext, Done done)
    : m_pContext(pContext), m_done(std::move(done))
{
}

CGstLengthScan::~CGstLengthScan()
{
    // Stops the streaming threads before the watch and the probe's target go.
    if (m_pPipeline) gst_element_set_state(m_pPipeline.get(), GST_STATE_NULL);
}

bool CGstLengthScan::Start(const std::string& strPath)
{
    bool bStarted = Build(strPath);
    if (bStarted) {
        m_pWatch = std::make_unique<CGstBusWatch>(
            m_pPipeline.get(), m_pContext, [this](GstMessage* pMessage) { OnMessage(pMessage); });
        // The watch is attached before PLAYING so that an early error or end of stream is not
        // missed.
        bStarted = gst_element_set_state(m_pPipeline.get(), GST_STATE_PLAYING) !=
                   GST_STATE_CHANGE_FAILURE;
    }
    // Clearing the callback here makes Finish ignore any later bus message for a scan that
    // reported it did not start.
    if (!bStarted) m_done = nullptr;
    return bStarted;
}

bool CGstLengthScan::Build(const std::string& strPath)
{
    m_pPipeline = AdoptPipeline(gst_parse_launch(
        "filesrc name=source ! parsebin ! fakesink name=frames sync=false", nullptr));
    if (!m_pPipeline) return false;
    GstElementPtr pSource(gst_bin_get_by_name(GST_BIN(m_pPipeline.get()), "source"));
    GstElementPtr pFrames(gst_bin_get_by_name(GST_BIN(m_pPipeline.get()), "frames"));
    if (!pSource || !pFrames) return false;
    g_object_set(pSource.get(), "location", strPath.c_str(), nullptr);
    GstPadPtr pPad(gst_element_get_static_pad(pFrames.get(), "sink"));
    gst_pad_add_probe(pPad.get(), GST_PAD_PROBE_TYPE_BUFFER, &CGstLengthScan::OnBuffer, this,
                      nullptr);
    return true;
}

GstPadProbeReturn CGstLengthScan::OnBuffer(GstPad*, GstPadProbeInfo* pInfo, gpointer pScan)
{
    GstBuffer* pBuffer = GST_PAD_PROBE_INFO_BUFFER(pInfo);
    if (!GST_BUFFER_PTS_IS_VALID(pBuffer)) return GST_PAD_PROBE_OK;
    GstClockTime frameEnd = GST_BUFFER_PTS(pBuffer);
    // A frame starting at 2.0 s and lasting 26 ms ends at 2.026 s; without a valid duration, only
    // its start counts.
    if (GST_BUFFER_DURATION_IS_VALID(pBuffer)) frameEnd += GST_BUFFER_DURATION(pBuffer);
    auto& latestEnd = static_cast<CGstLengthScan*>(pScan)->m_nEnd;
    auto nEnd = static_cast<gint64>(frameEnd);
    if (nEnd > latestEnd.load()) latestEnd.store(nEnd);  // one streaming thread writes
    return GST_PAD_PROBE_OK;
}

// At the end every frame has passed; no frame at all means nothing was parsed.
void CGstLengthScan::OnMessage(GstMessage* pMessage)
{
    GstMessageType type = GST_MESSAGE_TYPE(pMessage);
    if (type != GST_MESSAGE_EOS && type != GST_MESSAGE_ERROR) return;
    gint64 nEnd = m_nEnd.load();
    // An end of zero after EOS means no frame carried a timestamp, so it is reported like an
    // error.
    if (type == GST_MESSAGE_EOS && nEnd > 0) return Finish(NanosecondsToSeconds(nEnd));
    Finish(std::nullopt);
}

void CGstLengthScan::Finish(std::optional<double> length)
{
    if (!m_done) return;
    // Moved out first: the receiver may destroy this scan.
    Done done = std::move(m_done);
    m_done = nullptr;
    done(length);
}
