// The sink's PulseAudio side driven straight from threads of the test, the way
// GStreamer drives it (a writer, a clock that asks for the heard count, the
// application pausing, resuming and seeking), while the sound server dies and
// comes back; and what each reconnection leaves behind. Run under
// ThreadSanitizer by scripts/test-tsan.sh.

#include "components/player/GstHandles.h"
#include "components/player/PulseStream.h"
#include "tests/pulse/PulseServer.h"
#include "tests/pulse/StampCheck.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <iterator>
#include <optional>
#include <thread>
#include <vector>

// The streams the sink holds, and how many it made: the test's link sends the
// sink's calls of pa_stream_new and pa_stream_unref here (--wrap), and the
// sink unrefs each stream once, when it drops it.
namespace {
std::atomic<int> g_nStreamsHeld{0};
std::atomic<int> g_nStreamsMade{0};
}

extern "C" {
pa_stream* __real_pa_stream_new(pa_context*, const char*, const pa_sample_spec*,
                                const pa_channel_map*);
void __real_pa_stream_unref(pa_stream*);

pa_stream* __wrap_pa_stream_new(pa_context* pContext, const char* pszName,
                                const pa_sample_spec* pSpec, const pa_channel_map* pMap)
{
    pa_stream* pStream = __real_pa_stream_new(pContext, pszName, pSpec, pMap);
    if (pStream) ++g_nStreamsHeld, ++g_nStreamsMade;
    return pStream;
}

void __wrap_pa_stream_unref(pa_stream* pStream)
{
    --g_nStreamsHeld;
    __real_pa_stream_unref(pStream);
}
}

namespace {

constexpr int kRate = 44100;

void Sleep(int nMs) { std::this_thread::sleep_for(std::chrono::milliseconds(nMs)); }

// Writes a square wave, which the monitor hears, 10 ms at a time the way
// GStreamer's ring buffer thread does, while it lives.
class CSquareWaveWriter {
public:
    explicit CSquareWaveWriter(CPulseStream& stream) : m_thread([this, &stream] { Run(stream); }) {}
    ~CSquareWaveWriter()
    {
        m_bStop = true;
        m_thread.join();
    }

private:
    void Run(CPulseStream& stream)
    {
        std::vector<int16_t> tenMs(kRate / 100 * 2);
        for (std::size_t i = 0; i < tenMs.size(); ++i) tenMs[i] = (i / 40) % 2 ? 8000 : -8000;
        while (!m_bStop) {
            stream.Write(reinterpret_cast<const guint8*>(tenMs.data()),
                         static_cast<guint>(tenMs.size() * sizeof(int16_t)));
            Sleep(1);
        }
    }

    std::atomic<bool> m_bStop{false};
    std::thread m_thread;
};

GstAudioRingBufferSpec StereoFormat()
{
    GstAudioRingBufferSpec ringFormat{};
    gst_audio_info_set_format(&ringFormat.info, GST_AUDIO_FORMAT_S16LE, kRate, 2, nullptr);
    return ringFormat;
}

std::size_t OpenFiles()
{
    using std::filesystem::directory_iterator;
    return static_cast<std::size_t>(
        std::distance(directory_iterator("/proc/self/fd"), directory_iterator()));
}

// The pools of shared memory libpulse mapped for its contexts.
std::size_t PulseSharedMemory()
{
    std::ifstream maps("/proc/self/maps");
    std::size_t nMaps = 0;
    for (std::string strLine; std::getline(maps, strLine);) {
        bool bPulse = strLine.find("memfd:pulseaudio") != std::string::npos ||
                      strLine.find("pulse-shm") != std::string::npos;
        if (bPulse) ++nMaps;
    }
    return nMaps;
}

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
    ASSERT_TRUE(stream.Prepare(StereoFormat()));

    std::atomic<bool> bStop{false};
    std::optional<CSquareWaveWriter> writer(std::in_place, stream);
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
    writer.reset();
    clock.join();
    EXPECT_EQ(nWentBack, 0);
    EXPECT_TRUE(stream.Unprepare());
    EXPECT_TRUE(stream.Close());
}

// Twice the server dies and comes back: each time the new server plays
// the stream, and nothing of the old connection stays: no stream (whose
// callbacks point at the sink), no context with its files and shared memory.
TEST_F(PulseStreamTest, EachReconnectionPlaysAgainAndLeavesNothingBehind)
{
    CPulseStream stream(m_pElement);
    ASSERT_TRUE(stream.Open());
    ASSERT_TRUE(stream.Prepare(StereoFormat()));
    std::optional<CSquareWaveWriter> writer(std::in_place, stream);
    struct SHeld {
        int nStreams;
        std::size_t nFiles;
        std::size_t nSharedMemory;
    };
    std::vector<SHeld> held;
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        CPulseServer::Kill();
        Sleep(200);
        ASSERT_TRUE(CPulseServer::Restart());
        CMonitorRecorder recorder;
        ASSERT_TRUE(recorder.Start());
        ASSERT_TRUE(WaitForSound(recorder, Sleep, 4000, 10)) << "the new server plays the stream";
        recorder.Stop();
        held.push_back({g_nStreamsHeld, OpenFiles(), PulseSharedMemory()});
        EXPECT_EQ(held.back().nStreams, 1);
    }
    EXPECT_EQ(held.back().nFiles, held.front().nFiles) << "files open";
    EXPECT_EQ(held.back().nSharedMemory, held.front().nSharedMemory) << "libpulse's shared memory";
    writer.reset();
    EXPECT_TRUE(stream.Unprepare());
    EXPECT_EQ(g_nStreamsHeld, 0);
}

// A seek, as GStreamer makes it (a pause, a drop, a resume), goes on on the
// stream the sink plays: no new stream keeps it waiting while the server sets
// one up, and the server's sink never goes without a stream of ours. The
// sound after each seek is heard, and the count runs on with it, never back.
TEST_F(PulseStreamTest, ASeekPlaysOnTheSameStream)
{
    CPulseStream stream(m_pElement);
    ASSERT_TRUE(stream.Open());
    ASSERT_TRUE(stream.Prepare(StereoFormat()));
    std::optional<CSquareWaveWriter> writer(std::in_place, stream);
    CMonitorRecorder recorder;
    ASSERT_TRUE(recorder.Start());
    ASSERT_TRUE(WaitForSound(recorder, Sleep, 4000, 10));
    const int nMade = g_nStreamsMade;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        stream.Pause();
        Sleep(100);
        int64_t nBefore = stream.HeardFrames();
        stream.Drop();
        stream.Resume();
        EXPECT_GE(stream.HeardFrames(), nBefore);
        EXPECT_TRUE(WaitForSound(recorder, Sleep, 4000, 10)) << "heard after the seek";
        EXPECT_GT(HeardOver(stream, 300), kRate / 5) << "counted after the seek";
    }
    EXPECT_EQ(g_nStreamsMade, nMade);
    EXPECT_EQ(g_nStreamsHeld, 1);
    writer.reset();
    recorder.Stop();
    EXPECT_TRUE(stream.Unprepare());
}

// A sink opened while the server is away, which the server comes back to
// before the sink has its format, plays once it has one.
TEST_F(PulseStreamTest, ASinkOpenedWithoutAServerPlaysOnceItIsBack)
{
    CPulseServer::Kill();
    CPulseStream stream(m_pElement);
    ASSERT_TRUE(stream.Open());
    ASSERT_TRUE(CPulseServer::Restart());
    Sleep(1000);  // the connection tries again four times a second
    ASSERT_TRUE(stream.Prepare(StereoFormat()));
    CMonitorRecorder recorder;
    ASSERT_TRUE(recorder.Start());
    std::optional<CSquareWaveWriter> writer(std::in_place, stream);
    EXPECT_TRUE(WaitForSound(recorder, Sleep, 4000, 10));
    writer.reset();
    EXPECT_TRUE(stream.Unprepare());
}

}  // namespace
