// What a player keeps of the sound server over its life: one connection and
// one loop thread, whatever number of songs and sinks it goes through.

#include "components/player/GstPlayer.h"
#include "tests/player/PulseHarness.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <string>

namespace {

// The server's clients that are this process, by their index.
std::set<int> OurServerClients()
{
    std::set<int> clients;
    std::unique_ptr<FILE, decltype(&pclose)> pList(popen("pactl list clients 2>/dev/null", "r"),
                                                   &pclose);
    if (!pList) return clients;
    const std::regex client(R"(^Client #(\d+))");
    const std::regex ours("application.process.id = \"" + std::to_string(getpid()) + "\"");
    int nClient = -1;
    char szLine[512];
    while (std::fgets(szLine, sizeof szLine, pList.get())) {
        std::cmatch match;
        if (std::regex_search(szLine, match, client)) nClient = std::stoi(match[1]);
        if (nClient >= 0 && std::regex_search(szLine, ours)) clients.insert(nClient);
    }
    return clients;
}

// This process's threads that run a PulseAudio loop, by their id.
std::set<std::string> LoopThreads()
{
    std::set<std::string> threads;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::string strName;
        std::getline(std::ifstream(task.path() / "comm"), strName);
        if (strName == "threaded-ml") threads.insert(task.path().filename());
    }
    return threads;
}

TEST_F(PulsePlayerTest, APlayerKeepsOneConnectionAndOneLoopThreadAcrossSongs)
{
    CWatchedPlayer player;
    std::set<int> clients;
    std::set<std::string> threads;
    for (const char* pszSong : {"noise.wav", "tone.wav", "header.mp3"}) {
        SCOPED_TRACE(pszSong);
        player->open(AudioFixture(pszSong));
        ASSERT_TRUE(WaitFor([&] { return player->isOpen(); }, 3000));
        player->play();
        ASSERT_TRUE(WaitFor([&] { return player->position() > 0.2; }, 4000));
        std::set<int> now = OurServerClients();
        EXPECT_EQ(now.size(), 1u);
        clients.insert(now.begin(), now.end());
        std::set<std::string> loops = LoopThreads();
        threads.insert(loops.begin(), loops.end());
    }
    EXPECT_EQ(clients.size(), 1u) << "connections made";
    EXPECT_EQ(threads.size(), 1u) << "loop threads started";
}

}  // namespace
