#pragma once
// The lyric list: one owner-drawn row per lyric line, in three colour schemes.

#include "platform/Controls.h"

class CLyricListBox : public CListBox {
public:
    CLyricListBox();

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
    int CompareItem(const void* lpCompareItemStruct) override;
    HBRUSH CtlColor(CDC* pDC, UINT nCtlColor) override;

    CBrush m_brBack;
    int m_nHighlight;
};
