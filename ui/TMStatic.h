#pragma once
// The notice line: transparent text in a colour that the dialog changes, and a
// press on it moves the window like a press on the skin.

#include "platform/Controls.h"

class CTMStatic : public CStatic {
public:
    HBRUSH CtlColor(CDC* pDC, UINT nCtlColor) override;
    long OnNcHitTest(CPoint point) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnTimer(UINT nIDEvent) override;

    COLORREF m_crText = 0;
};

// Counts the blink ticks of the notice for the whole process.
extern int s_nBlinkTicks;
