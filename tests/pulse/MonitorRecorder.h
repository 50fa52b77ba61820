#pragma once
// Records what reaches the test's PulseAudio server: the null sink's monitor,
// mono 16-bit at 44.1 kHz, read by parec as it arrives. Each read is stamped
// with the monotonic clock, so a moment of the test maps to the sample that had
// reached the server by then. The null sink plays in real time, so sample
// numbers advance with the clock; the mapping takes, near each moment, the
// quickest delivery seen (the others only came later).

#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using SteadyTime = std::chrono::steady_clock::time_point;

class CMonitorRecorder {
public:
    static constexpr int kRate = 44100;

    // Starts parec against $PULSE_SERVER; false when it does not start.
    bool Start();
    // Ends the recording (also when the server died first).
    void Stop();
    ~CMonitorRecorder() { Stop(); }

    // How many samples had reached the server at `when` (0 before the first);
    // nothing when the recording does not reach that moment.
    std::optional<long> SampleAt(SteadyTime when) const;
    // The samples so far.
    std::vector<int16_t> Samples() const;
    // How late the deliveries within 150 ms of `when` came at worst, in seconds:
    // on a busy machine the server or the recorder now and then stalls for
    // tens of milliseconds, and then the recording cannot tell that moment.
    std::optional<double> LatenessNear(SteadyTime when) const;
    // The deliveries around `when`, for a look when a comparison goes wrong.
    std::string DescribeNear(SteadyTime when) const;

private:
    struct SRead {
        SteadyTime when;
        long nTotal;  // samples received up to this read
    };
    void ReadLoop(int fd);
    std::optional<double> OriginNear(SteadyTime when) const;

    mutable std::mutex m_mutex;
    std::vector<int16_t> m_samples;
    std::vector<SRead> m_reads;
    int m_pid = -1;
    std::thread m_reader;
};
