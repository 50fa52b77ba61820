#pragma once
// How the lyric display looks, read from the properties its template stores.

#include "platform/HostedControl.h"

#include <QColor>
#include <QFont>
#include <QSize>

struct LrcShowLook {
    QColor backColor;
    QColor foreColor;   // the clock and the lines still to come or gone
    QColor showColor;   // the line being sung
    QFont font;
    bool bordered = false;
    QSize size;         // from the stored extent; empty when none is stored
};

LrcShowLook ReadLrcShowLook(const CControlProperties& properties);
