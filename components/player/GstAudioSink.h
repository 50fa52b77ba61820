#pragma once
// The audio sink every player in the process plays through. When the environment
// sets LYRICSYNC_AUDIO_SINK, it is a gst-launch description of the sink (tests
// use "fakesink sync=true"). Otherwise it is the system's own sink, unless there
// is no sound card: then playback runs on silently in real time, and one line on
// standard error says so.

#include <gst/gst.h>

// A new sink for one playbin (floating reference), or null to let playbin choose.
GstElement* MakeAudioSink();

// The sink could not open: every later player plays silently.
void FallBackToSilentSink();
bool IsSilentSink();
