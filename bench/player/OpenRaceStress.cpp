// Launches the real dialog with the real player on a song with a 2.9 MB cover
// picture again and again, and clicks "开始" right after the song opens, at a
// moment that varies around the open, while two threads keep the processors
// busy. Counts the launches that end with recording on while the player holds
// still at 0:00, where every stamp would be 00:00.000.
//
// Run: OpenRaceStress [LAUNCHES]   (default 300; silent unless the environment
// chooses a sink, e.g. under tests/pulse/with-pulse.sh)

#include "app/LyricSyncApp.h"
#include "components/player/GstPlayerControl.h"
#include "platform/Headless.h"
#include "platform/Prompt.h"
#include "res/Resource.h"
#include "ui/LyricSyncDlg.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QThread>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

class CAnswerAll : public IPromptHandler {
public:
    int MessageBox(QWidget*, const std::string&, const std::string&, UINT nType) override
    {
        return (nType & 0xF) == MB_YESNO ? IDNO : IDOK;
    }
    std::optional<std::string> OpenFile(QWidget*, const std::string&) override
    {
        return std::nullopt;
    }
};

// An ID3v2.3 tag holding one picture of `nBytes` bytes.
std::string CoverTag(std::size_t nBytes)
{
    std::string picture = "\xFF\xD8\xFF\xE0";
    std::mt19937 random(7);
    while (picture.size() < nBytes) picture += char(random());
    std::string frame = std::string("\0image/jpeg\0\x03\0", 14) + picture;
    auto bigEndian = [](std::size_t n, bool bSyncSafe) {
        std::string out(4, '\0');
        for (int i = 3; i >= 0; --i) {
            out[i] = char(n & (bSyncSafe ? 0x7F : 0xFF));
            n >>= bSyncSafe ? 7 : 8;
        }
        return out;
    };
    std::string body = "APIC" + bigEndian(frame.size(), false) + std::string(2, '\0') + frame;
    return std::string("ID3\x03\0\0", 6) + bigEndian(body.size(), true) + body;
}

bool MakeSong(const fs::path& folder)
{
    fs::create_directories(folder);
    fs::path plain = folder / "plain.mp3";
    std::string command = "gst-launch-1.0 -q audiotestsrc num-buffers=200 samplesperbuffer=4410"
                          " ! audio/x-raw,rate=44100,channels=2 ! audioconvert ! lamemp3enc"
                          " ! filesink location='" + plain.string() + "'";
    if (std::system(command.c_str()) != 0) return false;
    std::ifstream in(plain, std::ios::binary);
    std::string audio((std::istreambuf_iterator<char>(in)), {});
    std::ofstream(folder / "song.mp3", std::ios::binary) << CoverTag(2900000) << audio;
    std::ofstream text(folder / "song.txt", std::ios::binary);
    for (int i = 1; i <= 10; ++i) text << "line " << i << "\r\n";
    return true;
}

void Pump(int nMs)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < nMs) {
        QApplication::processEvents(QEventLoop::AllEvents, 1);
        QThread::usleep(200);
    }
}

enum class EOutcome { Recording, ClickSwallowed, StuckAtZero };

// One launch: "开始" at the open itself (the player has the song, the dialog
// has not heard of it yet), or `nDelayMs` after the dialog starts.
EOutcome Launch(const fs::path& folder, bool bAtTheOpen, int nDelayMs)
{
    EOutcome outcome = EOutcome::ClickSwallowed;
    CWnd::SetManualTimers(true);
    CDialog::SetModalDriver([&](CDialog& dialog) {
        auto& dlg = static_cast<CLyricSyncDlg&>(dialog);
        auto* pStart = qobject_cast<QAbstractButton*>(dlg.GetDlgItemWidget(IDC_START));
        auto control =
            std::dynamic_pointer_cast<CGstPlayerControl>(dlg.m_player.GetControlUnknown());
        if (!pStart || !control) return dlg.EndDialog(IDCANCEL);
        if (bAtTheOpen) {
            QObject::connect(&control->Player(), &CGstPlayer::opened, pStart,
                             [pStart] { pStart->click(); });
            Pump(800);
        } else {
            Pump(nDelayMs);
            pStart->click();
            Pump(500);
        }
        double dPosition = control->GetCurrentPosition();
        bool bStill = control->Player().playState() != CGstPlayer::EPlayState::Playing;
        if (dlg.m_bRecording && bStill && dPosition < 0.005) {
            outcome = EOutcome::StuckAtZero;
        } else if (dlg.m_bRecording) {
            outcome = EOutcome::Recording;
        }
        dlg.EndDialog(IDCANCEL);
    });
    theApp.m_lpCmdLine =
        "-A:" + (folder / "song.mp3").string() + " -T:" + (folder / "song.txt").string();
    theApp.InitInstance();
    CDialog::SetModalDriver(nullptr);
    return outcome;
}

}  // namespace

int main(int argc, char** argv)
{
    PrepareHeadlessQt();
    QApplication app(argc, argv);
    theApp.m_pszExeDir = fs::read_symlink("/proc/self/exe").parent_path().string();
    RegisterGstMediaPlayer();
    AfxSetPromptHandler(std::make_shared<CAnswerAll>());
    int nLaunches = argc > 1 ? std::atoi(argv[1]) : 300;
    fs::path folder = fs::temp_directory_path() / "lyricsync-open-race";
    if (!MakeSong(folder)) {
        std::fprintf(stderr, "cannot make the song in %s\n", folder.c_str());
        return 1;
    }
    std::atomic<bool> bBusy{true};
    std::vector<std::thread> load;
    for (int i = 0; i < 2; ++i) {
        load.emplace_back([&] {
            while (bBusy) std::this_thread::yield();
        });
    }
    int counts[3] = {0, 0, 0};
    for (int i = 0; i < nLaunches; ++i) {
        bool bAtTheOpen = i % 2 == 0;
        EOutcome outcome = Launch(folder, bAtTheOpen, (i / 2) % 50 * 4);
        ++counts[int(outcome)];
        if (outcome == EOutcome::StuckAtZero) {
            std::printf("launch %d: recording while the player holds still at 0:00\n", i + 1);
        }
    }
    bBusy = false;
    for (std::thread& thread : load) thread.join();
    std::printf("%d launches (half clicking at the open itself, half 0-196 ms after the start):"
                " %d recording, %d with the click taken before the song was open,"
                " %d stuck at 0:00\n",
                nLaunches, counts[0], counts[1], counts[2]);
    fs::remove_all(folder);
    return counts[2] == 0 ? 0 : 1;
}
