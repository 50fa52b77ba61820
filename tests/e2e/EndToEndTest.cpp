// Times the demo song in the real dialog with the real player: start, stamp each
// line as its true start is reached, answer Yes, and read the final LRC.

#include "components/player/GstPlayerControl.h"
#include "files/FileRead.h"
#include "platform/Headless.h"
#include "platform/WinApp.h"
#include "tests/lrcplayer/DemoTimes.h"
#include "tests/widget/DialogFixture.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>

namespace fs = std::filesystem;

namespace {

// A stamp is the position at the click, to the tolerance. The test clicks once
// it sees the position reach a line's true start; a busy machine can keep it
// from looking for a few tens of milliseconds, hence the wider bound there.
constexpr double kToleranceSeconds = 0.030;
constexpr double kTrueStartToleranceSeconds = 0.060;

class CYesPrompts : public IPromptHandler {
public:
    int MessageBox(QWidget*, const std::string&, const std::string&, UINT nType) override
    {
        ++m_nBoxes;
        return (nType & 0xF) == MB_YESNO ? IDYES : IDOK;
    }
    std::optional<std::string> OpenFile(QWidget*, const std::string&) override { return std::nullopt; }
    int m_nBoxes = 0;
};

// Runs the event loop until `done` holds or the time runs out.
template <class Condition> bool PumpUntil(Condition done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 1);
        QThread::usleep(500);
    }
    return true;
}

void Click(CLyricSyncDlg& dlg, int id)
{
    auto* button = qobject_cast<QAbstractButton*>(dlg.GetDlgItemWidget(id));
    ASSERT_TRUE(button && button->isEnabled()) << "control " << id;
    button->click();
}

struct LrcRecord {
    double seconds;
    std::string text;
};

std::vector<LrcRecord> ReadRecords(const std::string& lrc)
{
    std::vector<LrcRecord> records;
    std::regex record(R"(\[(\d+):(\d\d)\.(\d\d\d)\]([^\r]*)\r\n)");
    for (auto it = std::sregex_iterator(lrc.begin(), lrc.end(), record); it != std::sregex_iterator(); ++it)
        records.push_back({std::stoi((*it)[1]) * 60 + std::stoi((*it)[2]) + std::stoi((*it)[3]) / 1000.0,
                           (*it)[4]});
    return records;
}

}  // namespace

TEST(EndToEnd, TimingPassOfTheDemoWithTheRealPlayer)
{
    const char* pszOutput = std::getenv("E2E_OUTPUT");
    fs::path folder = fs::path(pszOutput ? pszOutput : E2E_OUTPUT);
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::copy_file(fs::path(LYRICSYNC_SAMPLES) / "demo.mp3", folder / "demo.mp3");
    fs::copy_file(fs::path(LYRICSYNC_SAMPLES) / "demo.txt", folder / "demo.txt");
    std::vector<double> starts = ReadDemoTimes((fs::path(LYRICSYNC_SAMPLES) / "demo.times").string());
    ASSERT_GE(starts.size(), 2u);

    std::string song = (folder / "demo.mp3").string();
    // The position just before and just after each click: the stamp lies between.
    std::vector<double> pressedAt, releasedAt;
    std::vector<std::string> lines;
    RunDialog("-A:" + song + " -T:" + (folder / "demo.txt").string(), [&](CLyricSyncDlg& dlg) {
        auto prompts = std::make_shared<CYesPrompts>();
        AfxSetPromptHandler(prompts);
        ASSERT_TRUE(PumpUntil([&] { return dlg.m_editAudioPath.GetWindowText() == song; }, 10000));
        ASSERT_EQ(dlg.m_nLineCount, int(starts.size()));
        for (int i = 0; i < dlg.m_nLineCount; ++i) lines.push_back(dlg.m_lyricList.GetText(i));

        Click(dlg, IDC_START);
        ASSERT_TRUE(PumpUntil([&] { return dlg.m_bRecording == 1; }, 5000));
        for (size_t k = 1; k < starts.size(); ++k) {
            CWMPControls controls = dlg.m_player.get_controls();
            ASSERT_TRUE(PumpUntil([&] { return controls.get_currentPosition() >= starts[k]; }, 60000));
            pressedAt.push_back(controls.get_currentPosition());
            Click(dlg, IDC_LOCATE);
            releasedAt.push_back(controls.get_currentPosition());
        }
        EXPECT_EQ(prompts->m_nBoxes, 2);  // the question, then the confirmation
        dlg.EndDialog(IDCANCEL);
    });

    std::optional<std::string> lrc = ReadWholeFile((folder / "demo.LRC").string());
    ASSERT_TRUE(lrc);
    EXPECT_FALSE(fs::exists(folder / "demo_Temp.LRC"));
    std::vector<LrcRecord> records = ReadRecords(*lrc);
    ASSERT_EQ(records.size(), starts.size() + 1);  // every line, then the end record
    std::ofstream expected(folder / "expected.tsv");
    for (size_t k = 0; k < starts.size(); ++k) {
        SCOPED_TRACE("line " + std::to_string(k));
        EXPECT_EQ(records[k].text, lines[k]);
        double pressed = k == 0 ? 0.0 : pressedAt[k - 1];
        // The last stamp stops the song, so the position after it is back at 0.
        double released = k == 0 ? 0.0 : std::max(pressed, releasedAt[k - 1]);
        EXPECT_GE(records[k].seconds, pressed - kToleranceSeconds);
        EXPECT_LE(records[k].seconds, released + kToleranceSeconds);
        EXPECT_NEAR(records[k].seconds, starts[k], kTrueStartToleranceSeconds);
        expected << std::lround(records[k].seconds * 1000) << '\t' << lines[k] << '\n';
    }
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    PrepareHeadlessQt();
    QApplication app(argc, argv);
    theApp.m_pszExeDir = fs::read_symlink("/proc/self/exe").parent_path().string();
    RegisterGstMediaPlayer();
    return RUN_ALL_TESTS();
}
