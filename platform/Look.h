#pragma once
// The program's own look. The window is a skin: its controls, the player's bar
// and the message boxes look the same whatever style, palette or dark mode the
// desktop chooses, so the program sets its style and a fixed light palette.

class QPalette;

// The light palette every control of the program is drawn with.
QPalette AfxOwnPalette();

// Sets the Fusion style and the program's palette on the running application,
// over whatever QT_STYLE_OVERRIDE or the platform theme chose. Call once the
// application object exists, before any window is made.
void AfxApplyOwnLook();
