#pragma once
// Our PulseAudio output (PulseOutput.h) is a module of its own,
// liblyricsync-pulse.so, loaded the first time a player chooses its sink: on
// GStreamer's start-up thread, after the window's first frame. libpulse, the
// twenty libraries behind it and GStreamer's audio library are then loaded
// when the program first plays, not before main() (they took 3-5 ms of every
// start). Without the module the system's own sink plays.

#include <memory>

class CPulseConnection;
typedef struct _GstElement GstElement;

// What the module offers (PulseOutput.h tells what each does).
struct SPulseOutputApi {
    bool (*serverAnswers)();
    std::shared_ptr<CPulseConnection> (*newConnection)();
    GstElement* (*makeOutput)(std::shared_ptr<CPulseConnection> pConnection);
};

inline constexpr const char* kPulseOutputModule = "liblyricsync-pulse.so";
// The module's one exported function, returning its SPulseOutputApi.
inline constexpr const char* kPulseOutputApiSymbol = "LyricSyncPulseOutputApi";

// The module's functions, loaded once from the program's own folder, else from
// the private library folder the program is installed with; null when it
// cannot be loaded (said once on standard error).
const SPulseOutputApi* PulseOutputModule();
