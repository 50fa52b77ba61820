#include "tests/pulse/PulseServer.h"

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <vector>

namespace {

std::string Env(const char* pszName)
{
    const char* pszValue = std::getenv(pszName);
    return pszValue ? pszValue : "";
}

// PulseAudio is one process; PipeWire three (the server, its PulseAudio
// service, its session manager).
std::vector<long> ServerPids()
{
    std::vector<long> pids;
    std::ifstream file(Env("PULSE_DIR") + "/pid");
    for (long nPid = 0; file >> nPid;) {
        if (nPid > 0) pids.push_back(nPid);
    }
    return pids;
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

bool CPulseServer::IsPipeWire() { return Env("PULSE_START").find("pipewire") != std::string::npos; }

void CPulseServer::Kill()
{
    std::vector<long> pids = ServerPids();
    for (long nPid : pids) ::kill(pid_t(nPid), SIGKILL);
    for (long nPid : pids) {
        for (int i = 0; i < 500 && IsAlive(nPid); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
}

bool CPulseServer::Restart(bool bCold)
{
    std::string command = "sh '" + Env("PULSE_START") + "' '" + Env("PULSE_DIR") +
                          "' " + Env("PULSE_OWNER") + (bCold ? " cold" : "") + " >/dev/null";
    return std::system(command.c_str()) == 0;
}
