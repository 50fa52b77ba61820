#include "components/player/GstAudioSink.h"

#include "components/player/GstHandles.h"
#include "components/player/PulseModule.h"

#include <cerrno>  // program_invocation_short_name: each program speaks as itself
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr const char* kSilentSink = "fakesink sync=true";
constexpr const char* kSystemSink = "autoaudiosink";
constexpr const char* kPulseOutput = "(our PulseAudio output)";

using GstIteratorPtr = std::unique_ptr<GstIterator, decltype(&gst_iterator_free)>;

void WarnSilent()
{
    std::fprintf(stderr, "%s: no audio output device; playing silently\n", program_invocation_short_name);
}

// autoaudiosink settles on a fake sink of its own when no real one opens.
bool HasFakeSinkInside(GstElement* pBin)
{
    if (!GST_IS_BIN(pBin)) return false;
    GstIteratorPtr it(gst_bin_iterate_all_by_element_factory_name(GST_BIN(pBin), "fakesink"),
                      &gst_iterator_free);
    GValue item = G_VALUE_INIT;
    bool bFound = gst_iterator_next(it.get(), &item) == GST_ITERATOR_OK;
    if (bFound) g_value_unset(&item);
    return bFound;
}

GstElement* ParseSink(const std::string& strDescription)
{
    GError* pRawError = nullptr;
    GstElement* pSink =
        gst_parse_bin_from_description(strDescription.c_str(), TRUE, &pRawError);
    GErrorPtr pError(pRawError);
    if (pError) {
        std::fprintf(stderr, "%s: audio sink \"%s\": %s\n", program_invocation_short_name, strDescription.c_str(),
                     pError->message);
    }
    return pSink;
}

// Opens a sink once (READY is where a sink opens its device).
bool Opens(GstElement* pNewSink)
{
    GstPipelinePtr pSink = AdoptPipeline(pNewSink);
    if (!pSink) return false;
    return gst_element_set_state(pSink.get(), GST_STATE_READY) != GST_STATE_CHANGE_FAILURE &&
           !HasFakeSinkInside(pSink.get());
}

// The automatic choice, made once.
const std::string& SystemChoice()
{
    static const std::string strChoice = [] {
        GstInitOnce();
        const SPulseOutputApi* pPulse = PulseOutputModule();
        if (pPulse && pPulse->serverAnswers()) return std::string(kPulseOutput);
        if (Opens(gst_element_factory_make(kSystemSink, nullptr))) return std::string(kSystemSink);
        WarnSilent();
        return std::string(kSilentSink);
    }();
    return strChoice;
}

bool g_bSilent = false;  // a sink failed to open: silent from then on

// Read for every player, so that a test can choose the sink of each.
std::string SinkDescription()
{
    if (g_bSilent) return kSilentSink;
    const char* pszChosen = std::getenv("LYRICSYNC_AUDIO_SINK");
    if (pszChosen && *pszChosen) return pszChosen;
    return SystemChoice();
}

}  // namespace

GstElement* CAudioSinks::Make()
{
    std::string strDescription = SinkDescription();
    if (strDescription != kPulseOutput) return ParseSink(strDescription);
    const SPulseOutputApi* pPulse = PulseOutputModule();  // loaded: it was chosen
    if (!m_pPulse) m_pPulse = pPulse->newConnection();
    return pPulse->makeOutput(m_pPulse);
}

GstElement* MakeSilentSink() { return ParseSink(kSilentSink); }

void FallBackToSilentSink()
{
    if (IsSilentSink()) return;
    g_bSilent = true;
    WarnSilent();
}

bool IsSilentSink() { return SinkDescription() == kSilentSink; }

bool AudioSinkOpens()
{
    std::string strDescription = SinkDescription();
    if (strDescription == kPulseOutput) return PulseOutputModule()->serverAnswers();
    return Opens(ParseSink(strDescription));
}
