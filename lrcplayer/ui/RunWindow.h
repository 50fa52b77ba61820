#pragma once
// The window of the LRC player: opening a song and its LRC to play and fix.

#include "lrcplayer/document/OpenFiles.h"

// Runs the window on the files the command line named until it closes, and
// returns the exit status.
int RunWindow(int argc, char** argv, const OpenFiles& files);
