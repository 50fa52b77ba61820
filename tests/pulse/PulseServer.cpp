/*
 * Finds and controls the sound server that a test wrapper started, entirely through environment
 * variables. PULSE_SERVER and PULSE_DIR mark that a server runs, and PULSE_START names its start
 * script. The pid file in PULSE_DIR lists the server's processes. Kill signals every listed pid
 * first and only then polls /proc for each, while Restart reruns the start script through sh.
 * SinkLatencySeconds reads the first configured latency from pactl's sink listing.
 */
#include "tests/pulse/PulseServer.h"

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <regex>
#include <thread>
#include <vector>

namespace {

std::string Env(const char* pszName)
{
    const char* pszValue = std::getenv(pszName);
    // getenv gives null for an unset variable, so an unset variable and an empty one both come
    // back as "".
    return pszValue ? pszValue : "";
}

// PulseAudio is one process; PipeWire three (the server, its PulseAudio
// service, its session manager).
std::vector<long> ServerPids()
{
    std::vector<long> pids;
    std::ifstream file(Env("PULSE_DIR") + "/pid");
    // Reads whitespace-separated numbers until the first one that fails to parse; zero and
    // negative entries are dropped because kill treats 0 and negative pids as process groups.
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
    // The stat line starts with the pid, the name in parentheses, then a one-letter state; a
    // missing file (the process already reaped) fails the read and counts as dead.
    if (!(stat >> strPid >> strName >> strState)) return false;
    return strState != "Z" && strState != "X";
}

}  // namespace

bool CPulseServer::IsRunning() { return !Env("PULSE_SERVER").empty() && !Env("PULSE_DIR").empty(); }

bool CPulseServer::IsPipeWire() { return Env("PULSE_START").find("pipewire") != std::string::npos; }

void CPulseServer::Kill()
{
    std::vector<long> pids = ServerPids();
    // All pids are signalled before any wait, so the processes die together rather than one after
    // another.
    for (long nPid : pids) ::kill(pid_t(nPid), SIGKILL);
    for (long nPid : pids) {
        // Up to 500 polls 2 ms apart, about 1 s per pid; Kill returns after that even if the
        // process still shows as alive.
        for (int i = 0; i < 500 && IsAlive(nPid); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
}

bool CPulseServer::Restart(bool bCold)
{
    // E.g. PULSE_START=/t/s.sh, PULSE_DIR=/t/d, PULSE_OWNER=u and bCold give: sh '/t/s.sh' '/t/d'
    // u cold >/dev/null.
    std::string command = "sh '" + Env("PULSE_START") + "' '" + Env("PULSE_DIR") +
                          "' " + Env("PULSE_OWNER") + (bCold ? " cold" : "") + " >/dev/null";
    // system returns the shell's exit status, so only a script that exits with 0 counts as
    // started.
    return std::system(command.c_str()) == 0;
}

// pactl lists the sink's latency as "Latency: 68 usec, configured 4988 usec".
double CPulseServer::SinkLatencySeconds()
{
    // pclose is the deleter, so the pipe is closed on every return path below.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen("pactl list sinks 2>/dev/null", "r"), pclose);
    if (!pipe) return 0.0;
    // Static, so the pattern is compiled once across calls.
    static const std::regex configured(R"(configured (\d+) usec)");
    char szLine[512];
    while (std::fgets(szLine, sizeof szLine, pipe.get())) {
        std::cmatch match;
        // The first matching line wins; "configured 4988 usec" gives 4988 / 1e6 = 0.004988 s.
        if (std::regex_search(szLine, match, configured)) return std::stod(match[1]) / 1e6;
    }
    return 0.0;
}
