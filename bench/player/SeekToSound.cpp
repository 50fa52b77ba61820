// SeekToSound [--load N] [--rounds N] [--window]: how long after a
// seek the sound of the new place is heard, through the sound server of
// tests/pulse/with-pulse.sh, with the player as lrcplayer drives it (a click in
// the lane or Home while playing; R from a pause: a seek and a play) and, for
// comparison, a resume from a pause (Space). The song is a row of one-second
// tones, each section a frequency of its own, so the first sample of the new
// place that reaches the server's null sink tells itself apart from what
// played before. Prints the median and the worst, per way of seeking, from the
// call to the sound heard.
//
// --load N keeps N processes spinning meanwhile; --window seeks through the
// real window's session (offscreen), painting and analysing as it does.

#include "components/player/GstPlayer.h"
#include "lrcplayer/ui/PlayerWindow.h"
#include "tests/pulse/PulseServer.h"
#include "tests/pulse/StampCheck.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kRate = CMonitorRecorder::kRate;
constexpr int kSections = 40;  // seconds
constexpr double kAmplitude = 12000.0;
constexpr int kGiveUpMs = 4000;

double SectionFrequency(int nSection) { return 400.0 + 40.0 * nSection; }

// The song's section playing at `dSeconds`.
int SectionAt(double dSeconds) { return std::clamp(int(dSeconds), 0, kSections - 1); }

void PutLe(std::ofstream& out, uint32_t nValue, int nBytes)
{
    for (int i = 0; i < nBytes; ++i) out.put(char(nValue >> (8 * i) & 0xff));
}

void WriteToneSections(const std::string& strPath)
{
    std::vector<int16_t> samples;
    double dPhase = 0.0;
    for (int nSection = 0; nSection < kSections; ++nSection) {
        double dStep = 2.0 * M_PI * SectionFrequency(nSection) / kRate;
        for (int i = 0; i < kRate; ++i, dPhase += dStep) {
            samples.push_back(int16_t(std::lround(kAmplitude * std::sin(dPhase))));
        }
    }
    std::ofstream out(strPath, std::ios::binary);
    auto nData = uint32_t(samples.size() * 2);
    out.write("RIFF", 4), PutLe(out, 36 + nData, 4), out.write("WAVEfmt ", 8);
    PutLe(out, 16, 4), PutLe(out, 1, 2), PutLe(out, 1, 2), PutLe(out, kRate, 4);
    PutLe(out, kRate * 2, 4), PutLe(out, 2, 2), PutLe(out, 16, 2);
    out.write("data", 4), PutLe(out, nData, 4);
    out.write(reinterpret_cast<const char*>(samples.data()), std::streamsize(nData));
}

// The share of a stretch's power that is the tone of `dFrequency` (Goertzel):
// near 1 for that tone alone, near 0 for another one far from it or silence.
double ToneShare(const int16_t* pSamples, int nCount, double dFrequency)
{
    double dCoeff = 2.0 * std::cos(2.0 * M_PI * dFrequency / kRate);
    double dPrev = 0.0, dPrev2 = 0.0, dEnergy = 0.0;
    for (int i = 0; i < nCount; ++i) {
        double dNow = pSamples[i] + dCoeff * dPrev - dPrev2;
        dPrev2 = dPrev;
        dPrev = dNow;
        dEnergy += double(pSamples[i]) * pSamples[i];
    }
    double dPower = dPrev * dPrev + dPrev2 * dPrev2 - dCoeff * dPrev * dPrev2;
    double dLoudEnough = nCount * (kAmplitude / 8) * (kAmplitude / 8);
    return dEnergy > dLoudEnough ? 2.0 * dPower / (nCount * dEnergy) : 0.0;
}

// The first recording sample from `nFrom` on that holds the tone of
// `dFrequency`: where a 5 ms stretch first is more than half that tone, the
// tone began about half a stretch in.
std::optional<long> ToneStart(const std::vector<int16_t>& recording, long nFrom, double dFrequency)
{
    constexpr int kStretch = kRate / 200;
    constexpr int kStep = kRate / 2000;
    for (long i = std::max(0L, nFrom); i + kStretch <= long(recording.size()); i += kStep) {
        if (ToneShare(&recording[i], kStretch, dFrequency) > 0.5) return i + kStretch / 2;
    }
    return {};
}

// A line every two seconds, for the window's lyric view.
void WriteLyrics(const std::string& strPath)
{
    std::ofstream out(strPath);
    for (int nSecond = 0; nSecond < kSections; nSecond += 2) {
        out << "[00:" << (nSecond < 10 ? "0" : "") << nSecond << ".00]line at " << nSecond << " s\n";
    }
}

void RunFor(int nMs)
{
    QEventLoop loop;
    QTimer::singleShot(nMs, &loop, &QEventLoop::quit);
    loop.exec();
}

bool RunUntil(const std::function<bool()>& done, int nTimeoutMs)
{
    for (int nWaited = 0; !done(); nWaited += 5) {
        if (nWaited >= nTimeoutMs) return false;
        RunFor(5);
    }
    return true;
}

// Processes that keep the processor busy while it lives.
class CLoad {
public:
    explicit CLoad(int nProcesses)
    {
        for (int i = 0; i < nProcesses; ++i) {
            pid_t pid = fork();
            if (pid == 0) {
                for (volatile unsigned n = 0;; n = n + 1) {}
            }
            if (pid > 0) m_pids.push_back(pid);
        }
    }
    ~CLoad()
    {
        for (pid_t pid : m_pids) kill(pid, SIGKILL);
        for (pid_t pid : m_pids) waitpid(pid, nullptr, 0);
    }
    CLoad(const CLoad&) = delete;
    CLoad& operator=(const CLoad&) = delete;

private:
    std::vector<pid_t> m_pids;
};

struct SWay {
    const char* pszName;
    bool bFromPause;
    bool bSeeks;
};

const SWay kWays[] = {
    {"seek while playing (lane, Home)", false, true},
    {"seek and play from a pause (R)", true, true},
    {"play from a pause (Space)", true, false},
};

// Targets in the middle of sections far apart, so that the section played
// before a seek is never the one it goes to.
double Target(int nRound) { return (nRound % 2 ? 6 : 26) + (nRound * 3) % 10 + 0.5; }

// The player measured, and the call that seeks it.
struct SDriven {
    CGstPlayer& player;
    std::function<void(double)> seek;
};

class CSeekBench {
public:
    explicit CSeekBench(SDriven driven) : m_player(driven.player), m_seek(std::move(driven.seek)) {}

    // Once the song is open.
    bool Start()
    {
        m_player.setVolume(1.0);
        return RunUntil([this] { return m_player.isOpen(); }, kGiveUpMs) && m_recorder.Start();
    }

    // Seconds from the call to the new place's first sound heard.
    std::optional<double> Measure(const SWay& way, int nRound)
    {
        if (!PlayFrom(Target(nRound + 1))) return {};
        // The sound heard reached the monitor the sink's latency earlier, as
        // the sink has it while playing.
        double dMonitorLead = CPulseServer::SinkLatencySeconds();
        double dTarget = Target(nRound);
        if (way.bFromPause) {
            m_player.pause();
            RunFor(400);
            if (!way.bSeeks) dTarget = m_player.position();
        }
        SteadyTime called = std::chrono::steady_clock::now();
        if (way.bSeeks) m_seek(dTarget);
        if (way.bFromPause) m_player.play();
        // The recording tells the moment once it has passed it.
        std::optional<long> nCalled;
        if (!RunUntil([&] { return (nCalled = m_recorder.SampleAt(called)).has_value(); }, kGiveUpMs)) return {};
        std::optional<long> nHeard = HearSection(SectionAt(dTarget), *nCalled);
        if (!nHeard) return {};
        return double(*nHeard - *nCalled) / kRate + dMonitorLead;
    }

private:
    // Plays from there until it is heard, and half a second on.
    bool PlayFrom(double dSeconds)
    {
        long nNow = long(m_recorder.Samples().size());
        m_seek(dSeconds);
        m_player.play();
        if (!HearSection(SectionAt(dSeconds), nNow)) return false;
        RunFor(500);
        return true;
    }

    // Waits for the section's tone from recording sample `nFrom` on: where it starts.
    std::optional<long> HearSection(int nSection, long nFrom)
    {
        double dFrequency = SectionFrequency(nSection);
        std::optional<long> nStart;
        RunUntil([&] { return (nStart = ToneStart(m_recorder.Samples(), nFrom, dFrequency)).has_value(); },
                 kGiveUpMs);
        return nStart;
    }

    CGstPlayer& m_player;
    std::function<void(double)> m_seek;
    CMonitorRecorder m_recorder;
};

struct SOptions {
    int nLoad = 0;
    int nRounds = 8;
    bool bWindow = false;
};

SOptions ReadOptions(int argc, char** argv)
{
    SOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string strName = argv[i];
        if (strName == "--window") options.bWindow = true;
        if (i + 1 == argc) break;
        if (strName == "--load") options.nLoad = std::atoi(argv[i + 1]);
        if (strName == "--rounds") options.nRounds = std::max(1, std::atoi(argv[i + 1]));
    }
    return options;
}

void Report(const SWay& way, std::vector<double> latencies, const SOptions& options)
{
    const char* pszServer = CPulseServer::IsPipeWire() ? "PipeWire" : "PulseAudio";
    std::printf("seek to sound, %-10s load %d%s, %-32s", pszServer, options.nLoad,
                options.bWindow ? " (window)" : "", way.pszName);
    if (latencies.empty()) return void(std::printf(" never heard\n"));
    std::sort(latencies.begin(), latencies.end());
    std::printf(" median %6.1f ms  worst %6.1f ms  (%zu of %d heard)\n", latencies[latencies.size() / 2] * 1e3,
                latencies.back() * 1e3, latencies.size(), options.nRounds);
}

// The song in `dir`, as an MP3 like those the program opens.
std::optional<std::string> MakeSong(const std::filesystem::path& dir)
{
    std::string strWav = (dir / "sections.wav").string();
    std::string strMp3 = (dir / "sections.mp3").string();
    WriteToneSections(strWav);
    std::string strEncode = "gst-launch-1.0 -q filesrc location='" + strWav +
                            "' ! wavparse ! audioconvert ! lamemp3enc ! xingmux ! id3v2mux ! filesink location='" +
                            strMp3 + "'";
    if (std::system(strEncode.c_str()) != 0) return {};
    return strMp3;
}

int RunBench(SDriven driven, const SOptions& options)
{
    CSeekBench bench(std::move(driven));
    if (!bench.Start()) {
        std::fprintf(stderr, "the song did not open, or the recorder did not start\n");
        return 1;
    }
    CLoad load(options.nLoad);
    for (const SWay& way : kWays) {
        std::vector<double> latencies;
        for (int nRound = 0; nRound < options.nRounds; ++nRound) {
            if (std::optional<double> latency = bench.Measure(way, nRound)) latencies.push_back(*latency);
        }
        Report(way, latencies, options);
    }
    return 0;
}

int RunBare(const std::string& strSong, const SOptions& options)
{
    CGstPlayer player;
    player.open(strSong);
    return RunBench({player, [&player](double dSeconds) { player.seek(dSeconds); }}, options);
}

int RunInWindow(const std::filesystem::path& dir, const std::string& strSong, const SOptions& options)
{
    std::string strLrc = (dir / "sections.lrc").string();
    WriteLyrics(strLrc);
    PlayerWindow window;
    window.show();
    window.openFiles({strSong, strLrc});
    PlayerSession& session = window.session();
    auto seek = [&session](double dSeconds) { session.seekMs(int(std::lround(dSeconds * 1000))); };
    return RunBench({session.player(), seek}, options);
}

}  // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    if (!CPulseServer::IsRunning()) {
        std::fprintf(stderr,
                     "usage: tests/pulse/with-pulse.sh [--pipewire] %s [--load N] [--rounds N] [--window]\n",
                     argv[0]);
        return 2;
    }
    SOptions options = ReadOptions(argc, argv);
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "lyricsync-seek-bench";
    std::filesystem::create_directories(dir);
    std::optional<std::string> song = MakeSong(dir);
    if (!song) {
        std::fprintf(stderr, "cannot make the MP3 in %s\n", dir.c_str());
        return 1;
    }
    int nStatus = options.bWindow ? RunInWindow(dir, *song, options) : RunBare(*song, options);
    std::filesystem::remove_all(dir);
    return nStatus;
}
