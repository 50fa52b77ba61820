#pragma once
// The application: registers the lyric display component and runs the main dialog.

#include "platform/WinApp.h"

class CLyricSyncApp : public CWinApp {
public:
    BOOL InitInstance() override;
};

extern CLyricSyncApp theApp;
