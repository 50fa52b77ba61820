#pragma once
// The application's real dialog, started offscreen with the simulated player,
// held open while the dialog benchmarks run inside its modal loop.

#include "ui/LyricSyncDlg.h"

#include <functional>
#include <string>

// Starts the application with no command line and runs `body` while its dialog
// is up; every message box gets its default answer. Returns false when the
// dialog could not be created.
bool RunInDialog(const std::function<void()>& body);

// The dialog RunInDialog started; only valid inside its body.
CLyricSyncDlg& BenchDialog();

// The user clicks control `id`; false when it is missing or disabled.
bool ClickControl(CLyricSyncDlg& dlg, int id);

// Lets the dialog handle what is pending: player events, layout and painting.
void SettleDialog();

// A timing pass on `audioPath` with the lyric text at `textPath`: the text is
// loaded and the player reports playing at position 0. True when recording.
bool StartPass(CLyricSyncDlg& dlg, const std::string& audioPath, const std::string& textPath);

// Back to the first line of the pass, as when the user picks it in the list.
void RewindPass(CLyricSyncDlg& dlg);

// Ends the pass without the player or a question: the next benchmark starts clean.
void EndPass(CLyricSyncDlg& dlg);
