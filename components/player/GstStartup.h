#pragma once
// GStreamer starts on a thread of its own once the program's first frame is
// painted, so that the window shows before it is ready and does not share the
// processor with it: on a fresh user folder GStreamer loads every plugin to
// build its registry (a fraction of a second), and on every start it reads it
// and looks for a sound server. A player waits for it: a song opened before
// then opens once it is ready (GstPlayer.h).

#include <functional>

class QObject;

// Asks for GStreamer, and the choice of the sound output, to start on a thread
// of their own after the first frame (or half a second after the application
// started, whichever comes first); once, from the program's main thread,
// before or after its QApplication.
void StartGstInBackground();

// Runs `ready` on the main thread once GStreamer is ready: at once when it is,
// else from the event loop when it gets ready, unless `pContext` went by then.
// Without StartGstInBackground() GStreamer starts here, on the caller's thread.
void WhenGstReady(QObject* pContext, std::function<void()> ready);
