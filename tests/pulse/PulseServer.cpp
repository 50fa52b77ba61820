#include "tests/pulse/PulseServer.h"

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

#ifndef START_PULSE_SCRIPT
#error "START_PULSE_SCRIPT must name tests/pulse/start-pulse.sh"
#endif

namespace {

std::string Env(const char* pszName)
{
    const char* pszValue = std::getenv(pszName);
    return pszValue ? pszValue : "";
}

long ServerPid()
{
    long nPid = -1;
    std::ifstream(Env("PULSE_DIR") + "/pid") >> nPid;
    return nPid;
}

// A killed process whose parent has not collected it yet is gone too.
bool IsAlive(long nPid)
{
    std::ifstream stat("/proc/" + std::to_string(nPid) + "/stat");
    std::string strPid, strName, strState;
    if (!(stat >> strPid >> strName >> strState)) return false;
    return strState != "Z" && strState != "X";
}

}  // namespace

bool CPulseServer::IsRunning() { return !Env("PULSE_SERVER").empty() && !Env("PULSE_DIR").empty(); }

void CPulseServer::Kill()
{
    long nPid = ServerPid();
    if (nPid <= 0) return;
    ::kill(pid_t(nPid), SIGKILL);
    for (int i = 0; i < 500 && IsAlive(nPid); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

bool CPulseServer::Restart()
{
    std::string command = std::string("sh '") + START_PULSE_SCRIPT + "' '" + Env("PULSE_DIR") +
                          "' " + Env("PULSE_OWNER") + " >/dev/null";
    return std::system(command.c_str()) == 0;
}
