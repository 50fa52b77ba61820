#pragma once
// The audio sink every player in the process plays through. When the environment
// sets LYRICSYNC_AUDIO_SINK, it is a gst-launch description of the sink (tests
// use "fakesink sync=true"). Otherwise, when a PulseAudio server answers, it is
// our PulseAudio output (PulseOutput.h), whose position is the audio heard and
// which plays on when the server goes away; else the system's own sink; and
// when there is no sound card at all, playback runs on silently in real time,
// and one line on standard error says so.

#include <memory>

class CPulseConnection;
typedef struct _GstElement GstElement;

// The audio sinks of one player. Those of our PulseAudio output share one
// connection to the server, made with the first and kept while this lives.
class CAudioSinks {
public:
    // A new sink for one playbin (floating reference), or null to let playbin choose.
    GstElement* Make();

private:
    std::shared_ptr<CPulseConnection> m_pPulse;
};
// A new silent sink that plays in real time (floating reference).
GstElement* MakeSilentSink();

// The sink could not open: every later player plays silently.
void FallBackToSilentSink();
bool IsSilentSink();
// True when a new sink of the process's choice opens now (its device or server
// is there), to come back to it after a silent spell.
bool AudioSinkOpens();
