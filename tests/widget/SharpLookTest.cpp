// On a screen scaled 200 % the window shows the skin and the window buttons'
// faces drawn at twice the size, pixel for pixel, not the small ones
// stretched. Run with QT_SCALE_FACTOR=2 (CTest's "scale2." tests).

#include "platform/PackedImage.h"
#include "tests/widget/DialogFixture.h"
#include "tests/widget/Pixels.h"

namespace {

constexpr int kScale = 2;

QImage Resource(const char* path)
{
    return LoadPackedImage(QString::fromUtf8(path)).convertToFormat(QImage::Format_ARGB32);
}

// The window's pixels that lie outside every control (in device pixels) and
// differ from `expected`.
QRect BareDifference(QWidget* window, const QImage& shown, const QImage& expected)
{
    std::vector<QRect> controls;
    for (QWidget* child : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isVisible()) {
            const QRect r = child->geometry();
            controls.emplace_back(r.topLeft() * kScale, r.size() * kScale);
        }
    }
    return BoxOf(shown, shown.rect(), [&](int x, int y) {
        const bool bare = std::none_of(controls.begin(), controls.end(),
                                       [&](const QRect& r) { return r.contains(x, y); });
        return bare && shown.pixel(x, y) != expected.pixel(x, y);
    });
}

}  // namespace

TEST(SharpLook, SkinAndFacesAreDrawnForTheScreenScale)
{
    ASSERT_EQ(qApp->devicePixelRatio(), kScale) << "run with QT_SCALE_FACTOR=2";
    RunDialog("", [&](CLyricSyncDlg& dlg) {
        QWidget* window = dlg.GetSafeHwnd();
        const QImage shown = GrabImage(window);
        ASSERT_EQ(shown.size(), QSize(790, 585) * kScale);
        EXPECT_TRUE(BareDifference(window, shown, Resource(":/bitmap/132@2x")).isNull());

        struct Face {
            int id;
            const char* resource;
        };
        for (const Face& face : {Face{IDC_MINIMIZE, ":/bitmap/133@2x"}, Face{IDC_CLOSE, ":/bitmap/134@2x"}}) {
            SCOPED_TRACE(face.resource);
            const QImage drawn = GrabImage(dlg.GetDlgItemWidget(face.id));
            const QImage sharp = Resource(face.resource);
            ASSERT_GE(drawn.width(), sharp.width());
            // The face's own pixels; its rounded corners show what lies behind.
            EXPECT_TRUE(BoxOf(sharp, sharp.rect(), [&](int x, int y) {
                            return qAlpha(sharp.pixel(x, y)) == 255 &&
                                   drawn.pixel(x, y) != (sharp.pixel(x, y) | 0xFF000000u);
                        }).isNull());
        }
        dlg.EndDialog(IDCANCEL);
    });
}
