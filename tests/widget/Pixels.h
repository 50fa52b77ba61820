#pragma once
// Reading grabbed pixels: colour distances, antialiased blends and the box of
// the pixels that differ from a background.

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

// A widget as it paints now, children included, as 32-bit RGB.
inline QImage GrabImage(QWidget* w)
{
    return w->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Sum of the channel differences.
inline int ColorDistance(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
           std::abs(a.blue() - b.blue());
}

// How far p lies from every mix of a and b: about 0 for an antialiased edge of
// b drawn on a, large for any third colour.
inline int DistanceFromBlend(const QColor& p, const QColor& a, const QColor& b)
{
    const double d[3] = {double(b.red() - a.red()), double(b.green() - a.green()),
                         double(b.blue() - a.blue())};
    const double v[3] = {double(p.red() - a.red()), double(p.green() - a.green()),
                         double(p.blue() - a.blue())};
    const double len2 = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    const double dot = v[0] * d[0] + v[1] * d[1] + v[2] * d[2];
    const double t = len2 == 0 ? 0 : std::clamp(dot / len2, 0.0, 1.0);
    double sum = 0;
    for (int i = 0; i < 3; ++i) sum += std::abs(v[i] - t * d[i]);
    return int(std::lround(sum));
}

// The smallest rectangle holding every pixel of `area` for which `pick` holds
// (null when there is none).
inline QRect BoxOf(const QImage& image, const QRect& area,
                   const std::function<bool(int x, int y)>& pick)
{
    QRect box;
    const QRect r = area & image.rect();
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (pick(x, y)) box |= QRect(x, y, 1, 1);
    return box;
}

// The pixels of `area` that differ from `background` by more than `tolerance`.
inline QRect InkBox(const QImage& image, const QRect& area, const QColor& background,
                    int tolerance = 60)
{
    return BoxOf(image, area, [&](int x, int y) {
        return ColorDistance(image.pixelColor(x, y), background) > tolerance;
    });
}

// Whether some pixel of `area` is within `tolerance` of `color`.
inline bool HasColor(const QImage& image, const QRect& area, const QColor& color,
                     int tolerance = 30)
{
    return !BoxOf(image, area, [&](int x, int y) {
                return ColorDistance(image.pixelColor(x, y), color) <= tolerance;
            }).isNull();
}
