/*
 * Draws every lyric row itself at one fixed height, filling it with one of three colour pairs and
 * writing its text indented and vertically centred. MeasureItem gives the height and DrawItem
 * paints each row. m_nHighlight, which is set from outside, picks the middle scheme.
 */
#include "ui/LyricListBox.h"

namespace {

constexpr int kRowHeight = 60;
constexpr int kTextIndent = 4;

struct ColorScheme {
    COLORREF background;
    COLORREF text;
};

constexpr ColorScheme kSelected{RGB(0, 150, 150), RGB(255, 255, 255)};
constexpr ColorScheme kHighlight{RGB(181, 187, 209), RGB(41, 4, 82)};
constexpr ColorScheme kNormal{RGB(255, 255, 255), RGB(0, 150, 150)};

}  // namespace

CLyricListBox::CLyricListBox() : m_brBack(RGB(255, 255, 255)), m_nHighlight(-1) {}

void CLyricListBox::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CDC* pDC = lpDrawItemStruct->pDC;
    int nSavedDC = pDC->SaveDC();

    int nItem = lpDrawItemStruct->itemID;
    // An itemID of -1 (an empty list drawing only its focus) paints a blank row in the normal
    // colours.
    std::string text = nItem != -1 ? GetText(nItem) : std::string();

    // Selection wins over highlight: a row that is both selected and equal to m_nHighlight draws
    // in kSelected.
    const ColorScheme& scheme = (lpDrawItemStruct->itemState & ODS_SELECTED) ? kSelected
                                : nItem == m_nHighlight                      ? kHighlight
                                                                             : kNormal;
    CRect rect = lpDrawItemStruct->rcItem;
    pDC->FillSolidRect(rect, scheme.background);
    pDC->SetTextColor(scheme.text);

    rect.left += kTextIndent;
    pDC->DrawText(text, rect, DT_SINGLELINE | DT_VCENTER);
    rect.left -= kTextIndent;
    pDC->RestoreDC(nSavedDC);
}

void CLyricListBox::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    lpMeasureItemStruct->itemHeight = kRowHeight;
}

int CLyricListBox::CompareItem(const void*) { return 0; }

HBRUSH CLyricListBox::CtlColor(CDC* pDC, UINT)
{
    pDC->SetBkMode(TRANSPARENT);
    return &m_brBack;
}
