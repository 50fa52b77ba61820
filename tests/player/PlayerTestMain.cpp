// The player tests' main: a QApplication for the control's window and event
// loop, and the test audio made once for the run.

#include "tests/player/PlayerHarness.h"
#include "tests/unit/TempDir.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>

#ifndef MAKE_AUDIO_SCRIPT
#error "MAKE_AUDIO_SCRIPT must name tests/fixtures/make-audio.sh"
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

}  // namespace

std::string AudioFixture(const std::string& strName) { return *g_pAudioDir / strName; }

int main(int argc, char** argv)
{
    // Headless and silent unless the caller says otherwise.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("LYRICSYNC_AUDIO_SINK", "fakesink sync=true", 0);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new CAudioFixtures);  // gtest owns it
    return RUN_ALL_TESTS();
}
