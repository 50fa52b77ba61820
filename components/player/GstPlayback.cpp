/*
 * Wraps one playbin pipeline with an optional caller-supplied audio sink, a scaletempo filter when
 * that plugin exists, and a bus watch that delivers messages on the caller's thread. Position,
 * duration and clock readings come back in seconds, or as nothing when the pipeline cannot answer.
 */
#include "components/player/GstPlayback.h"

namespace {

// playbin's GstPlayFlags (not in a public header): audio, with volume in software.
constexpr guint kPlayFlagAudio = 1u << 1;
constexpr guint kPlayFlagSoftVolume = 1u << 4;

}  // namespace

CGstPlayback::CGstPlayback(const std::string& strUri, GstElement* pAudioSink, QObject* pContext,
                           CGstBusWatch::Handler handler)
    : m_pPlaybin(AdoptPipeline(gst_element_factory_make("playbin", nullptr)))
{
    if (!m_pPlaybin) {
        // With no playbin to own it, the sink's floating reference is sunk and dropped here so it
        // is not leaked.
        if (pAudioSink) gst_object_unref(gst_object_ref_sink(pAudioSink));
        return;
    }
    m_pAudioSink = pAudioSink;
    g_object_set(m_pPlaybin.get(), "uri", strUri.c_str(), "flags",
                 kPlayFlagAudio | kPlayFlagSoftVolume, nullptr);
    // With no sink given, playbin picks its own.
    if (m_pAudioSink) g_object_set(m_pPlaybin.get(), "audio-sink", m_pAudioSink, nullptr);
    // The filter is optional: when the factory is missing, playback is set up without it.
    if (GstElement* pTempo = gst_element_factory_make("scaletempo", nullptr)) {
        g_object_set(m_pPlaybin.get(), "audio-filter", pTempo, nullptr);
    }
    m_pWatch = std::make_unique<CGstBusWatch>(m_pPlaybin.get(), pContext, std::move(handler));
}

CGstPlayback::~CGstPlayback()
{
    // Stops the streaming threads before the watch goes.
    if (m_pPlaybin) gst_element_set_state(m_pPlaybin.get(), GST_STATE_NULL);
}

void CGstPlayback::SetState(GstState state) const
{
    gst_element_set_state(m_pPlaybin.get(), state);
}

bool CGstPlayback::IsPlaying() const
{
    GstState current = GST_STATE_NULL;
    // A zero timeout reads the current state without waiting for a pending asynchronous change.
    gst_element_get_state(m_pPlaybin.get(), &current, nullptr, 0);
    return current == GST_STATE_PLAYING;
}

bool CGstPlayback::IsPrerolling() const
{
    GstState current = GST_STATE_NULL;
    GstState pending = GST_STATE_VOID_PENDING;
    GstStateChangeReturn result = gst_element_get_state(m_pPlaybin.get(), &current, &pending, 0);
    // Prerolling means a change toward PAUSED is still in progress.
    return result == GST_STATE_CHANGE_ASYNC && pending == GST_STATE_PAUSED;
}

std::optional<double> CGstPlayback::QueryPosition() const
{
    gint64 nPosition = 0;
    if (!gst_element_query_position(m_pPlaybin.get(), GST_FORMAT_TIME, &nPosition)) return {};
    return NanosecondsToSeconds(nPosition);
}

std::optional<double> CGstPlayback::QueryDuration() const
{
    gint64 nDuration = 0;
    if (!gst_element_query_duration(m_pPlaybin.get(), GST_FORMAT_TIME, &nDuration)) return {};
    // A zero or negative duration is treated as unknown.
    if (nDuration <= 0) return {};
    return NanosecondsToSeconds(nDuration);
}

std::optional<double> CGstPlayback::ClockSeconds() const
{
    GstClockPtr pClock(gst_pipeline_get_clock(GST_PIPELINE(m_pPlaybin.get())));
    if (!pClock) return {};
    return NanosecondsToSeconds(static_cast<gint64>(gst_clock_get_time(pClock.get())));
}

bool CGstPlayback::Seek(double dSeconds, double dRate) const
{
    // Flushing discards queued data so the jump takes effect at once; accurate aims at the exact
    // time rather than a nearby keyframe. The stop is left unset.
    auto flags = static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE);
    return gst_element_seek(m_pPlaybin.get(), dRate, GST_FORMAT_TIME, flags, GST_SEEK_TYPE_SET,
                            SecondsToNanoseconds(dSeconds), GST_SEEK_TYPE_NONE,
                            GST_CLOCK_TIME_NONE);
}

void CGstPlayback::SetVolume(double dLinear) const
{
    g_object_set(m_pPlaybin.get(), "volume", dLinear, nullptr);
}

void CGstPlayback::SetMute(bool bMute) const
{
    g_object_set(m_pPlaybin.get(), "mute", gboolean(bMute), nullptr);
}

int CGstPlayback::AudioStreamCount() const
{
    gint nStreams = 0;
    g_object_get(m_pPlaybin.get(), "n-audio", &nStreams, nullptr);
    return nStreams;
}

bool CGstPlayback::IsFromAudioSink(GstMessage* pMessage) const
{
    GstObject* pSource = GST_MESSAGE_SRC(pMessage);
    // Messages from elements inside a sink bin count as well, such as those from a sink built from
    // a description.
    return m_pAudioSink && pSource &&
           (pSource == GST_OBJECT(m_pAudioSink) ||
            gst_object_has_as_ancestor(pSource, GST_OBJECT(m_pAudioSink)));
}
