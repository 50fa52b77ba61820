// The sink's PulseAudio side driven straight from threads of the test, the way
// GStreamer drives it (a writer, a clock that asks for the heard count, the
// application pausing, resuming and seeking), while the sound server dies and
// comes back. Run under ThreadSanitizer by scripts/test-tsan.sh.

#include "components/player/GstHandles.h"
#include "components/player/PulseStream.h"
#include "tests/pulse/PulseServer.h"
#include "tests/pulse/StampCheck.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

constexpr int kRate = 44100;

void Sleep(int nMs) { std::this_thread::sleep_for(std::chrono::milliseconds(nMs)); }

class PulseStreamTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!CPulseServer::IsRunning()) GTEST_SKIP() << "needs the server of tests/pulse/with-pulse.sh";
        GstInitOnce();
        m_pElement = GST_ELEMENT(gst_object_ref_sink(gst_element_factory_make("fakesink", nullptr)));
    }
    void TearDown() override
    {
        if (m_pElement) gst_object_unref(m_pElement);
    }
    // Frames heard over `nMs` of the test.
    int64_t HeardOver(CPulseStream& stream, int nMs)
    {
        int64_t nBefore = stream.HeardFrames();
        Sleep(nMs);
        return stream.HeardFrames() - nBefore;
    }

    GstElement* m_pElement = nullptr;  // where the sink posts its messages
};

TEST_F(PulseStreamTest, WriterClockAndControlAgreeWhileTheServerDiesAndComesBack)
{
    CPulseStream stream(m_pElement);
    ASSERT_TRUE(stream.Open());
    GstAudioRingBufferSpec ringFormat{};
    gst_audio_info_set_format(&ringFormat.info, GST_AUDIO_FORMAT_S16LE, kRate, 2, nullptr);
    ASSERT_TRUE(stream.Prepare(ringFormat));

    std::atomic<bool> bStop{false};
    std::thread writer([&] {
        // A square wave, so that the monitor hears it.
        std::vector<int16_t> tenMs(kRate / 100 * 2);
        for (std::size_t i = 0; i < tenMs.size(); ++i) tenMs[i] = (i / 40) % 2 ? 8000 : -8000;
        while (!bStop) {
            stream.Write(reinterpret_cast<const guint8*>(tenMs.data()),
                         static_cast<guint>(tenMs.size() * sizeof(int16_t)));
            Sleep(1);
        }
    });
    std::atomic<int64_t> nWentBack{0};
    std::thread clock([&] {
        int64_t nLast = 0;
        while (!bStop) {
            int64_t nHeard = stream.HeardFrames();
            if (nHeard < nLast) ++nWentBack;
            nLast = nHeard;
            Sleep(1);
        }
    });

    Sleep(300);
    EXPECT_GT(HeardOver(stream, 300), kRate / 10) << "playing";
    stream.Pause();
    Sleep(100);  // the sink plays out the little it held
    EXPECT_EQ(HeardOver(stream, 200), 0) << "paused";
    stream.Resume();
    stream.Drop();
    Sleep(200);
    CPulseServer::Kill();
    EXPECT_GT(HeardOver(stream, 300), kRate / 5) << "the server gone";
    ASSERT_TRUE(CPulseServer::Restart());
    CMonitorRecorder recorder;
    ASSERT_TRUE(recorder.Start());
    EXPECT_GT(HeardOver(stream, 500), kRate / 3) << "the server back";
    EXPECT_TRUE(WaitForSound(recorder, Sleep, 4000, 10)) << "the new server plays the stream";
    recorder.Stop();
    Sleep(300);
    EXPECT_GT(HeardOver(stream, 300), kRate / 5) << "playing on the new server";

    bStop = true;
    writer.join();
    clock.join();
    EXPECT_EQ(nWentBack, 0);
    EXPECT_TRUE(stream.Unprepare());
    EXPECT_TRUE(stream.Close());
}

}  // namespace
