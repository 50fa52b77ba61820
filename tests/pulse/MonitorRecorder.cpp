/*
 * Records the test server's null sink monitor by spawning parec with its output on a pipe; a
 * reader thread decodes each read into samples and stamps it with the steady clock and the running
 * sample count. Stop signals parec, reaps it, and joins the reader, whose read then sees end of
 * pipe. SampleAt, LatenessNear and DescribeNear each take the mutex and go through OriginNear,
 * which places sample 0 in time from the earliest-looking delivery near a moment.
 */
#include "tests/pulse/MonitorRecorder.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>

extern char** environ;

namespace {

constexpr double kNearSeconds = 1.0;  // deliveries that map one moment

double Seconds(SteadyTime t)
{
    return std::chrono::duration<double>(t.time_since_epoch()).count();
}

}  // namespace

bool CMonitorRecorder::Start()
{
    int fds[2];
    if (pipe(fds) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    const char* argv[] = {"parec", "--raw", "--format=s16le", "--channels=1", "--rate=44100",
                          "--latency-msec=5", "-d", "nullsink.monitor", nullptr};
    pid_t pid = -1;
    int nError = posix_spawnp(&pid, "parec", &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops its write end so that, once parec exits, read returns 0 and the reader loop
    // ends instead of blocking.
    close(fds[1]);
    if (nError != 0) {
        close(fds[0]);
        return false;
    }
    m_pid = pid;
    // The read end passes to the reader thread, which closes it when the loop ends.
    m_reader = std::thread([this, fd = fds[0]] { ReadLoop(fd); });
    return true;
}

void CMonitorRecorder::Stop()
{
    // Resetting m_pid lets the destructor call Stop again after an explicit Stop without
    // signalling or waiting twice.
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }
    if (m_reader.joinable()) m_reader.join();
}

void CMonitorRecorder::ReadLoop(int fd)
{
    std::vector<char> buffer(1 << 16);
    // For example, a read of 5 bytes yields 2 samples and leaves 1 byte here to pair with the next
    // read.
    std::vector<char> carry;  // an odd byte between reads
    for (;;) {
        ssize_t nRead = read(fd, buffer.data(), buffer.size());
        // The stamp is taken before the lock, so waiting for the mutex does not make a delivery
        // look later.
        SteadyTime now = std::chrono::steady_clock::now();
        if (nRead <= 0) break;
        carry.insert(carry.end(), buffer.begin(), buffer.begin() + nRead);
        std::size_t nSamples = carry.size() / 2;
        std::lock_guard<std::mutex> lock(m_mutex);
        for (std::size_t i = 0; i < nSamples; ++i) {
            m_samples.push_back(int16_t(uint8_t(carry[2 * i]) | (uint8_t(carry[2 * i + 1]) << 8)));
        }
        carry.erase(carry.begin(), carry.begin() + nSamples * 2);
        m_reads.push_back({now, long(m_samples.size())});
    }
    close(fd);
}

// The moment sample 0 reached the server, as the deliveries near `when` tell:
// a delivery's last sample reached the server no later than the delivery. A
// moment before the first delivery goes by the first second of them.
std::optional<double> CMonitorRecorder::OriginNear(SteadyTime when) const
{
    if (m_reads.empty()) return {};
    double dWhen = Seconds(when);
    double dFirst = Seconds(m_reads.front().when);
    // A moment before the first delivery is judged by reads within one second either side of a
    // point one second after that delivery.
    double dCentre = dWhen < dFirst ? dFirst + kNearSeconds : dWhen;
    if (dWhen > Seconds(m_reads.back().when)) return {};  // not recorded yet, or never
    std::optional<double> origin;
    for (const SRead& read : m_reads) {
        double dRead = Seconds(read.when);
        if (std::abs(dRead - dCentre) > kNearSeconds) continue;
        // A delivery can only come late, so each read's implied origin is an upper bound and the
        // smallest is kept; a read at 10.0 s holding 44100 samples implies 9.0 s.
        double dOrigin = dRead - double(read.nTotal) / kRate;
        origin = origin ? std::min(*origin, dOrigin) : dOrigin;
    }
    return origin;
}

std::optional<long> CMonitorRecorder::SampleAt(SteadyTime when) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::optional<double> origin = OriginNear(when);
    if (!origin) return {};
    // With origin 9.0 s, a moment at 9.5 s maps to 22050; moments before the origin clamp to 0.
    return std::max(0L, std::lround((Seconds(when) - *origin) * kRate));
}

std::vector<int16_t> CMonitorRecorder::Samples() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_samples;
}

std::optional<double> CMonitorRecorder::LatenessNear(SteadyTime when) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::optional<double> origin = OriginNear(when);
    if (!origin) return {};
    double dWorst = 0.0;
    for (const SRead& read : m_reads) {
        if (std::abs(Seconds(read.when) - Seconds(when)) > 0.15) continue;
        // Each read's lateness is how far its implied origin lies after the chosen one; 0 when all
        // agree.
        dWorst = std::max(dWorst, Seconds(read.when) - double(read.nTotal) / kRate - *origin);
    }
    return dWorst;
}

std::string CMonitorRecorder::DescribeNear(SteadyTime when) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::optional<double> origin = OriginNear(when);
    std::string text;
    char line[128];
    for (const SRead& read : m_reads) {
        double dRead = Seconds(read.when) - Seconds(when);
        if (std::abs(dRead) > 0.15) continue;
        // Without an origin, lateness is measured from zero.
        double dLate = Seconds(read.when) - double(read.nTotal) / kRate - origin.value_or(0.0);
        std::snprintf(line, sizeof line, "  read %+7.1f ms: %ld samples, %+6.1f ms late\n", dRead * 1e3,
                      read.nTotal, dLate * 1e3);
        text += line;
    }
    return text;
}
