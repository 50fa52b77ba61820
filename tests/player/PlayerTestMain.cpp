// The player tests' main: a QApplication for the control's window and event
// loop, and the test audio made once for the run. With LYRICSYNC_TEST_PULSE set
// it runs itself again under with-pulse.sh, against a PulseAudio server of its
// own; otherwise it plays silently.

#include "tests/player/PlayerHarness.h"
#include "tests/pulse/PulseServer.h"
#include "tests/unit/TempDir.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#ifndef MAKE_AUDIO_SCRIPT
#error "MAKE_AUDIO_SCRIPT must name tests/fixtures/make-audio.sh"
#endif
#ifndef WITH_PULSE_SCRIPT
#error "WITH_PULSE_SCRIPT must name tests/pulse/with-pulse.sh"
#endif

namespace {

TempDir* g_pAudioDir = nullptr;

class CAudioFixtures : public ::testing::Environment {
public:
    void SetUp() override
    {
        std::string command = std::string("sh '") + MAKE_AUDIO_SCRIPT + "' '" + m_dir.Path() + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        g_pAudioDir = &m_dir;
    }

private:
    TempDir m_dir;
};

bool OnlyListsTests(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0) return true;
    }
    return false;
}

// Replaces this process with itself under with-pulse.sh.
void RunUnderPulse(int argc, char** argv)
{
    std::vector<char*> args{const_cast<char*>("sh"), const_cast<char*>(WITH_PULSE_SCRIPT)};
    std::string strSelf = std::filesystem::read_symlink("/proc/self/exe").string();
    args.push_back(strSelf.data());
    for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
    args.push_back(nullptr);
    execv("/bin/sh", args.data());
    std::perror("cannot run with-pulse.sh");
    std::exit(1);
}

}  // namespace

std::string AudioFixture(const std::string& strName) { return *g_pAudioDir / strName; }

int main(int argc, char** argv)
{
    bool bWantsPulse = std::getenv("LYRICSYNC_TEST_PULSE") != nullptr;
    if (bWantsPulse && !CPulseServer::IsRunning() && !OnlyListsTests(argc, argv)) {
        RunUnderPulse(argc, argv);
    }
    // Headless, and silent unless a sound server was asked for.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (!bWantsPulse) setenv("LYRICSYNC_AUDIO_SINK", "fakesink sync=true", 0);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new CAudioFixtures);  // gtest owns it
    return RUN_ALL_TESTS();
}
