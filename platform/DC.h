#pragma once
// Drawing contexts, bitmaps and brushes over QPainter.

#include "platform/Afx.h"

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QFontMetrics>
#include <QPixmap>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class QPainter;
class CWnd;

class CBitmap {
public:
    BOOL LoadBitmap(UINT nIDResource);
    BOOL DeleteObject();
    bool IsNull() const { return m_pixmap.isNull(); }
    const QPixmap& GetPixmap() const { return m_pixmap; }
    // In the window's pixels, whatever the bitmap's own pixel ratio.
    CSize GetSize() const
    {
        const QSizeF size = m_pixmap.deviceIndependentSize();
        return {int(size.width()), int(size.height())};
    }

private:
    QPixmap m_pixmap;
};

class CBrush {
public:
    CBrush() = default;  // the hollow brush: paints nothing
    explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
    BOOL CreateSolidBrush(COLORREF color);
    bool IsHollow() const { return !m_bSolid; }
    COLORREF GetColor() const { return m_color; }

private:
    bool m_bSolid = false;
    COLORREF m_color = 0;
};
using HBRUSH = const CBrush*;
HBRUSH AfxGetNullBrush();

using HICON = QIcon;
HICON AfxLoadIcon(UINT nIDResource);

QColor ColorFromRef(COLORREF color);

class CDC {
public:
    explicit CDC(QPainter* pPainter = nullptr);
    virtual ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    QPainter* GetPainter() const { return m_pPainter; }

    // A memory context: its drawing surface is the bitmap selected into it.
    BOOL CreateCompatibleDC(CDC* pDC);
    const CBitmap* SelectObject(const CBitmap* pBitmap);
    BOOL DeleteDC();
    BOOL BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc);

    int SaveDC();
    BOOL RestoreDC(int nSavedDC);

    COLORREF SetTextColor(COLORREF color);
    COLORREF GetTextColor() const { return m_textColor; }
    COLORREF SetBkColor(COLORREF color);
    COLORREF GetBkColor() const { return m_bkColor; }
    int SetBkMode(int nBkMode);
    int GetBkMode() const { return m_bkMode; }
    void SetFont(const QFont& font);

    void FillSolidRect(const CRect& rect, COLORREF color);
    void FillRect(const CRect& rect, HBRUSH brush);
    // Draws a byte string: single line, "&" marks the next character as
    // underlined unless DT_NOPREFIX, clipped to the rectangle unless DT_NOCLIP.
    int DrawText(const std::string& text, CRect rect, UINT nFormat);
    CSize GetTextExtent(const std::string& text) const;
    BOOL DrawIcon(int x, int y, const HICON& icon, int size);

private:
    struct State {
        COLORREF textColor;
        COLORREF bkColor;
        int bkMode;
    };

    QPainter* m_pPainter = nullptr;
    const CBitmap* m_pSelectedBitmap = nullptr;
    bool m_bMemory = false;
    COLORREF m_textColor = 0;
    COLORREF m_bkColor = RGB(255, 255, 255);
    int m_bkMode = OPAQUE;
    std::vector<State> m_saved;
};

// A context for measuring text in a window's own font, outside painting. It
// adds up the advance of each character, remembered per character, instead of
// shaping every string: measuring a long lyric file stays fast.
class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* pWnd);
    CSize GetTextExtent(const std::string& text) const;

private:
    int CharWidth(char32_t c) const;

    QFontMetrics m_metrics;
    mutable std::unordered_map<char32_t, int> m_charWidths;
};

// The context of a window's paint request; valid only while the window paints.
class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* pWnd);
};
