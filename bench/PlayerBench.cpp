// Measures the GStreamer media player as the dialog uses it: the time from a URL
// put to the open event, from Play to the playing event, how far the reported
// position strays from the wall clock over 10 s of playback, and the CPU it uses
// while playing and while paused. Plays through the machine's own audio sink
// unless LYRICSYNC_AUDIO_SINK says otherwise. Run under tests/pulse/with-pulse.sh
// it also records what reaches the server: each stamp against the audio heard
// (from a freshly started server, so the first sound comes late), and how the
// player gets over the server dying and coming back.

#include "components/player/GstPlayerControl.h"
#include "tests/pulse/PulseServer.h"
#include "tests/pulse/StampCheck.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

class CTimingSite : public IControlSite {
public:
    void FireEvent(DISPID id, long arg) override
    {
        if (id == m_waitId && arg == m_nWaitArg) m_loop.quit();
    }
    // Runs the event loop until event (id, arg); false after 5 s.
    bool WaitFor(DISPID id, long arg)
    {
        m_waitId = id;
        m_nWaitArg = arg;
        QTimer::singleShot(5000, &m_loop, [this] { m_loop.exit(1); });
        return m_loop.exec() == 0;
    }

private:
    QEventLoop m_loop;
    DISPID m_waitId = 0;
    long m_nWaitArg = 0;
};

struct SStats {
    double dMedian, dMax;
};

SStats Summarize(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    return {samples[samples.size() / 2], samples.back()};
}

double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void RunFor(int nMs)
{
    QEventLoop loop;
    QTimer::singleShot(nMs, &loop, &QEventLoop::quit);
    loop.exec();
}

std::shared_ptr<CGstPlayerControl> MakePlayer(QWidget& host, CTimingSite& site)
{
    auto player =
        std::make_shared<CGstPlayerControl>(&host, CControlProperties{{"autoStart", false}});
    player->SetSite(&site);
    return player;
}

void TimeOpen(QWidget& host, const std::string& strLabel, const std::string& strPath)
{
    std::vector<double> samples;
    for (int i = 0; i < 10; ++i) {
        CTimingSite site;
        auto player = MakePlayer(host, site);
        QElapsedTimer clock;
        clock.start();
        player->PutURL(strPath);
        if (!site.WaitFor(wmp::OpenStateChange, wmp::MediaOpen)) {
            std::printf("open %s: no open event\n", strLabel.c_str());
            return;
        }
        samples.push_back(clock.nsecsElapsed() / 1e6);
    }
    SStats stats = Summarize(samples);
    std::printf("open %-28s median %6.1f ms  max %6.1f ms\n", strLabel.c_str(), stats.dMedian,
                stats.dMax);
}

void TimePlay(QWidget& host, const std::string& strPath)
{
    CTimingSite site;
    auto player = MakePlayer(host, site);
    player->PutURL(strPath);
    site.WaitFor(wmp::OpenStateChange, wmp::MediaOpen);
    std::vector<double> samples;
    for (int i = 0; i < 10; ++i) {
        QElapsedTimer clock;
        clock.start();
        player->Play();
        site.WaitFor(wmp::PlayStateChange, wmp::Playing);
        samples.push_back(clock.nsecsElapsed() / 1e6);
        player->Stop();
        site.WaitFor(wmp::PlayStateChange, wmp::Stopped);
    }
    SStats stats = Summarize(samples);
    std::printf("play to playing event           median %6.2f ms  max %6.2f ms\n", stats.dMedian,
                stats.dMax);
}

// Position minus wall clock, sampled every 10 ms. Each query is bracketed by
// two clock reads: a sample whose query took longer than 1 ms (the thread was
// descheduled) is counted, not used. The sink reports no further than the
// audio it has received, so on a busy machine a late streaming thread shows as
// a sample behind the clock; those are counted apart from the spread.
struct STracking {
    std::vector<double> offsets;
    double dSlowest = 0.0;
    int nSkipped = 0;

    void Add(double dOffset, double dQuerySeconds)
    {
        dSlowest = std::max(dSlowest, dQuerySeconds);
        if (dQuerySeconds > 0.001) return void(++nSkipped);
        offsets.push_back(dOffset);
    }

    void Print()
    {
        std::sort(offsets.begin(), offsets.end());
        auto at = [&](double dFraction) {
            return offsets[static_cast<std::size_t>(dFraction * (offsets.size() - 1))] * 1e3;
        };
        double dMedian = offsets[offsets.size() / 2];
        long nBehind = std::count_if(offsets.begin(), offsets.end(),
                                     [&](double d) { return d < dMedian - 0.002; });
        std::printf("position - wall clock over 10 s  median %+.3f ms, 1%%..99%% %+.3f..%+.3f ms,"
                    " min %+.3f ms, max %+.3f ms\n",
                    at(0.5), at(0.01), at(0.99), at(0.0), at(1.0));
        std::printf("  %zu samples, %ld more than 2 ms behind,"
                    " %d skipped (slowest query %.1f ms)\n",
                    offsets.size(), nBehind, nSkipped, dSlowest * 1e3);
    }
};

void TimeTracking(QWidget& host, const std::string& strPath)
{
    CTimingSite site;
    auto player = MakePlayer(host, site);
    player->PutURL(strPath);
    site.WaitFor(wmp::OpenStateChange, wmp::MediaOpen);
    player->Play();
    site.WaitFor(wmp::PlayStateChange, wmp::Playing);
    // A sound server's sink may take a moment to start: track from its first sound.
    for (int i = 0; i < 500 && player->GetCurrentPosition() < 0.02; ++i) RunFor(5);
    QElapsedTimer clock;
    clock.start();
    double dStart = player->GetCurrentPosition();
    STracking tracking;
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        double dBefore = clock.nsecsElapsed() / 1e9;
        double dPosition = player->GetCurrentPosition();
        double dAfter = clock.nsecsElapsed() / 1e9;
        tracking.Add(dPosition - dStart - (dBefore + dAfter) / 2, dAfter - dBefore);
    });
    double dCpuStart = CpuSeconds();
    sampler.start(10);
    RunFor(10000);
    sampler.stop();
    double dCpuPlaying = CpuSeconds() - dCpuStart;
    tracking.Print();
    std::printf("CPU while playing (10 ms sampling included)  %.1f%% of one core\n",
                dCpuPlaying * 10.0);

    player->Pause();
    site.WaitFor(wmp::PlayStateChange, wmp::Paused);
    dCpuStart = CpuSeconds();
    RunFor(3000);
    std::printf("CPU while paused                 %.2f%% of one core\n",
                (CpuSeconds() - dCpuStart) / 3.0 * 100.0);
}

bool Run(const std::string& strCommand)
{
    return std::system(strCommand.c_str()) == 0;
}

// ---- Through the sound server of with-pulse.sh --------------------------------

SteadyTime Now() { return std::chrono::steady_clock::now(); }

void PrintErrors(const char* pszWhat, const SErrors& errors, std::size_t nStamps)
{
    std::printf("stamp - heard, %-26s %2zu of %2zu told: median %+5.1f ms,"
                " from %+6.1f to %+5.1f ms\n",
                pszWhat, errors.nCompared, nStamps, errors.dMedian * 1e3,
                errors.dWorstBehind * 1e3, errors.dWorstAhead * 1e3);
}

// Stamps from a freshly started server (its first sound comes 1-2 s after
// play), after a pause and after a seek, against the noise heard.
void MeasureHeardStamps(QWidget& host, const std::string& strDir)
{
    CPulseServer::Kill();
    CPulseServer::Restart(true);
    CHeardPosition song(CHeardPosition::DecodeMono(strDir + "/noise.wav"));
    CTimingSite site;
    auto player = MakePlayer(host, site);
    player->PutURL(strDir + "/noise.wav");
    site.WaitFor(wmp::OpenStateChange, wmp::MediaOpen);
    CMonitorRecorder recorder;
    recorder.Start();
    std::vector<SStamp> first, later;
    auto position = [&] { return player->GetCurrentPosition(); };
    player->Play();
    TakeStamps(first, position, RunFor, "first 2.5 s", 50, 50);
    player->Pause();
    RunFor(300);
    player->Play();
    TakeStamps(later, position, RunFor, "after resume", 100, 10);
    player->PutCurrentPosition(12.0);
    RunFor(50);
    TakeStamps(later, position, RunFor, "after seek", 100, 10);
    RunFor(300);
    // The sound heard at a click reached the monitor the sink's latency
    // earlier (asked while the recorder still sets it).
    double dLead = CPulseServer::SinkLatencySeconds();
    recorder.Stop();
    std::vector<SStamp> all = first;
    all.insert(all.end(), later.begin(), later.end());
    std::vector<SStamp> sounding;
    for (const SStamp& stamp : all) {
        if (stamp.dPosition > 0.0) sounding.push_back(stamp);
    }
    std::printf("the null sink renders %.1f ms ahead of what it plays\n", dLead * 1e3);
    bool bEach = std::getenv("PLAYER_BENCH_EACH_STAMP") != nullptr;
    PrintErrors("all stamps", HeardErrors(recorder, song, all, !bEach, dLead), all.size());
    PrintErrors("once the song sounds", HeardErrors(recorder, song, sounding, true, dLead),
                sounding.size());
    PrintErrors("first 2.5 s after play", HeardErrors(recorder, song, first, true, dLead),
                first.size());
}

// The server dies mid-song and comes straight back: how far the song falls
// behind real time meanwhile, and how long until it is heard again.
void MeasureServerDeath(QWidget& host, const std::string& strDir, const char* pszLabel)
{
    CTimingSite site;
    auto player = MakePlayer(host, site);
    player->PutURL(strDir + "/noise.wav");
    site.WaitFor(wmp::OpenStateChange, wmp::MediaOpen);
    CMonitorRecorder before;
    before.Start();
    player->Play();
    WaitForSound(before, RunFor, 2000, 2);
    RunFor(500);
    double dAtDeath = player->GetCurrentPosition();
    SteadyTime death = Now();
    CPulseServer::Kill();
    RunFor(300);
    double dLag = dAtDeath + Seconds(Now() - death) - player->GetCurrentPosition();
    CPulseServer::Restart();
    SteadyTime back = Now();
    CMonitorRecorder after;
    after.Start();
    bool bHeard = WaitForSound(after, RunFor, 2000, 2);
    double dHeardAfter = Seconds(Now() - back);
    RunFor(500);
    double dLagAfter = dAtDeath + Seconds(Now() - death) - player->GetCurrentPosition();
    std::printf("server death, %-24s behind real time 0.3 s later %5.1f ms,"
                " 0.5 s after the sound is back %6.1f ms;"
                " heard again %s %.0f ms after the restart\n",
                pszLabel, dLag * 1e3, dLagAfter * 1e3, bHeard ? "" : "NOT", dHeardAfter * 1e3);
}

void MeasureWithoutServer(QWidget& host, const std::string& strDir, const std::string& strLong)
{
    TimeOpen(host, "header-less MP3, 3 s", strDir + "/headerless.mp3");
    TimeOpen(host, "header-less MP3, 4 min 128k", strLong);
    TimeOpen(host, "MP3 with Xing header, 3 s", strDir + "/header.mp3");
    TimeOpen(host, "WMA, 3 s", strDir + "/song.wma");
    TimePlay(host, strDir + "/song.wma");
    TimeTracking(host, strLong);
}

}  // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PATH/TO/make-audio.sh [--server]\n", argv[0]);
        return 2;
    }
    std::string strDir =
        (std::filesystem::temp_directory_path() / "lyricsync-player-bench").string();
    std::string strLong = strDir + "/four-minutes.mp3";
    if (!Run("sh '" + std::string(argv[1]) + "' '" + strDir + "'") ||
        !Run("gst-launch-1.0 -q audiotestsrc num-buffers=2400 samplesperbuffer=4410 wave=pink-noise"
             " ! audio/x-raw,rate=44100,channels=2 ! audioconvert ! lamemp3enc target=bitrate"
             " bitrate=128 cbr=true ! id3v2mux ! filesink location='" + strLong + "'")) {
        std::fprintf(stderr, "cannot make the test audio in %s\n", strDir.c_str());
        return 1;
    }
    QWidget host;
    // "--server": only what the sound server changes.
    bool bServerOnly = argc > 2 && std::string(argv[2]) == "--server";
    if (!bServerOnly) MeasureWithoutServer(host, strDir, strLong);
    if (CPulseServer::IsRunning()) {
        std::printf("sound server: %s\n", CPulseServer::IsPipeWire() ? "PipeWire" : "PulseAudio");
        MeasureHeardStamps(host, strDir);
        for (int i = 0; i < 3; ++i) MeasureServerDeath(host, strDir, "our PulseAudio output:");
        setenv("LYRICSYNC_AUDIO_SINK", "pulsesink", 1);
        for (int i = 0; i < 3; ++i) MeasureServerDeath(host, strDir, "GStreamer's pulsesink:");
        unsetenv("LYRICSYNC_AUDIO_SINK");
    }
    std::filesystem::remove_all(strDir);
    return 0;
}
