#pragma once
// The player's look, in the timing tool's family: light blue and lavender
// panels, teal for the line being heard, the same CJK font, Fusion with a
// fixed light palette whatever the desktop chooses.

#include <QColor>

namespace look {

inline const QColor kBackgroundTop(203, 226, 251);     // light blue
inline const QColor kBackgroundBottom(216, 208, 246);  // lavender
inline const QColor kPanelFill(227, 241, 255);
inline const QColor kPanelEdge(138, 146, 218);
inline const QColor kHeardFill(0, 150, 150);            // teal
inline const QColor kHeardText(255, 255, 255);
inline const QColor kSelectedFill(181, 187, 209);
inline const QColor kSelectedText(41, 4, 82);
inline const QColor kLineText(30, 30, 60);
inline const QColor kTimeText(0, 120, 120);
inline const QColor kBackwards(210, 30, 40);
inline const QColor kLaneFill(245, 247, 255);
inline const QColor kHeardSpan(206, 236, 234);  // the heard line's stretch of the lane
inline const QColor kWave(140, 130, 214);
inline const QColor kWaveDone(118, 52, 182);
inline const QColor kMarker(0, 150, 150);
inline const QColor kPlayhead(255, 0, 128);

inline constexpr const char* kCjkFamily = "WenQuanYi Micro Hei";
inline constexpr int kFontPixelSize = 13;

}  // namespace look

// Sets the style, the palette and the font on the running application; call
// before the first window is made.
void ApplyPlayerLook();
