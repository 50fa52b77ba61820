/*
 * Turns the stored properties of the lyric control into an LrcShowLook: three colors, a font, a
 * border flag and a size. Each value falls back to a fixed default when its property is missing,
 * of another type or out of range. Colors are read as COLORREF values, and the size comes from
 * HIMETRIC extents converted at 96 pixels per inch.
 */
#include "components/vistrel/LrcShowLook.h"

#include "platform/CodePage.h"

#include <QFontDatabase>

#include <algorithm>
#include <cmath>

namespace {

constexpr long kWhite = 0xFFFFFF;
constexpr long kTeal = 0x808000;        // RGB(0, 128, 128) as 0x00BBGGRR
constexpr long kIndianRed = 0x5C5CCD;   // RGB(205, 92, 92)
constexpr double kDefaultPointSize = 12.0;
constexpr double kSmallestPointSize = 1.0;
constexpr double kLargestPointSize = 144.0;
constexpr double kHimetricPerInch = 2540.0;
constexpr double kPixelsPerInch = 96.0;
constexpr long kLargestSidePixels = 4096;
constexpr const char* kSansFamily = "Sans Serif";

// A value stored as another variant type, a double for instance, counts as missing here.
long LongProperty(const CControlProperties& properties, const char* name, long fallback)
{
    const auto it = properties.find(name);
    if (it == properties.end()) return fallback;
    const auto* value = std::get_if<long>(&it->second);
    return value ? *value : fallback;
}

double DoubleProperty(const CControlProperties& properties, const char* name, double fallback)
{
    const auto it = properties.find(name);
    return it == properties.end() ? fallback : VariantToDouble(it->second, fallback);
}

std::string StringProperty(const CControlProperties& properties, const char* name)
{
    const auto it = properties.find(name);
    return it == properties.end() ? std::string() : VariantToString(it->second);
}

// A COLORREF is 0x00BBGGRR; values with high bits set (system colors) fall back.
QColor ColorProperty(const CControlProperties& properties, const char* name, long fallback)
{
    long ref = LongProperty(properties, name, fallback);
    if (ref < 0 || ref > kWhite) ref = fallback;
    // The bytes are swapped into Qt's order: kIndianRed, 0x5C5CCD, gives red 205, green 92 and
    // blue 92.
    return QColor(ref & 0xFF, (ref >> 8) & 0xFF, (ref >> 16) & 0xFF);
}

// Windows fonts such as "MS Sans Serif" are seldom installed: the generic sans
// family stands in, and fontconfig finds the glyphs it lacks (Chinese) elsewhere.
QFont FontProperty(const CControlProperties& properties)
{
    QFont font;
    const QString family = BytesToQString(StringProperty(properties, "fontname"));
    // An empty name, or one Qt does not list, takes the generic family with a sans-serif hint.
    if (!family.isEmpty() && QFontDatabase::hasFamily(family)) {
        font.setFamily(family);
    } else {
        font.setFamily(kSansFamily);
        font.setStyleHint(QFont::SansSerif);
    }
    double size = DoubleProperty(properties, "fontsize", kDefaultPointSize);
    // NaN, infinity, zero or a negative size gives 12 points; other sizes are clamped, so 200
    // becomes 144 and 0.5 becomes 1.
    if (!std::isfinite(size) || size <= 0) size = kDefaultPointSize;
    font.setPointSizeF(std::clamp(size, kSmallestPointSize, kLargestPointSize));
    return font;
}

int HimetricToPixels(long himetric)
{
    // 2540 HIMETRIC is one inch, 96 pixels; 26458 gives 999.99, rounded to 1000. Negative values
    // clamp to 0, and anything past 4096 clamps to 4096.
    const long pixels = std::lround(himetric * kPixelsPerInch / kHimetricPerInch);
    return static_cast<int>(std::clamp(pixels, 0L, kLargestSidePixels));
}

QSize SizeProperty(const CControlProperties& properties)
{
    const int width = HimetricToPixels(LongProperty(properties, "_extentx", 0));
    const int height = HimetricToPixels(LongProperty(properties, "_extenty", 0));
    // A side that is missing or rounds to 0 gives an empty QSize rather than one with a single
    // side.
    return width > 0 && height > 0 ? QSize(width, height) : QSize();
}

}  // namespace

LrcShowLook ReadLrcShowLook(const CControlProperties& properties)
{
    LrcShowLook look;
    look.backColor = ColorProperty(properties, "backcolor", kWhite);
    look.foreColor = ColorProperty(properties, "forecolor", kTeal);
    look.showColor = ColorProperty(properties, "showcolor", kIndianRed);
    look.font = FontProperty(properties);
    // Any nonzero border style counts as bordered.
    look.bordered = LongProperty(properties, "borderstyle", 0) != 0;
    look.size = SizeProperty(properties);
    return look;
}
