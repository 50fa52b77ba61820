#pragma once
// The dialog's side of the lyric display component (control 1013).

#include "platform/Controls.h"

#include <string>

class CLrcShow : public CHostWnd {
public:
    void ShowClock(const std::string& text);
    void ResetDisplay();
    void LoadLrcFile(const std::string& path);
};
