#pragma once
// For runs without a screen (the scenario runner, tests): Qt's offscreen
// platform unless another is asked for, and a private runtime folder so Qt has
// nothing to warn about.
void PrepareHeadlessQt();
