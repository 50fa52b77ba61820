// The player tests' main: a QApplication for the control's window and event
// loop, and the folder of test audio. With LYRICSYNC_TEST_PULSE set
// it runs itself again under with-pulse.sh, against a sound server of its own
// (PipeWire when the variable says "pipewire", else PulseAudio); otherwise it
// plays silently.

#include "tests/player/PlayerHarness.h"
#include "tests/pulse/PulseServer.h"
#include "tests/unit/TempDir.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#ifndef MAKE_AUDIO_SCRIPT
#error "MAKE_AUDIO_SCRIPT must name tests/fixtures/make-audio.sh"
#endif
#ifndef WITH_PULSE_SCRIPT
#error "WITH_PULSE_SCRIPT must name tests/pulse/with-pulse.sh"
#endif

namespace {

std::string g_strAudioDir;

// The folder LYRICSYNC_TEST_AUDIO names, which CTest makes once for all the
// tests; without it (the program run by hand) a folder made for this run.
class CAudioFixtures : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (const char* pszShared = std::getenv("LYRICSYNC_TEST_AUDIO")) {
            g_strAudioDir = pszShared;
            ASSERT_TRUE(std::filesystem::is_directory(g_strAudioDir))
                << "no test audio in " << g_strAudioDir;
            return;
        }
        m_own.emplace();
        std::string command = std::string("sh '") + MAKE_AUDIO_SCRIPT + "' '" + m_own->Path() + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        g_strAudioDir = m_own->Path();
    }

private:
    std::optional<TempDir> m_own;
};

bool OnlyListsTests(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0) return true;
    }
    return false;
}

// Replaces this process with itself under with-pulse.sh.
void RunUnderPulse(int argc, char** argv, bool bPipeWire)
{
    std::vector<char*> args{const_cast<char*>("sh"), const_cast<char*>(WITH_PULSE_SCRIPT)};
    if (bPipeWire) args.push_back(const_cast<char*>("--pipewire"));
    std::string strSelf = std::filesystem::read_symlink("/proc/self/exe").string();
    args.push_back(strSelf.data());
    for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
    args.push_back(nullptr);
    execv("/bin/sh", args.data());
    std::perror("cannot run with-pulse.sh");
    std::exit(1);
}

}  // namespace

std::string AudioFixture(const std::string& strName) { return g_strAudioDir + "/" + strName; }

int main(int argc, char** argv)
{
    const char* pszServer = std::getenv("LYRICSYNC_TEST_PULSE");
    bool bWantsPulse = pszServer != nullptr;
    if (bWantsPulse && !CPulseServer::IsRunning() && !OnlyListsTests(argc, argv)) {
        RunUnderPulse(argc, argv, std::strcmp(pszServer, "pipewire") == 0);
    }
    // Headless, and silent unless a sound server was asked for.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (!bWantsPulse) setenv("LYRICSYNC_AUDIO_SINK", "fakesink sync=true", 0);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new CAudioFixtures);  // gtest owns it
    return RUN_ALL_TESTS();
}
