// Draws the dialog's bitmaps: the skin behind the whole dialog, the faces of
// its minimize and close buttons, and the program icon at every size. The
// skin and the faces are drawn once more at twice the size (name@2x.png) for
// screens scaled 150 % and more. lrcplayer's icon goes to lrcplayer/. Run
// with the folder to write into (res/ when none is given).

#include <QColor>
#include <QDir>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <cstdio>

namespace {

const char* const kCjkFamily = "WenQuanYi Micro Hei";

// The skin: size, palette and the places the dialog's controls sit on.
constexpr QSize kSkinSize(790, 585);
const QColor kBackgroundTop(203, 226, 251);
const QColor kBackgroundBottom(216, 208, 246);
const QColor kWindowEdge(124, 128, 204);
const QColor kPanelFill(227, 241, 255);
const QColor kPanelEdgeOuter(138, 146, 218);
const QColor kPanelEdgeInner(206, 214, 250);
const QColor kWellEdge(150, 158, 214);
const QColor kTitleColor(255, 0, 128);
const QColor kTitleShadow(255, 255, 255, 200);
const QColor kPathLabelColor(161, 131, 225);
const QColor kHaloColor(252, 252, 255);
const QColor kTitleSheen(255, 255, 255, 150);
const QColor kWindowEdgeLight(255, 255, 255, 170);
const QColor kBallHighlight(250, 236, 255);
const QColor kBallLight(190, 128, 236);
const QColor kBallBody(118, 52, 182);
const QColor kBallRim(82, 30, 138);

constexpr int kPanelEdgeWidth = 4;
constexpr int kPanelRadius = 6;
constexpr int kTitleStripHeight = 37;
const QRect kLeftPanel(QPoint(14, 40), QPoint(395, 355));
const QRect kRightPanel(QPoint(404, 40), QPoint(775, 355));
const QRect kLowerPanel(QPoint(14, 364), QPoint(775, 566));
const QRect kLyricListWell(QPoint(30, 53), QPoint(373, 297));
const QRect kPlayerBar(28, 300, 347, 45);
const QRect kBall(10, 5, 23, 23);
constexpr int kTitleLeft = 40;
constexpr int kTitlePixelSize = 15;
constexpr QPoint kMinimizeFace(729, 9);
constexpr QPoint kCloseFace(756, 9);
constexpr int kPathLabelPixelSize = 14;
constexpr int kRowLabelPixelSize = 12;

constexpr int kInkSlack = 4;    // scratch room around a text's metric bounds
constexpr int kInkAlpha = 96;   // coverage from which a pixel counts as inked

// A label and the box its ink is centred in (corners inclusive).
struct Label {
    const char* text;
    QRect box;
};

const Label kPathLabels[] = {
    {"媒体路径", QRect(QPoint(33, 384), QPoint(91, 401))},
    {"文本路径", QRect(QPoint(33, 424), QPoint(91, 441))},
};

constexpr int kRowLabelTop = 465;
constexpr int kRowLabelBottom = 477;
const Label kRowLabels[] = {
    {"第", QRect(QPoint(50, kRowLabelTop), QPoint(60, kRowLabelBottom))},
    {"行", QRect(QPoint(110, kRowLabelTop), QPoint(121, kRowLabelBottom))},
    {"开始时间", QRect(QPoint(134, kRowLabelTop), QPoint(179, kRowLabelBottom))},
    {"秒", QRect(QPoint(266, kRowLabelTop), QPoint(276, kRowLabelBottom))},
    {"共", QRect(QPoint(307, kRowLabelTop), QPoint(317, kRowLabelBottom))},
    {"行", QRect(QPoint(374, kRowLabelTop), QPoint(385, kRowLabelBottom))},
};

// The button faces.
constexpr int kFaceSide = 19;
constexpr qreal kFaceRadius = 3.5;
const QColor kFaceTop(246, 243, 255);
const QColor kFaceBottom(206, 196, 242);
const QColor kFaceEdge(128, 112, 198);
const QColor kGlyphColor(62, 42, 118);
constexpr qreal kGlyphPenWidth = 2.0;
constexpr qreal kCrossArm = 4.0;      // from the face's centre to an end of the X
constexpr qreal kBarHalfLength = 4.5;
constexpr qreal kBarDrop = 3.5;       // the bar's middle lies this far below the centre

// The icon, drawn on a 128-unit square and scaled to each size.
constexpr qreal kIconUnits = 128.0;
const int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};
constexpr int kSharpScale = 2;  // the scale of the @2x drawings
const QColor kPageLight(236, 252, 232);
const QColor kPageShade(178, 230, 168);
const QColor kFoldColor(132, 204, 118);
const QColor kIconOutline(34, 110, 42);
const QColor kTextLine(112, 184, 104);
const QColor kGlobeLight(198, 250, 170);
const QColor kGlobeMiddle(64, 172, 62);
const QColor kGlobeDark(20, 96, 34);
const QColor kGlobeGrid(230, 255, 220, 170);
constexpr int kSmallestDetailedIcon = 24;  // smaller icons get no text lines or grid
constexpr qreal kPageLeft = 22;
constexpr qreal kPageTop = 6;
constexpr qreal kPageRight = 110;
constexpr qreal kPageBottom = 122;
constexpr qreal kFoldSize = 26;
const QPointF kGlobeCentre(42, 88);
constexpr qreal kGlobeRadius = 34;
const QPointF kGlobeHighlight(-12, -14);  // from the centre
constexpr qreal kOutlineWidth = 4;
constexpr qreal kTextLineWidth = 5;
constexpr qreal kGridWidth = 3;

// The lines of text on the page; the lower ones stop short of the globe.
struct TextLine {
    qreal y;
    qreal left;
    qreal right;
};
const TextLine kTextLines[] = {
    {30, 36, 72}, {46, 36, 96}, {62, 36, 96}, {78, 80, 96}, {94, 80, 96},
};

// lrcplayer's icon, on the same 128-unit square: a lyric sheet in the
// window's light blue and lavender with the heard line in teal, and a play
// button over its corner.
const QColor kSheetTop(214, 232, 252);
const QColor kSheetBottom(206, 196, 242);
const QColor kSheetOutline(82, 62, 168);
const QColor kSheetLine(150, 140, 214);
const QColor kHeardLine(0, 150, 150);
const QColor kPlayLight(64, 196, 190);
const QColor kPlayDark(0, 112, 112);
const QColor kPlayGlyph(255, 255, 255);
const QRectF kSheet(14, 10, 86, 108);
constexpr qreal kSheetRadius = 12;
const TextLine kSheetLines[] = {{32, 28, 84}, {50, 28, 72}, {86, 28, 56}};
const TextLine kSheetHeard = {68, 24, 88};
constexpr qreal kSheetLineWidth = 7;
constexpr qreal kHeardLineWidth = 11;
const QPointF kPlayCentre(90, 92);
constexpr qreal kPlayRadius = 32;

enum class FaceGlyph { Minimize, Close };

QFont CjkFont(int pixelSize, bool bold)
{
    QFont font(kCjkFamily);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

// The pixels a text really inks when drawn with its baseline at the origin:
// drawn once on a scratch image and measured, as font metrics are only close.
QRect InkBounds(const QFont& font, const QString& text)
{
    const QFontMetrics metrics(font);
    const QRect guess =
        metrics.boundingRect(text).adjusted(-kInkSlack, -kInkSlack, kInkSlack, kInkSlack);
    QImage scratch(guess.size(), QImage::Format_ARGB32);
    scratch.fill(Qt::transparent);
    QPainter p(&scratch);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(-guess.topLeft(), text);
    p.end();
    QRect ink;
    for (int y = 0; y < scratch.height(); ++y) {
        for (int x = 0; x < scratch.width(); ++x) {
            if (qAlpha(scratch.pixel(x, y)) > kInkAlpha) ink |= QRect(x, y, 1, 1);
        }
    }
    return ink.translated(guess.topLeft());
}

// Draws text with its inked pixels centred in box.
void DrawTextInBox(QPainter& p, const QFont& font, const QColor& color, const QString& text,
                   const QRect& box)
{
    const QRect ink = InkBounds(font, text);
    const QPoint inkTopLeft(box.left() + (box.width() - ink.width()) / 2,
                            box.top() + (box.height() - ink.height()) / 2);
    p.setFont(font);
    p.setPen(color);
    p.drawText(inkTopLeft - ink.topLeft(), text);
}

// Text with a one-pixel light rim all around, so it stands off the panel; box
// holds the rim too.
void DrawHaloText(QPainter& p, const QFont& font, const QColor& color, const QString& text,
                  const QRect& box)
{
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (dx != 0 || dy != 0) {
                DrawTextInBox(p, font, kHaloColor, text, box.translated(dx, dy));
            }
        }
    }
    DrawTextInBox(p, font, color, text, box);
}

// Lines one unit wide are filled strips, not pen strokes: at any scale they
// cover whole device pixels, exactly where the one-pixel line lies at 1x.
void FillRow(QPainter& p, int left, int right, int y, const QColor& color)
{
    p.fillRect(QRect(QPoint(left, y), QPoint(right, y)), color);
}

void FillColumn(QPainter& p, int x, int top, int bottom, const QColor& color)
{
    p.fillRect(QRect(QPoint(x, top), QPoint(x, bottom)), color);
}

// The one-unit outline of r's own pixels, each pixel covered once.
void FillOutline(QPainter& p, const QRect& r, const QColor& color)
{
    FillRow(p, r.left(), r.right(), r.top(), color);
    FillRow(p, r.left(), r.right(), r.bottom(), color);
    FillColumn(p, r.left(), r.top() + 1, r.bottom() - 1, color);
    FillColumn(p, r.right(), r.top() + 1, r.bottom() - 1, color);
}

void DrawBackground(QPainter& p)
{
    QLinearGradient gradient(0, 0, kSkinSize.width() / 3.0, kSkinSize.height());
    gradient.setColorAt(0, kBackgroundTop);
    gradient.setColorAt(1, kBackgroundBottom);
    p.fillRect(QRect(QPoint(0, 0), kSkinSize), gradient);

    QLinearGradient sheen(0, 0, 0, kTitleStripHeight);
    sheen.setColorAt(0, kTitleSheen);
    sheen.setColorAt(1, Qt::transparent);
    p.fillRect(0, 0, kSkinSize.width(), kTitleStripHeight, sheen);

    const QRect window(QPoint(0, 0), kSkinSize);
    FillOutline(p, window, kWindowEdge);
    FillOutline(p, window.adjusted(1, 1, -1, -1), kWindowEdgeLight);
}

QColor Mix(const QColor& a, const QColor& b, qreal t)
{
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t,
                            a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t);
}

// A panel: the fill framed by rings that pale from the outer edge inwards.
void DrawPanel(QPainter& p, const QRect& panel)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(kPanelFill);
    p.drawRoundedRect(QRectF(panel), kPanelRadius, kPanelRadius);
    p.setBrush(Qt::NoBrush);
    for (int ring = 0; ring < kPanelEdgeWidth; ++ring) {
        const qreal t = qreal(ring) / (kPanelEdgeWidth - 1);
        p.setPen(QPen(Mix(kPanelEdgeOuter, kPanelEdgeInner, t), 1.0));
        const QRectF r = QRectF(panel).adjusted(ring + 0.5, ring + 0.5, -ring - 0.5, -ring - 0.5);
        const qreal radius = qMax<qreal>(1.0, kPanelRadius - ring);
        p.drawRoundedRect(r, radius, radius);
    }
    p.setRenderHint(QPainter::Antialiasing, false);
}

// A thin sunken frame just outside a rectangle a control covers.
void DrawWellFrame(QPainter& p, const QRect& covered)
{
    const QRect frame = covered.adjusted(-1, -1, 1, 1);
    FillRow(p, frame.left(), frame.right(), frame.top(), kWellEdge);
    FillColumn(p, frame.left(), frame.top(), frame.bottom(), kWellEdge);
    FillRow(p, frame.left(), frame.right(), frame.bottom(), Qt::white);
    FillColumn(p, frame.right(), frame.top(), frame.bottom(), Qt::white);
}

void DrawLyricListWell(QPainter& p)
{
    DrawWellFrame(p, kLyricListWell);
    p.fillRect(kLyricListWell, Qt::black);
    DrawWellFrame(p, kPlayerBar);
}

void DrawBall(QPainter& p)
{
    const QRectF ball(kBall);
    QRadialGradient shade(ball.center(), ball.width() / 2,
                          ball.topLeft() + QPointF(ball.width() * 0.35, ball.height() * 0.3));
    shade.setColorAt(0, kBallHighlight);
    shade.setColorAt(0.35, kBallLight);
    shade.setColorAt(0.85, kBallBody);
    shade.setColorAt(1, kBallRim);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(shade);
    p.drawEllipse(ball);
    p.setRenderHint(QPainter::Antialiasing, false);
}

void DrawFaceGlyph(QPainter& p, const QRectF& face, FaceGlyph glyph)
{
    p.setPen(QPen(kGlyphColor, kGlyphPenWidth, Qt::SolidLine, Qt::RoundCap));
    const QPointF c = face.center();
    if (glyph == FaceGlyph::Minimize) {
        p.fillRect(QRectF(c.x() - kBarHalfLength, c.y() + kBarDrop - kGlyphPenWidth / 2,
                          2 * kBarHalfLength, kGlyphPenWidth),
                   kGlyphColor);
    } else {
        p.drawLine(c + QPointF(-kCrossArm, -kCrossArm), c + QPointF(kCrossArm, kCrossArm));
        p.drawLine(c + QPointF(-kCrossArm, kCrossArm), c + QPointF(kCrossArm, -kCrossArm));
    }
}

void DrawButtonFace(QPainter& p, QPoint topLeft, FaceGlyph glyph)
{
    // Half-pixel inset: the one-pixel edge falls on whole pixels.
    const QRectF face =
        QRectF(topLeft, QSizeF(kFaceSide, kFaceSide)).adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient fill(face.topLeft(), face.bottomLeft());
    fill.setColorAt(0, kFaceTop);
    fill.setColorAt(1, kFaceBottom);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kFaceEdge, 1.0));
    p.setBrush(fill);
    p.drawRoundedRect(face, kFaceRadius, kFaceRadius);
    DrawFaceGlyph(p, face, glyph);
    p.setRenderHint(QPainter::Antialiasing, false);
}

void DrawTitleStrip(QPainter& p)
{
    DrawBall(p);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QFont font = CjkFont(kTitlePixelSize, true);
    const QString title = QStringLiteral("SonvaleLRC歌词制作软件");
    // Level with the ball, just right of it.
    const QRect box(kTitleLeft, kBall.top(), InkBounds(font, title).width(), kBall.height());
    DrawTextInBox(p, font, kTitleShadow, title, box.translated(1, 1));
    DrawTextInBox(p, font, kTitleColor, title, box);
    DrawButtonFace(p, kMinimizeFace, FaceGlyph::Minimize);
    DrawButtonFace(p, kCloseFace, FaceGlyph::Close);
}

void DrawLowerLabels(QPainter& p)
{
    const QFont pathFont = CjkFont(kPathLabelPixelSize, true);
    for (const Label& label : kPathLabels) {
        DrawHaloText(p, pathFont, kPathLabelColor, QString::fromUtf8(label.text), label.box);
    }
    const QFont rowFont = CjkFont(kRowLabelPixelSize, false);
    for (const Label& label : kRowLabels) {
        DrawTextInBox(p, rowFont, Qt::black, QString::fromUtf8(label.text), label.box);
    }
}

QImage DrawSkin(int scale)
{
    QImage skin(kSkinSize * scale, QImage::Format_RGB32);
    QPainter p(&skin);
    p.scale(scale, scale);
    DrawBackground(p);
    DrawTitleStrip(p);
    for (const QRect& panel : {kLeftPanel, kRightPanel, kLowerPanel}) DrawPanel(p, panel);
    DrawLyricListWell(p);
    DrawLowerLabels(p);
    p.end();
    return skin.convertToFormat(QImage::Format_RGB888);
}

QImage DrawButton(FaceGlyph glyph, int scale)
{
    QImage face(kFaceSide * scale, kFaceSide * scale, QImage::Format_ARGB32);
    face.fill(Qt::transparent);
    QPainter p(&face);
    p.scale(scale, scale);
    DrawButtonFace(p, QPoint(0, 0), glyph);
    return face;
}

// Pens in the icon keep at least one device pixel, whatever the size.
QPen IconPen(const QColor& color, qreal units, qreal scale)
{
    QPen pen(color, qMax(units, 1.0 / scale));
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

void DrawPage(QPainter& p, qreal scale)
{
    const QPolygonF page({QPointF(kPageLeft, kPageTop), QPointF(kPageRight - kFoldSize, kPageTop),
                          QPointF(kPageRight, kPageTop + kFoldSize),
                          QPointF(kPageRight, kPageBottom), QPointF(kPageLeft, kPageBottom)});
    QLinearGradient fill(kPageLeft, kPageTop, kPageRight, kPageBottom);
    fill.setColorAt(0, kPageLight);
    fill.setColorAt(1, kPageShade);
    p.setPen(IconPen(kIconOutline, kOutlineWidth, scale));
    p.setBrush(fill);
    p.drawPolygon(page);

    const QPolygonF fold({QPointF(kPageRight - kFoldSize, kPageTop),
                          QPointF(kPageRight - kFoldSize, kPageTop + kFoldSize),
                          QPointF(kPageRight, kPageTop + kFoldSize)});
    p.setBrush(kFoldColor);
    p.drawPolygon(fold);

    if (scale * kIconUnits < kSmallestDetailedIcon) return;
    p.setPen(IconPen(kTextLine, kTextLineWidth, scale));
    for (const TextLine& line : kTextLines) {
        p.drawLine(QPointF(line.left, line.y), QPointF(line.right, line.y));
    }
}

// A meridian ellipse, the axis, the equator and two parallels, kept inside the globe.
void DrawGlobeGrid(QPainter& p, qreal scale)
{
    const QPointF centre = kGlobeCentre;
    const qreal radius = kGlobeRadius;
    QPainterPath globe;
    globe.addEllipse(centre, radius, radius);
    p.save();
    p.setClipPath(globe);
    p.setPen(IconPen(kGlobeGrid, kGridWidth, scale));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, radius * 0.45, radius);
    p.drawLine(centre - QPointF(0, radius), centre + QPointF(0, radius));
    p.drawLine(centre - QPointF(radius, 0), centre + QPointF(radius, 0));
    for (qreal dy : {-0.55, 0.55}) {
        const qreal half = radius * std::sqrt(1 - dy * dy);
        p.drawLine(centre + QPointF(-half, dy * radius), centre + QPointF(half, dy * radius));
    }
    p.restore();
}

void DrawGlobe(QPainter& p, qreal scale)
{
    QRadialGradient shade(kGlobeCentre, kGlobeRadius, kGlobeCentre + kGlobeHighlight);
    shade.setColorAt(0, kGlobeLight);
    shade.setColorAt(0.55, kGlobeMiddle);
    shade.setColorAt(1, kGlobeDark);
    p.setPen(Qt::NoPen);
    p.setBrush(shade);
    p.drawEllipse(kGlobeCentre, kGlobeRadius, kGlobeRadius);
    if (scale * kIconUnits >= kSmallestDetailedIcon) DrawGlobeGrid(p, scale);
    p.setPen(IconPen(kIconOutline, kOutlineWidth, scale));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(kGlobeCentre, kGlobeRadius, kGlobeRadius);
}

// An icon of size pixels: the parts draw in icon units, at the icon's scale.
template <typename... Parts>
QImage DrawIconOf(int size, Parts... parts)
{
    QImage icon(size, size, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal scale = size / kIconUnits;
    p.scale(scale, scale);
    (parts(p, scale), ...);
    return icon;
}

QImage DrawIcon(int size) { return DrawIconOf(size, DrawPage, DrawGlobe); }

void DrawSheet(QPainter& p, qreal scale)
{
    QLinearGradient fill(kSheet.topLeft(), kSheet.bottomRight());
    fill.setColorAt(0, kSheetTop);
    fill.setColorAt(1, kSheetBottom);
    p.setPen(IconPen(kSheetOutline, kOutlineWidth, scale));
    p.setBrush(fill);
    p.drawRoundedRect(kSheet, kSheetRadius, kSheetRadius);
    if (scale * kIconUnits >= kSmallestDetailedIcon) {
        p.setPen(IconPen(kSheetLine, kSheetLineWidth, scale));
        for (const TextLine& line : kSheetLines) p.drawLine(QPointF(line.left, line.y), QPointF(line.right, line.y));
    }
    p.setPen(IconPen(kHeardLine, kHeardLineWidth, scale));
    p.drawLine(QPointF(kSheetHeard.left, kSheetHeard.y), QPointF(kSheetHeard.right, kSheetHeard.y));
}

void DrawPlayButton(QPainter& p, qreal scale)
{
    QRadialGradient shade(kPlayCentre, kPlayRadius, kPlayCentre + kGlobeHighlight);
    shade.setColorAt(0, kPlayLight);
    shade.setColorAt(1, kPlayDark);
    p.setPen(IconPen(kSheetOutline, kOutlineWidth, scale));
    p.setBrush(shade);
    p.drawEllipse(kPlayCentre, kPlayRadius, kPlayRadius);
    const qreal r = kPlayRadius * 0.5;
    const QPolygonF triangle({kPlayCentre + QPointF(-r * 0.6, -r), kPlayCentre + QPointF(r, 0),
                              kPlayCentre + QPointF(-r * 0.6, r)});
    p.setPen(Qt::NoPen);
    p.setBrush(kPlayGlyph);
    p.drawPolygon(triangle);
}

QImage DrawPlayerIcon(int size) { return DrawIconOf(size, DrawSheet, DrawPlayButton); }

bool Save(const QImage& image, const QDir& dir, const QString& name)
{
    const QString path = dir.filePath(name);
    const bool saved = image.save(path, "PNG");
    std::fprintf(saved ? stdout : stderr, "%s %s\n", saved ? "wrote" : "could not write",
                 qPrintable(path));
    return saved;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QDir dir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(RESOURCE_DIR));

    bool ok = true;
    for (int scale : {1, kSharpScale}) {
        const QString suffix = scale == 1 ? QString() : QStringLiteral("@%1x").arg(scale);
        ok = Save(DrawSkin(scale), dir, "skin" + suffix + ".png") && ok;
        ok = Save(DrawButton(FaceGlyph::Minimize, scale), dir, "minimize" + suffix + ".png") && ok;
        ok = Save(DrawButton(FaceGlyph::Close, scale), dir, "close" + suffix + ".png") && ok;
    }
    for (int size : kIconSizes) {
        ok = Save(DrawIcon(size), dir, QStringLiteral("icon-%1.png").arg(size)) && ok;
        ok = Save(DrawPlayerIcon(size), dir, QStringLiteral("lrcplayer/icon-%1.png").arg(size)) && ok;
    }
    return ok ? 0 : 1;
}
