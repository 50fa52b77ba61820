#pragma once
// For runs without a screen (the scenario runner, tests): Qt's offscreen
// platform unless another is asked for, and a private runtime folder so Qt has
// nothing to warn about.
void PrepareHeadlessQt();

// Call after the application object is gone, before main returns. Qt's pool
// threads are detached: the application's end tells them to stop and waits for
// their work, not for them. One still ending when main returns races Qt's own
// teardown, which deletes the key its thread data hangs on before the thread
// lets go of it, and the leak checker then reports that data as lost.
// Waits, two seconds at most, until no such thread is left.
void WaitForQtPoolThreadsToEnd();
