// Our PulseAudio sink in a pipeline of its own: what GStreamer hears from it.

#include "components/player/GstHandles.h"
#include "components/player/PulseModule.h"
#include "components/player/PulseOutput.h"
#include "tests/pulse/PulseServer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// The sink PulseAudio's clients play to when they name none.
class CDefaultSink {
public:
    explicit CDefaultSink(const char* pszSink) { setenv("PULSE_SINK", pszSink, 1); }
    ~CDefaultSink() { unsetenv("PULSE_SINK"); }
};

struct SHeard {
    std::optional<std::string> error;  // "domain code", from our sink
    bool bLost = false;                // the sink said the server went away
};

// What the sink posts before the first error, or in `nSeconds` without one.
SHeard Listen(GstElement* pPipeline, GstElement* pSink, int nSeconds)
{
    SHeard heard;
    GstBusPtr pBus(gst_element_get_bus(pPipeline));
    auto types = static_cast<GstMessageType>(GST_MESSAGE_ERROR | GST_MESSAGE_ELEMENT);
    GstClockTime nWait = nSeconds * GST_SECOND;
    while (GstMessagePtr pMessage{gst_bus_timed_pop_filtered(pBus.get(), nWait, types)}) {
        if (GST_MESSAGE_TYPE(pMessage.get()) == GST_MESSAGE_ELEMENT) {
            const GstStructure* pInfo = gst_message_get_structure(pMessage.get());
            heard.bLost |= gst_structure_has_name(pInfo, kSoundOutputMessage);
            continue;
        }
        GError* pRawError = nullptr;
        gst_message_parse_error(pMessage.get(), &pRawError, nullptr);
        GErrorPtr pError(pRawError);
        if (GST_MESSAGE_SRC(pMessage.get()) != GST_OBJECT(pSink)) continue;
        heard.error = std::string(g_quark_to_string(pError->domain)) + " " +
                      std::to_string(pError->code);
        break;
    }
    return heard;
}

class PulseOutputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!CPulseServer::IsRunning()) {
            GTEST_SKIP() << "needs the server of tests/pulse/with-pulse.sh";
        }
        GstInitOnce();
    }
};

// A stream the server refuses while it is there (PulseAudio refuses one for a
// sink it does not have) is an error the pipeline reports at once, not a
// server gone away to wait for.
TEST_F(PulseOutputTest, AStreamTheServerRefusesIsAnErrorNotALoss)
{
    if (CPulseServer::IsPipeWire()) GTEST_SKIP() << "PipeWire plays it on the default sink";
    CDefaultSink noSuchSink("nosuchsink");
    GstPipelinePtr pPipeline = AdoptPipeline(gst_pipeline_new(nullptr));
    GstElement* pSource = gst_element_factory_make("audiotestsrc", nullptr);
    const SPulseOutputApi* pPulse = PulseOutputModule();  // as the player makes it
    ASSERT_NE(pPulse, nullptr);
    GstElement* pSink = pPulse->makeOutput(pPulse->newConnection());
    gst_bin_add_many(GST_BIN(pPipeline.get()), pSource, pSink, nullptr);
    ASSERT_TRUE(gst_element_link(pSource, pSink));
    gst_element_set_state(pPipeline.get(), GST_STATE_PLAYING);
    SHeard heard = Listen(pPipeline.get(), pSink, 3);
    std::string strSettings = std::string(g_quark_to_string(GST_RESOURCE_ERROR)) + " " +
                              std::to_string(GST_RESOURCE_ERROR_SETTINGS);
    EXPECT_EQ(heard.error, strSettings);
    EXPECT_FALSE(heard.bLost);
}

}  // namespace
