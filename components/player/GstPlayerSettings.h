#pragma once
// The media player's properties as a dialog template stores them, with the
// player's defaults for those it leaves out.

#include "platform/HostedControl.h"

struct SGstPlayerSettings {
    bool bAutoStart = true;
    long nVolume = 50;  // 0..100
    bool bMute = false;
    double dRate = 1.0;
    bool bShowTransport = true;  // uiMode "none" and "invisible" hide the transport bar
    bool bEnabled = true;
};

SGstPlayerSettings ReadPlayerSettings(const CControlProperties& properties);
