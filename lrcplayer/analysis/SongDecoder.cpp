/*
 * Decodes an audio file through a GStreamer pipeline into interleaved 32-bit floats at a chosen
 * rate and channel count, handing each buffer to a sink as it arrives. DecodeSong turns the path
 * into a URI, builds the pipeline and sets it playing; PullAll then polls the appsink until end of
 * stream, a bus error, cancellation or too many empty pulls. Every failure leaves a message in the
 * optional error string.
 */
#include "lrcplayer/analysis/SongDecoder.h"

#include "components/player/GstHandles.h"

namespace {

// Each pull waits at most this long, so cancel is checked at least every 50 ms while no samples
// come; 200 empty pulls make about 10 s.
constexpr GstClockTime kPullTimeout = 50 * GST_MSECOND;
constexpr int kQueuedBuffers = 64;
// Decoding runs far faster than real time: this long without a sample means
// the song has no sound to give (a file with no audio stream waits forever).
constexpr int kEmptyPullsBeforeGivingUp = 200;

using GstSamplePtr = std::unique_ptr<GstSample, decltype(&gst_sample_unref)>;

// The error string is optional: with null, messages are dropped.
void SetError(std::string* error, const std::string& message)
{
    if (error) *error = message;
}

// uridecodebin ! audioconvert ! audioresample ! F32 at rate ! appsink.
GstPipelinePtr MakePipeline(const std::string& uri, int sampleRate, int channels, std::string* error)
{
    // For 2 channels at 16000 this asks for F32LE,layout=interleaved,channels=2,rate=16000;
    // sync=false lets the sink take samples as fast as they decode, not at playback pace.
    const std::string description =
        "uridecodebin name=source ! audioconvert ! audioresample quality=0 ! "
        "audio/x-raw,format=F32LE,layout=interleaved,channels=" + std::to_string(channels) +
        ",rate=" + std::to_string(sampleRate) +
        " ! appsink name=sink sync=false max-buffers=" + std::to_string(kQueuedBuffers);
    GError* rawError = nullptr;
    GstPipelinePtr pipeline = AdoptPipeline(gst_parse_launch(description.c_str(), &rawError));
    const GErrorPtr parseError(rawError);
    // An error reported alongside a pipeline still counts as failure.
    if (!pipeline || parseError) {
        SetError(error, parseError ? parseError->message : "cannot make the decoding pipeline");
        return GstPipelinePtr();
    }
    GstElementPtr source(gst_bin_get_by_name(GST_BIN(pipeline.get()), "source"));
    // The uri is set as a property after parsing, so its characters never pass through the
    // description parser.
    g_object_set(source.get(), "uri", uri.c_str(), nullptr);
    return pipeline;
}

// The error the bus holds, if any.
bool TakeBusError(GstElement* pipeline, std::string* error)
{
    GstBusPtr bus(gst_element_get_bus(pipeline));
    GstMessagePtr message(gst_bus_pop_filtered(bus.get(), GST_MESSAGE_ERROR));
    if (!message) return false;
    GError* rawError = nullptr;
    gst_message_parse_error(message.get(), &rawError, nullptr);
    const GErrorPtr owned(rawError);
    SetError(error, owned ? owned->message : "decoding failed");
    return true;
}

void HandSamples(GstSample* sample, const SampleSink& sink)
{
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    GstMapInfo map;
    // A buffer that is missing or can't be mapped is skipped; decoding goes on.
    if (!buffer || !gst_buffer_map(buffer, &map, GST_MAP_READ)) return;
    // The byte size over sizeof(float) counts samples across all channels: 4096 bytes give 1024
    // floats, 512 stereo frames.
    sink(reinterpret_cast<const float*>(map.data), map.size / sizeof(float));
    gst_buffer_unmap(buffer, &map);
}

// appsink is driven through its action signal and properties, as an element
// of the registry: the program then needs no GStreamer app library of its own,
// loaded before main().
GstSample* TryPullSample(GstElement* appSink)
{
    GstSample* sample = nullptr;
    // The sample stays null when the timeout passes with nothing queued.
    g_signal_emit_by_name(appSink, "try-pull-sample", kPullTimeout, &sample);
    return sample;
}

bool IsAtEnd(GstElement* appSink)
{
    gboolean eos = FALSE;
    g_object_get(appSink, "eos", &eos, nullptr);
    return eos;
}

bool PullAll(GstElement* pipeline, GstElement* appSink, const SampleSink& sink, std::string* error,
             const std::atomic<bool>* cancel)
{
    for (int emptyPulls = 0;;) {
        if (cancel && cancel->load()) {
            SetError(error, "cancelled");
            return false;
        }
        GstSamplePtr sample(TryPullSample(appSink), gst_sample_unref);
        if (sample) {
            HandSamples(sample.get(), sink);
            // Only consecutive empty pulls count toward giving up.
            emptyPulls = 0;
            continue;
        }
        // The bus is checked before end of stream, so a failure that ends the stream reports as an
        // error.
        if (TakeBusError(pipeline, error)) return false;
        if (IsAtEnd(appSink)) return true;
        if (++emptyPulls == kEmptyPullsBeforeGivingUp) {
            SetError(error, "the file gives no sound");
            return false;
        }
    }
}

}  // namespace

bool DecodeSong(const std::string& path, int sampleRate, const SampleSink& sink, std::string* error,
                const std::atomic<bool>* cancel)
{
    return DecodeSong(path, sampleRate, 1, sink, error, cancel);
}

bool DecodeSong(const std::string& path, int sampleRate, int channels, const SampleSink& sink,
                std::string* error, const std::atomic<bool>* cancel)
{
    GstInitOnce();
    GError* rawError = nullptr;
    const GCharPtr uri(gst_filename_to_uri(path.c_str(), &rawError));
    const GErrorPtr uriError(rawError);
    if (!uri) {
        SetError(error, uriError ? uriError->message : "not a file name");
        return false;
    }
    GstPipelinePtr pipeline = MakePipeline(uri.get(), sampleRate, channels, error);
    if (!pipeline) return false;
    GstElementPtr appSink(gst_bin_get_by_name(GST_BIN(pipeline.get()), "sink"));
    // The bus's own message is preferred to the generic one.
    if (gst_element_set_state(pipeline.get(), GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
        if (!TakeBusError(pipeline.get(), error)) SetError(error, "cannot start decoding");
        return false;
    }
    return PullAll(pipeline.get(), appSink.get(), sink, error, cancel);
}
