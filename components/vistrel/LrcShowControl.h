#pragma once
// The lyric display control: the hosted control behind class CLSID_LrcShow.

#include "platform/HostedControl.h"

#include <memory>

// The factory registered for CLSID_LrcShow.
std::shared_ptr<CHostedControl> CreateLrcShowControl(QWidget* pParent,
                                                     const CControlProperties& properties);
