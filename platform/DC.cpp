/*
 * Carries a device-context style drawing API over QPainter. CDC keeps its own text colour,
 * background colour and background mode, and SaveDC and RestoreDC push and pop these together with
 * the painter's state. Drawing calls return without drawing when no painter is attached. Bitmaps
 * and icons load from resource paths built from their ids, with an @2x drawing preferred on
 * screens of high pixel ratio. CClientDC measures text without painting and caches each
 * character's width.
 */
#include "platform/DC.h"

#include "platform/CodePage.h"
#include "platform/PackedImage.h"
#include "platform/Wnd.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>

QColor ColorFromRef(COLORREF color)
{
    // COLORREF holds red in the low byte and blue in the third, as RGB packs it.
    return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

namespace {

constexpr qreal kSharpRatio = 2.0;  // the ratio of the resources' "@2x" drawings
const std::vector<int> kIconSizes = {16, 24, 32, 48, 64, 128, 256};

QPixmap LoadPixmap(const QString& path) { return QPixmap::fromImage(LoadPackedImage(path)); }

// On a screen scaled 150 % or more the bitmap drawn at twice the size, where
// there is one: its pixels are drawn, not the small ones stretched.
QPixmap LoadForScreenScale(const QString& path)
{
    // The plain bitmap is used when the ratio is 1 or when no @2x drawing loads.
    if (qApp && qApp->devicePixelRatio() > 1.0) {
        QPixmap sharp = LoadPixmap(path + QStringLiteral("@2x"));
        if (!sharp.isNull()) {
            // A ratio of 2 gives the doubled pixmap the same logical size as the plain one.
            sharp.setDevicePixelRatio(kSharpRatio);
            return sharp;
        }
    }
    return LoadPixmap(path);
}

}  // namespace

BOOL CBitmap::LoadBitmap(UINT nIDResource)
{
    // The path is built from the id: id 130 looks for ":/bitmap/130", or ":/bitmap/130@2x" first
    // on a scaled screen.
    m_pixmap = LoadForScreenScale(QStringLiteral(":/bitmap/%1").arg(nIDResource));
    return !m_pixmap.isNull();
}

BOOL CBitmap::DeleteObject()
{
    // Reports whether there was a bitmap to drop.
    bool had = !m_pixmap.isNull();
    m_pixmap = QPixmap();
    return had;
}

BOOL CBrush::CreateSolidBrush(COLORREF color)
{
    m_bSolid = true;
    m_color = color;
    return TRUE;
}

HBRUSH AfxGetNullBrush()
{
    // Every call returns the address of one shared default-constructed brush.
    static const CBrush hollow;
    return &hollow;
}

HICON AfxLoadIcon(UINT nIDResource)
{
    // The path prefix and the list of sizes are passed on, as in ":/icon/7-" for id 7.
    return LoadPackedIcon(QStringLiteral(":/icon/%1-%2").arg(nIDResource), kIconSizes);
}

CDC::CDC(QPainter* pPainter) : m_pPainter(pPainter) {}

CDC::~CDC() = default;

BOOL CDC::CreateCompatibleDC(CDC*)
{
    // Only a flag: the bitmap picked by SelectObject is what BitBlt later reads as its source.
    m_bMemory = true;
    return TRUE;
}

const CBitmap* CDC::SelectObject(const CBitmap* pBitmap)
{
    const CBitmap* previous = m_pSelectedBitmap;
    m_pSelectedBitmap = pBitmap;
    return previous;
}

BOOL CDC::DeleteDC()
{
    m_pSelectedBitmap = nullptr;
    m_bMemory = false;
    return TRUE;
}

BOOL CDC::BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc)
{
    if (!m_pPainter || !pSrcDC || !pSrcDC->m_pSelectedBitmap) return FALSE;
    const QPixmap& source = pSrcDC->m_pSelectedBitmap->GetPixmap();
    // Only the part of the block that the source covers is copied. Sizes are
    // the window's pixels; a sharp bitmap has more of its own in each.
    const CSize size = pSrcDC->m_pSelectedBitmap->GetSize();
    // Cut to what the source covers. For a 100×50 bitmap, xSrc 80 and nWidth 40 copy 20 pixels
    // across.
    int width = std::min(nWidth, size.cx - xSrc);
    int height = std::min(nHeight, size.cy - ySrc);
    if (width <= 0 || height <= 0) return FALSE;
    const qreal ratio = source.devicePixelRatio();
    m_pPainter->save();
    m_pPainter->setRenderHint(QPainter::SmoothPixmapTransform);
    m_pPainter->drawPixmap(QRectF(x, y, width, height), source,
                           QRectF(xSrc * ratio, ySrc * ratio, width * ratio, height * ratio));
    m_pPainter->restore();
    return TRUE;
}

int CDC::SaveDC()
{
    // Returns the new depth, 1 for the first save, which RestoreDC accepts.
    m_saved.push_back({m_textColor, m_bkColor, m_bkMode});
    if (m_pPainter) m_pPainter->save();
    return static_cast<int>(m_saved.size());
}

BOOL CDC::RestoreDC(int nSavedDC)
{
    if (m_saved.empty()) return FALSE;
    // A negative argument pops only the latest save. A positive n pops back to n-1 entries, so
    // with 3 saved, RestoreDC(2) pops two and restores the state from before save 2. Each pop also
    // restores the painter once, which keeps the two stacks in step.
    size_t target = nSavedDC < 0 ? m_saved.size() - 1 : size_t(nSavedDC - 1);
    while (m_saved.size() > target) {
        const State& s = m_saved.back();
        m_textColor = s.textColor;
        m_bkColor = s.bkColor;
        m_bkMode = s.bkMode;
        m_saved.pop_back();
        if (m_pPainter) m_pPainter->restore();
    }
    return TRUE;
}

COLORREF CDC::SetTextColor(COLORREF color)
{
    return std::exchange(m_textColor, color);
}

COLORREF CDC::SetBkColor(COLORREF color)
{
    return std::exchange(m_bkColor, color);
}

int CDC::SetBkMode(int nBkMode)
{
    return std::exchange(m_bkMode, nBkMode);
}

void CDC::SetFont(const QFont& font)
{
    if (m_pPainter) m_pPainter->setFont(font);
}

void CDC::FillSolidRect(const CRect& rect, COLORREF color)
{
    // The background colour is left set to the fill colour, as SetBkColor would leave it.
    SetBkColor(color);
    if (m_pPainter)
        m_pPainter->fillRect(rect.left, rect.top, rect.Width(), rect.Height(), ColorFromRef(color));
}

void CDC::FillRect(const CRect& rect, HBRUSH brush)
{
    if (!m_pPainter || !brush || brush->IsHollow()) return;
    m_pPainter->fillRect(rect.left, rect.top, rect.Width(), rect.Height(),
                         ColorFromRef(brush->GetColor()));
}

namespace {

// Removes the "&" prefixes; returns the position of the underlined character, or -1.
QString StripPrefixes(const QString& text, int* underlined)
{
    QString plain;
    plain.reserve(text.size());
    *underlined = -1;
    for (int i = 0; i < text.size(); ++i) {
        // A doubled "&&" gives one literal "&", and a lone trailing "&" is dropped. "&Open"
        // becomes "Open" with 0 underlined; "A&&B" becomes "A&B" with -1.
        if (text[i] == u'&' && i + 1 < text.size()) {
            ++i;
            if (text[i] != u'&') *underlined = int(plain.size());
        } else if (text[i] == u'&') {
            continue;
        }
        plain.append(text[i]);
    }
    return plain;
}

}  // namespace

int CDC::DrawText(const std::string& text, CRect rect, UINT nFormat)
{
    if (!m_pPainter) return 0;
    QString shown = BytesToQString(text);
    int underlined = -1;
    if (!(nFormat & DT_NOPREFIX)) shown = StripPrefixes(shown, &underlined);
    // The text is drawn on a single line, so line breaks become spaces.
    shown.replace(u'\r', u' ').replace(u'\n', u' ');

    QRect box(rect.left, rect.top, rect.Width(), rect.Height());
    QFontMetrics metrics(m_pPainter->font());
    int y = box.top();
    // Centring uses the width of the text after the prefixes are removed, so an "&" does not shift
    // it.
    if (nFormat & DT_VCENTER) y += (box.height() - metrics.height()) / 2;
    int x = box.left();
    if (nFormat & DT_CENTER) x += (box.width() - metrics.horizontalAdvance(shown)) / 2;
    QRect textRect(x, y, metrics.horizontalAdvance(shown) + 1, metrics.height());

    m_pPainter->save();
    if (!(nFormat & DT_NOCLIP)) m_pPainter->setClipRect(box, Qt::IntersectClip);
    // An opaque background fills only behind the text's width, not the whole box.
    if (m_bkMode == OPAQUE) m_pPainter->fillRect(textRect, ColorFromRef(m_bkColor));
    m_pPainter->setPen(ColorFromRef(m_textColor));
    m_pPainter->drawText(x, y + metrics.ascent(), shown);
    if (underlined >= 0 && underlined < shown.size()) {
        int ux = x + metrics.horizontalAdvance(shown.left(underlined));
        int uw = metrics.horizontalAdvance(shown.mid(underlined, 1));
        int uy = y + metrics.ascent() + metrics.underlinePos();
        m_pPainter->drawLine(ux, uy, ux + uw - 1, uy);
    }
    m_pPainter->restore();
    // Returns the line height, whatever the text's width.
    return metrics.height();
}

CSize CDC::GetTextExtent(const std::string& text) const
{
    // Without a painter, the text is measured in a default QFont.
    QFontMetrics metrics(m_pPainter ? m_pPainter->font() : QFont());
    return {metrics.horizontalAdvance(BytesToQString(text)), metrics.height()};
}

BOOL CDC::DrawIcon(int x, int y, const HICON& icon, int size)
{
    if (!m_pPainter || icon.isNull()) return FALSE;
    m_pPainter->drawPixmap(x, y, icon.pixmap(size, size));
    return TRUE;
}

CPaintDC::CPaintDC(CWnd* pWnd) : CDC(pWnd ? pWnd->GetCurrentPainter() : nullptr) {}

// Holds no painter, only the window font's metrics, so it can measure but not draw.
CClientDC::CClientDC(CWnd* pWnd)
    : m_metrics(pWnd && pWnd->GetSafeHwnd() ? pWnd->GetSafeHwnd()->font() : QFont())
{
}

CSize CClientDC::GetTextExtent(const std::string& text) const
{
    int width = 0;
    // The width is the sum of cached per-character widths, so no kerning between characters is
    // counted.
    for (char32_t c : BytesToQString(text).toUcs4()) width += CharWidth(c);
    return {width, m_metrics.height()};
}

int CClientDC::CharWidth(char32_t c) const
{
    auto it = m_charWidths.find(c);
    if (it != m_charWidths.end()) return it->second;
    // A character of the basic plane takes Qt's path for one character, which
    // looks its glyph up; a string is shaped by HarfBuzz first, which took
    // twice as long, and a lyric text has hundreds of Han characters.
    const bool bBasic = c <= 0xFFFF && !QChar::isSurrogate(c);
    int width = bBasic ? m_metrics.horizontalAdvance(QChar(char16_t(c)))
                       : m_metrics.horizontalAdvance(QString::fromUcs4(&c, 1));
    // The cache belongs to this CClientDC object, so each new one measures characters again.
    m_charWidths.emplace(c, width);
    return width;
}
