/*
 * Prepares a screenless environment for Qt and waits out its pool threads at the end.
 * PrepareHeadlessQt changes only variables the user left unset. WaitForQtPoolThreadsToEnd polls
 * the thread names under /proc every millisecond until none matches Qt's pool name, or until two
 * seconds pass.
 */
#include "platform/Headless.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

// Qt names its pool's threads so; the name fills the kernel's 15 characters.
constexpr const char* kPoolThreadName = "Thread (pooled)";

bool AnyPoolThreadLeft()
{
    std::error_code ec;
    // If /proc cannot be read, the loop sees no tasks, so the wait ends at once.
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", ec)) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        if (std::getline(comm, name) && name == kPoolThreadName) return true;
    }
    return false;
}

}  // namespace

void PrepareHeadlessQt()
{
    if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (std::getenv("XDG_RUNTIME_DIR")) return;
    // mkdir's result is ignored because the folder may exist from an earlier run; the check below
    // decides whether it is used, and it is used only if it belongs to this user with mode 0700.
    std::string folder = "/tmp/lyricsync-runtime-" + std::to_string(::getuid());
    ::mkdir(folder.c_str(), 0700);
    struct stat st {};
    if (::stat(folder.c_str(), &st) == 0 && st.st_uid == ::getuid() && (st.st_mode & 0777) == 0700)
        ::setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
}

void WaitForQtPoolThreadsToEnd()
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (AnyPoolThreadLeft() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}
