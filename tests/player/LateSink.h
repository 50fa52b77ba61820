#pragma once
// A stand-in for a busy machine in front of the silent sink: "latebuffers" is
// a pass-through element that holds every second buffer for 40 ms, so that
// buffer reaches the sink about 14 ms after its time (MP3 frames last 26 ms)
// and the stream still keeps up on average.

// Registers the element once; use it as "latebuffers ! fakesink sync=true".
void RegisterLateBuffersElement();
