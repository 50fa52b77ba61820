#pragma once
// What the two halves of CPulseStream share (PulseStream.cpp, the GStreamer
// side; PulseStreamServer.cpp, the server side): timings and the clock.

#include "components/player/PlaybackTiming.h"

#include <glib.h>
#include <pulse/pulseaudio.h>

namespace pulse_stream {

inline constexpr double kConnectSeconds = 1.0;
inline constexpr double kReconnectEverySeconds = std::chrono::duration<double>(kSoundOutputRetryPeriod).count();
// A server that took the stream back and said it would play it, but has not
// played it by then (a PipeWire whose sink was not there yet when the stream
// came), is given up: a new connection follows.
inline constexpr double kRejoinGiveUpSeconds = 1.0;
inline constexpr pa_usec_t kServerBufferUs = 200000;  // what the server holds of the stream
inline constexpr pa_usec_t kRequestUs = 10000;
inline constexpr double kSilentAheadSeconds = 0.04;  // a silent stream takes frames this far ahead
// PipeWire's PulseAudio service takes a new stream's first cycle at the
// stream's own latency (up to PipeWire's longest cycle, 2048 frames, 46 ms at
// 44.1 kHz), while the graph may run shorter cycles (a program that asks for
// low latency, a recorder): then only the end of that first take is heard. A
// new stream there starts with this much silence, so that what is lost is
// silence, not the song's first 40 ms; the count leaves the silence out.
inline constexpr double kCycleLeadInSeconds = 0.05;
// How often the server is asked where the stream is: often while it may start
// to play (the count waits for that report), seldom once it plays or is paused.
inline constexpr pa_usec_t kReportWhileStartingUs = 5000;
inline constexpr pa_usec_t kReportWhilePlayingUs = 40000;
inline constexpr pa_usec_t kReportWhilePausedUs = 100000;

inline double Now() { return static_cast<double>(g_get_monotonic_time()) / G_USEC_PER_SEC; }

inline const char* ClientName()
{
    const char* pszName = g_get_prgname();
    return pszName ? pszName : "lyricsync";
}

}  // namespace pulse_stream
