// Draws the dialog's bitmaps: the skin behind the whole dialog, the faces of
// its minimize and close buttons, and the program icon at every size. Run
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

#include <cstdio>
#include <cmath>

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
const QColor kPathLabelColor(161, 131, 225);
const QColor kHaloColor(252, 252, 255);

constexpr int kPanelEdgeWidth = 4;
constexpr int kPanelRadius = 6;
constexpr int kTitleStripHeight = 37;
const QRect kLeftPanel(QPoint(14, 40), QPoint(395, 355));
const QRect kRightPanel(QPoint(404, 40), QPoint(775, 355));
const QRect kLowerPanel(QPoint(14, 364), QPoint(775, 566));
const QRect kLyricListWell(QPoint(30, 53), QPoint(372, 296));
const QRect kPlayerBar(28, 300, 347, 45);
const QRect kBall(10, 5, 23, 23);
constexpr QPoint kTitleInk(41, 9);
constexpr int kTitlePixelSize = 15;
constexpr QPoint kMinimizeFace(729, 9);
constexpr QPoint kCloseFace(756, 9);
constexpr int kPathLabelPixelSize = 14;
constexpr int kRowLabelPixelSize = 12;

struct Label {
    const char* text;
    QPoint inkTopLeft;
};

const Label kPathLabels[] = {
    {"媒体路径", {34, 385}},
    {"文本路径", {34, 425}},
};

const Label kRowLabels[] = {
    {"第", {50, 465}},  {"行", {110, 465}}, {"开始时间", {134, 465}},
    {"秒", {266, 465}}, {"共", {307, 465}}, {"行", {374, 465}},
};

// The button faces.
constexpr int kFaceSide = 19;
constexpr qreal kFaceRadius = 3.5;
const QColor kFaceTop(246, 243, 255);
const QColor kFaceBottom(206, 196, 242);
const QColor kFaceEdge(128, 112, 198);
const QColor kGlyphColor(62, 42, 118);

// The icon, drawn on a 128-unit square and scaled to each size.
constexpr qreal kIconUnits = 128.0;
const int kIconSizes[] = {16, 24, 32, 48, 128};
const QColor kPageLight(236, 252, 232);
const QColor kPageShade(178, 230, 168);
const QColor kFoldColor(132, 204, 118);
const QColor kIconOutline(34, 110, 42);
const QColor kTextLine(112, 184, 104);
const QColor kGlobeLight(198, 250, 170);
const QColor kGlobeMiddle(64, 172, 62);
const QColor kGlobeDark(20, 96, 34);

enum class FaceGlyph { Minimize, Close };

QFont CjkFont(int pixelSize, bool bold)
{
    QFont font(kCjkFamily);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

// Where to put the baseline so that the text's inked pixels start at inkTopLeft.
QPointF BaselineFor(const QFont& font, const QString& text, QPoint inkTopLeft)
{
    const QRect ink = QFontMetrics(font).tightBoundingRect(text);
    return QPointF(inkTopLeft - ink.topLeft());
}

void DrawTextInk(QPainter& p, const QFont& font, const QColor& color, const QString& text,
                 QPoint inkTopLeft)
{
    p.setFont(font);
    p.setPen(color);
    p.drawText(BaselineFor(font, text, inkTopLeft), text);
}

// Text with a one-pixel light rim all around, so it stands off the panel.
void DrawHaloText(QPainter& p, const QFont& font, const QColor& color, const QString& text,
                  QPoint inkTopLeft)
{
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (dx != 0 || dy != 0) {
                DrawTextInk(p, font, kHaloColor, text, inkTopLeft + QPoint(dx, dy));
            }
        }
    }
    DrawTextInk(p, font, color, text, inkTopLeft);
}

void DrawBackground(QPainter& p)
{
    QLinearGradient gradient(0, 0, kSkinSize.width() / 3.0, kSkinSize.height());
    gradient.setColorAt(0, kBackgroundTop);
    gradient.setColorAt(1, kBackgroundBottom);
    p.fillRect(QRect(QPoint(0, 0), kSkinSize), gradient);

    QLinearGradient sheen(0, 0, 0, kTitleStripHeight);
    sheen.setColorAt(0, QColor(255, 255, 255, 150));
    sheen.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(0, 0, kSkinSize.width(), kTitleStripHeight, sheen);

    p.setPen(kWindowEdge);
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(QPoint(0, 0), kSkinSize).adjusted(0, 0, -1, -1));
    p.setPen(QColor(255, 255, 255, 170));
    p.drawRect(QRect(QPoint(0, 0), kSkinSize).adjusted(1, 1, -2, -2));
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
    p.setPen(kWellEdge);
    p.drawLine(frame.topLeft(), frame.topRight());
    p.drawLine(frame.topLeft(), frame.bottomLeft());
    p.setPen(Qt::white);
    p.drawLine(frame.bottomLeft(), frame.bottomRight());
    p.drawLine(frame.topRight(), frame.bottomRight());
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
    shade.setColorAt(0, QColor(250, 236, 255));
    shade.setColorAt(0.35, QColor(190, 128, 236));
    shade.setColorAt(0.85, QColor(118, 52, 182));
    shade.setColorAt(1, QColor(82, 30, 138));
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(shade);
    p.drawEllipse(ball);
    p.setRenderHint(QPainter::Antialiasing, false);
}

void DrawFaceGlyph(QPainter& p, const QRectF& face, FaceGlyph glyph)
{
    p.setPen(QPen(kGlyphColor, 2.0, Qt::SolidLine, Qt::RoundCap));
    const QPointF c = face.center();
    const qreal arm = face.width() * 0.22;
    if (glyph == FaceGlyph::Minimize) {
        p.drawLine(QPointF(c.x() - arm - 1, c.y() + arm), QPointF(c.x() + arm + 1, c.y() + arm));
    } else {
        p.drawLine(c + QPointF(-arm, -arm), c + QPointF(arm, arm));
        p.drawLine(c + QPointF(-arm, arm), c + QPointF(arm, -arm));
    }
}

void DrawButtonFace(QPainter& p, QPoint topLeft, FaceGlyph glyph)
{
    const QRectF face = QRectF(topLeft, QSizeF(kFaceSide, kFaceSide)).adjusted(0.5, 0.5, -0.5, -0.5);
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
    DrawTextInk(p, font, QColor(255, 255, 255, 200), title, kTitleInk + QPoint(1, 1));
    DrawTextInk(p, font, kTitleColor, title, kTitleInk);
    DrawButtonFace(p, kMinimizeFace, FaceGlyph::Minimize);
    DrawButtonFace(p, kCloseFace, FaceGlyph::Close);
}

void DrawLowerLabels(QPainter& p)
{
    const QFont pathFont = CjkFont(kPathLabelPixelSize, true);
    for (const Label& label : kPathLabels) {
        DrawHaloText(p, pathFont, kPathLabelColor, QString::fromUtf8(label.text), label.inkTopLeft);
    }
    const QFont rowFont = CjkFont(kRowLabelPixelSize, false);
    for (const Label& label : kRowLabels) {
        DrawTextInk(p, rowFont, Qt::black, QString::fromUtf8(label.text), label.inkTopLeft);
    }
}

QImage DrawSkin()
{
    QImage skin(kSkinSize, QImage::Format_RGB32);
    QPainter p(&skin);
    DrawBackground(p);
    DrawTitleStrip(p);
    for (const QRect& panel : {kLeftPanel, kRightPanel, kLowerPanel}) DrawPanel(p, panel);
    DrawLyricListWell(p);
    DrawLowerLabels(p);
    p.end();
    return skin.convertToFormat(QImage::Format_RGB888);
}

QImage DrawButton(FaceGlyph glyph)
{
    QImage face(kFaceSide, kFaceSide, QImage::Format_ARGB32);
    face.fill(Qt::transparent);
    QPainter p(&face);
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
    QPainterPath page;
    page.moveTo(22, 6);
    page.lineTo(84, 6);
    page.lineTo(110, 32);
    page.lineTo(110, 122);
    page.lineTo(22, 122);
    page.closeSubpath();
    QLinearGradient fill(22, 6, 110, 122);
    fill.setColorAt(0, kPageLight);
    fill.setColorAt(1, kPageShade);
    p.setPen(IconPen(kIconOutline, 4, scale));
    p.setBrush(fill);
    p.drawPath(page);

    const QPolygonF fold({QPointF(84, 6), QPointF(84, 32), QPointF(110, 32)});
    p.setBrush(kFoldColor);
    p.drawPolygon(fold);

    if (scale * kIconUnits < 24) return;  // too small for the lines of text
    p.setPen(IconPen(kTextLine, 5, scale));
    for (qreal y : {30.0, 46.0, 62.0}) p.drawLine(QPointF(36, y), QPointF(y < 40 ? 72 : 96, y));
    p.drawLine(QPointF(80, 78), QPointF(96, 78));
    p.drawLine(QPointF(80, 94), QPointF(96, 94));
}

void DrawGlobe(QPainter& p, qreal scale)
{
    const QPointF centre(42, 88);
    const qreal radius = 34;
    QRadialGradient shade(centre, radius, centre + QPointF(-12, -14));
    shade.setColorAt(0, kGlobeLight);
    shade.setColorAt(0.55, kGlobeMiddle);
    shade.setColorAt(1, kGlobeDark);
    p.setPen(IconPen(kIconOutline, 4, scale));
    p.setBrush(shade);
    p.drawEllipse(centre, radius, radius);

    if (scale * kIconUnits < 24) return;  // too small for the grid
    p.setPen(IconPen(QColor(230, 255, 220, 170), 3, scale));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, radius * 0.45, radius);
    p.drawLine(centre - QPointF(0, radius), centre + QPointF(0, radius));
    p.drawLine(centre - QPointF(radius, 0), centre + QPointF(radius, 0));
    for (qreal dy : {-0.55, 0.55}) {
        const qreal half = radius * std::sqrt(1 - dy * dy);
        p.drawLine(centre + QPointF(-half, dy * radius), centre + QPointF(half, dy * radius));
    }
}

QImage DrawIcon(int size)
{
    QImage icon(size, size, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal scale = size / kIconUnits;
    p.scale(scale, scale);
    DrawPage(p, scale);
    DrawGlobe(p, scale);
    return icon;
}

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

    bool ok = Save(DrawSkin(), dir, "skin.png");
    ok = Save(DrawButton(FaceGlyph::Minimize), dir, "minimize.png") && ok;
    ok = Save(DrawButton(FaceGlyph::Close), dir, "close.png") && ok;
    for (int size : kIconSizes) {
        ok = Save(DrawIcon(size), dir, QStringLiteral("icon-%1.png").arg(size)) && ok;
    }
    return ok ? 0 : 1;
}
