/*
 * Draws the transport glyphs through a QIconEngine rather than from image files. Each glyph is a
 * shape in the unit square, scaled to 80% of the icon's shorter side and centred. It is filled
 * dark grey, or light grey when the icon is disabled.
 */
#include "components/player/GstTransportIcons.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

namespace {

const QColor kGlyphColor(48, 48, 48);
const QColor kDisabledGlyphColor(160, 160, 160);
constexpr qreal kGlyphShare = 0.8;  // of the shorter side of the icon's rectangle

// Draws the glyph in the unit square.
void DrawGlyph(QPainter& p, ETransportGlyph glyph)
{
    switch (glyph) {
    case ETransportGlyph::Play:
        p.drawPolygon(QPolygonF({{0.22, 0.12}, {0.88, 0.5}, {0.22, 0.88}}));
        break;
    case ETransportGlyph::Pause:
        p.drawRect(QRectF(0.2, 0.14, 0.22, 0.72));
        p.drawRect(QRectF(0.58, 0.14, 0.22, 0.72));
        break;
    case ETransportGlyph::Stop:
        p.drawRect(QRectF(0.18, 0.18, 0.64, 0.64));
        break;
    }
}

class CTransportIconEngine : public QIconEngine {
public:
    explicit CTransportIconEngine(ETransportGlyph glyph) : m_glyph(glyph) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        // For a 24x20 rectangle the side is 16, and the translation puts the square's corner at
        // (4, 2).
        const qreal side = std::min(rect.width(), rect.height()) * kGlyphShare;
        // Saving and restoring leaves the caller's painter as it was, since the rest of the widget
        // is painted with it too.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // The glyphs are filled only, so no outline widens them past their unit-square
        // coordinates.
        painter->setPen(Qt::NoPen);
        painter->setBrush(mode == QIcon::Disabled ? kDisabledGlyphColor : kGlyphColor);
        painter->translate(QRectF(rect).center() - QPointF(side / 2, side / 2));
        painter->scale(side, side);
        DrawGlyph(*painter, m_glyph);
        painter->restore();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap pixmap(size);
        // A transparent fill lets only the glyph show over the button.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pixmap;
    }

    // Qt's interface hands the copy over as a raw pointer; QIcon owns it.
    QIconEngine* clone() const override { return new CTransportIconEngine(m_glyph); }

private:
    ETransportGlyph m_glyph;
};

}  // namespace

QIcon TransportIcon(ETransportGlyph glyph) { return QIcon(new CTransportIconEngine(glyph)); }
