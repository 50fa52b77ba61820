#pragma once
// An audio sink for a PulseAudio server (PipeWire's PulseAudio service too),
// made so that the pipeline's clock, and so the position, is the audio being
// heard: it counts the frames the server has played from what the server
// reports (CHeardFrames), without guessing ahead of a server that has not
// started yet. GStreamer's own pulsesink interpolates the server's time and,
// when the server starts a stream late, runs 0.1-0.2 s ahead of the sound for
// the first seconds.
//
// When the server goes away the sink does not fail: the stream plays on in
// silence, in real time, and its connection tries again four times a second; it
// posts an element message named kSoundOutputMessage with a boolean "lost" each
// time the sound goes and comes back.

#include <gst/gst.h>

#include <memory>

class CPulseConnection;

inline constexpr const char* kSoundOutputMessage = "lyricsync-sound-output";

// A new sink (floating reference) that plays on `pConnection`, which the
// sinks of one player share.
GstElement* MakePulseOutput(std::shared_ptr<CPulseConnection> pConnection);
// A connection to the server for the sinks of one player.
std::shared_ptr<CPulseConnection> NewPulseConnection();

// True when a PulseAudio server takes a connection within a second.
bool PulseServerAnswers();
