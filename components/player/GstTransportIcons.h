#pragma once
// The transport bar's play, pause and stop icons, drawn by the program at
// whatever size and pixel ratio they are shown, in its own colours: the bar
// looks the same under every desktop icon theme and style.

#include <QIcon>

enum class ETransportGlyph { Play, Pause, Stop };

QIcon TransportIcon(ETransportGlyph glyph);
