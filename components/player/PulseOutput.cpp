/*
 * Registers a GStreamer audio sink type whose every hook forwards to a CPulseStream that the
 * element owns. class_init wires the GstAudioSink hooks to the Sink functions, instance init makes
 * the stream, and finalize deletes it. MakePulseOutput creates an element and gives its stream the
 * player's shared connection before the element opens, so Open uses that connection and does not
 * make one of its own. The pad template limits input to interleaved F32LE, S32LE or S16LE at one
 * or two channels, which are the formats PulseFormat maps.
 */
#include "components/player/PulseOutput.h"

#include "components/player/PulseStream.h"

// parent must stay the first member, so a pointer to the GObject can be cast to this struct in
// Stream and SinkFinalize.
struct LyricsyncPulseSink {
    GstAudioSink parent;
    CPulseStream* pStream;  // the element's own: made in init, deleted in finalize
};

struct LyricsyncPulseSinkClass {
    GstAudioSinkClass parentClass;
};

G_DEFINE_TYPE(LyricsyncPulseSink, lyricsync_pulse_sink, GST_TYPE_AUDIO_SINK)

namespace {

CPulseStream& Stream(GstAudioSink* pSink)
{
    // The cast holds only for elements of this type, which are the only ones these hooks are
    // installed on.
    return *reinterpret_cast<LyricsyncPulseSink*>(pSink)->pStream;
}

GstStaticPadTemplate g_sinkTemplate = GST_STATIC_PAD_TEMPLATE(
    "sink", GST_PAD_SINK, GST_PAD_ALWAYS,
    GST_STATIC_CAPS("audio/x-raw, format = (string) { F32LE, S32LE, S16LE }, "
                    "layout = (string) interleaved, rate = (int) [ 1, 384000 ], "
                    "channels = (int) [ 1, 2 ]"));

gboolean SinkOpen(GstAudioSink* pSink) { return Stream(pSink).Open(); }
gboolean SinkPrepare(GstAudioSink* pSink, GstAudioRingBufferSpec* pSpec)
{
    return Stream(pSink).Prepare(*pSpec);
}
gboolean SinkUnprepare(GstAudioSink* pSink) { return Stream(pSink).Unprepare(); }
gboolean SinkClose(GstAudioSink* pSink) { return Stream(pSink).Close(); }
gint SinkWrite(GstAudioSink* pSink, gpointer pData, guint nLength)
{
    return Stream(pSink).Write(static_cast<const guint8*>(pData), nLength);
}
guint SinkDelay(GstAudioSink* pSink)
{
    // The base sink's ring buffer is passed so the stream can read the samples done; the delay it
    // returns is samples done minus frames heard.
    return Stream(pSink).Delay(GST_AUDIO_BASE_SINK(pSink)->ringbuffer);
}
void SinkPause(GstAudioSink* pSink) { Stream(pSink).Pause(); }
void SinkResume(GstAudioSink* pSink) { Stream(pSink).Resume(); }
void SinkDrop(GstAudioSink* pSink) { Stream(pSink).Drop(); }

void SinkFinalize(GObject* pObject)
{
    auto* pSelf = reinterpret_cast<LyricsyncPulseSink*>(pObject);
    delete pSelf->pStream;
    // The parent class's finalize is chained after the stream is deleted, so the element is still
    // whole while the stream's destructor runs Close.
    G_OBJECT_CLASS(lyricsync_pulse_sink_parent_class)->finalize(pObject);
}

}  // namespace

static void lyricsync_pulse_sink_init(LyricsyncPulseSink* pSelf)
{
    pSelf->pStream = new CPulseStream(GST_ELEMENT(pSelf));
}

static void lyricsync_pulse_sink_class_init(LyricsyncPulseSinkClass* pClass)
{
    G_OBJECT_CLASS(pClass)->finalize = SinkFinalize;
    auto* pElementClass = GST_ELEMENT_CLASS(pClass);
    gst_element_class_set_static_metadata(pElementClass, "Heard-position PulseAudio sink",
                                          "Sink/Audio",
                                          "Plays to a PulseAudio server; its clock is the sound heard",
                                          "lyricsync");
    gst_element_class_add_static_pad_template(pElementClass, &g_sinkTemplate);
    auto* pSinkClass = GST_AUDIO_SINK_CLASS(pClass);
    pSinkClass->open = SinkOpen;
    pSinkClass->prepare = SinkPrepare;
    pSinkClass->unprepare = SinkUnprepare;
    pSinkClass->close = SinkClose;
    pSinkClass->write = SinkWrite;
    pSinkClass->delay = SinkDelay;
    pSinkClass->pause = SinkPause;
    pSinkClass->resume = SinkResume;
    // stop uses the same pause hook, so the stream is corked rather than torn down.
    pSinkClass->stop = SinkPause;
    // clear_all lives in the class extension struct; it is the hook a flush reaches, and it throws
    // away what the server holds.
    pSinkClass->extension->clear_all = SinkDrop;
}

GstElement* MakePulseOutput(std::shared_ptr<CPulseConnection> pConnection)
{
    GstElement* pSink = GST_ELEMENT(g_object_new(lyricsync_pulse_sink_get_type(), nullptr));
    // The connection is given before any state change, so Open finds it already set.
    Stream(GST_AUDIO_SINK(pSink)).UseConnection(std::move(pConnection));
    return pSink;
}

std::shared_ptr<CPulseConnection> NewPulseConnection()
{
    // Each call makes a new connection with its own loop thread; sinks share one only when they
    // are given the same pointer.
    return std::make_shared<CPulseConnection>();
}
