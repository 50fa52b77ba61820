#include "components/player/GstAudioSink.h"

#include "components/player/GstHandles.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr const char* kSilentSink = "fakesink sync=true";
constexpr const char* kSystemSink = "autoaudiosink";

using GstIteratorPtr = std::unique_ptr<GstIterator, decltype(&gst_iterator_free)>;

void WarnSilent()
{
    std::fprintf(stderr, "lyricsync: no audio output device; playing silently\n");
}

// autoaudiosink settles on a fake sink of its own when no real one opens.
bool HasFakeSinkInside(GstElement* pBin)
{
    GstIteratorPtr it(gst_bin_iterate_all_by_element_factory_name(GST_BIN(pBin), "fakesink"),
                      &gst_iterator_free);
    GValue item = G_VALUE_INIT;
    bool bFound = gst_iterator_next(it.get(), &item) == GST_ITERATOR_OK;
    if (bFound) g_value_unset(&item);
    return bFound;
}

// Opens the system's sink once (READY is where a sink opens its device).
bool SystemSinkOpens()
{
    GstPipelinePtr pSink = AdoptPipeline(gst_element_factory_make(kSystemSink, nullptr));
    if (!pSink) return false;
    return gst_element_set_state(pSink.get(), GST_STATE_READY) != GST_STATE_CHANGE_FAILURE &&
           !HasFakeSinkInside(pSink.get());
}

std::string ChooseSink()
{
    const char* pszChosen = std::getenv("LYRICSYNC_AUDIO_SINK");
    if (pszChosen && *pszChosen) return pszChosen;
    if (SystemSinkOpens()) return kSystemSink;
    WarnSilent();
    return kSilentSink;
}

std::string& SinkDescription()
{
    static std::string strDescription = (GstInitOnce(), ChooseSink());
    return strDescription;
}

}  // namespace

GstElement* MakeAudioSink()
{
    GError* pRawError = nullptr;
    GstElement* pSink =
        gst_parse_bin_from_description(SinkDescription().c_str(), TRUE, &pRawError);
    GErrorPtr pError(pRawError);
    if (pError) {
        std::fprintf(stderr, "lyricsync: audio sink \"%s\": %s\n", SinkDescription().c_str(),
                     pError->message);
    }
    return pSink;
}

void FallBackToSilentSink()
{
    if (IsSilentSink()) return;
    SinkDescription() = kSilentSink;
    WarnSilent();
}

bool IsSilentSink() { return SinkDescription() == kSilentSink; }
