// The owner-drawn lyric list as it looks in an offscreen grab: its rows, their
// colours, where their text starts, "&" underlines and clipping.

#include "platform/PackedImage.h"
#include "tests/widget/DialogFixture.h"
#include "tests/widget/Pixels.h"

#include <QAbstractScrollArea>
#include <QPainter>

namespace {

constexpr int kRowHeight = 60;
constexpr int kIndent = 4;
const QColor kTeal(0, 150, 150);
const QColor kWhite(255, 255, 255);
const QColor kFocusBand(181, 187, 209);

QAbstractScrollArea* ListWidget(CLyricSyncDlg& dlg)
{
    return qobject_cast<QAbstractScrollArea*>(dlg.m_lyricList.GetSafeHwnd());
}

// The list as it shows now, and where its rows lie in that picture.
struct ListShot {
    explicit ListShot(CLyricSyncDlg& dlg)
        : image(GrabImage(ListWidget(dlg))), viewport(ListWidget(dlg)->viewport()->geometry())
    {
    }
    QRect Row(int row) const
    {
        const int top = viewport.top() + row * kRowHeight;
        return QRect(viewport.left(), top, viewport.width(), kRowHeight);
    }
    QImage RowImage(int row) const { return image.copy(Row(row)); }

    QImage image;
    QRect viewport;
};

// The pixels where two images of one size differ by more than a trace.
QRect Difference(const QImage& a, const QImage& b)
{
    return BoxOf(a, a.rect(), [&](int x, int y) {
        return ColorDistance(a.pixelColor(x, y), b.pixelColor(x, y)) > 30;
    });
}

// `text` in the list's font, drawn with its baseline at `baseline` from x = 0,
// in teal on white; the box of its ink.
QRect ReferenceInk(CLyricSyncDlg& dlg, const QString& text, QImage* picture = nullptr)
{
    QImage image(400, kRowHeight, QImage::Format_RGB32);
    image.fill(kWhite);
    QPainter painter(&image);
    painter.setFont(ListWidget(dlg)->font());
    painter.setPen(kTeal);
    painter.drawText(0, kRowHeight / 2, text);
    painter.end();
    if (picture) *picture = image;
    return InkBox(image, image.rect(), kWhite);
}

}  // namespace

// Rows are 60 pixels high: the selected one white on teal, the others teal on
// white, the text 4 pixels in; below the last row the list is white.
TEST(LyricListLook, RowsShowTheirColorsAndIndent)
{
    RunDialog("", [&](CLyricSyncDlg& dlg) {
        LoadLines(dlg, {"Hello", "World", "Again"});
        dlg.m_lyricList.SetCurSel(1);
        QApplication::processEvents();
        const ListShot shot(dlg);

        struct Case {
            const char* name;
            int row;
            const char* text;
            QColor background;
            QColor ink;
        };
        const Case cases[] = {
            {"unselected row above", 0, "Hello", kWhite, kTeal},
            {"selected row", 1, "World", kTeal, kWhite},
            {"unselected row below", 2, "Again", kWhite, kTeal},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const QRect row = shot.Row(c.row);
            const QRect margin(row.left(), row.top(), kIndent, kRowHeight);
            EXPECT_TRUE(InkBox(shot.image, margin, c.background, 0).isNull())
                << "the row's background fills exactly its 60 pixels";
            const QRect offColor = BoxOf(shot.image, row, [&](int x, int y) {
                return DistanceFromBlend(shot.image.pixelColor(x, y), c.background, c.ink) > 40;
            });
            EXPECT_TRUE(offColor.isNull()) << "a pixel is neither background nor text colour";
            EXPECT_TRUE(HasColor(shot.image, row, c.ink)) << "the text is drawn";
            const QRect ink = InkBox(shot.image, row, c.background);
            EXPECT_EQ(ink.left() - row.left(), kIndent + ReferenceInk(dlg, c.text).left());
        }
        const QRect belowRows = shot.viewport.adjusted(0, 3 * kRowHeight, 0, 0);
        EXPECT_TRUE(InkBox(shot.image, belowRows, kWhite, 0).isNull());
        dlg.EndDialog(IDCANCEL);
    });
}

// An empty list shows white, and once it has the focus a band one row high
// without text at its top.
TEST(LyricListLook, EmptyFocusedListShowsABandOneRowHigh)
{
    RunDialog("", [&](CLyricSyncDlg& dlg) {
        ASSERT_EQ(dlg.m_lyricList.GetCount(), 0);
        const ListShot unfocused(dlg);
        EXPECT_TRUE(InkBox(unfocused.image, unfocused.viewport, kWhite, 0).isNull());

        dlg.m_lyricList.SetFocus();
        QApplication::processEvents();
        ASSERT_TRUE(ListWidget(dlg)->hasFocus());
        const ListShot focused(dlg);
        EXPECT_TRUE(InkBox(focused.image, focused.Row(0), kFocusBand, 0).isNull());
        const QRect belowBand = focused.viewport.adjusted(0, kRowHeight, 0, 0);
        EXPECT_TRUE(InkBox(focused.image, belowBand, kWhite, 0).isNull());
        dlg.EndDialog(IDCANCEL);
    });
}

// "&" underlines the character after it and "&&" shows one "&".
TEST(LyricListLook, AmpersandMarksAnUnderline)
{
    RunDialog("", [&](CLyricSyncDlg& dlg) {
        LoadLines(dlg, {"ab", "a&b", "a&&b", "a"});
        dlg.m_lyricList.SetCurSel(-1);
        QApplication::processEvents();
        const ListShot shot(dlg);
        const QImage plain = shot.RowImage(0);
        const QRect plainInk = InkBox(plain, plain.rect(), kWhite);
        const QRect aInk = InkBox(shot.RowImage(3), plain.rect(), kWhite);
        ASSERT_FALSE(plainInk.isNull());

        const QRect underline = Difference(plain, shot.RowImage(1));
        ASSERT_FALSE(underline.isNull()) << "a&b shows more than ab";
        EXPECT_LE(underline.height(), 2) << "the difference is a line";
        EXPECT_GT(underline.top(), plainInk.bottom()) << "the line is under the text";
        EXPECT_GT(underline.left(), aInk.center().x()) << "a is not underlined";
        EXPECT_GE(underline.right(), plainInk.right() - 1) << "b is underlined";

        // "a&b" drawn as it is, placed where the list's "ab" sits.
        QImage reference;
        const QPoint origin = plainInk.topLeft() - ReferenceInk(dlg, "ab").topLeft();
        ReferenceInk(dlg, "a&b", &reference);
        QImage expected(plain.size(), QImage::Format_RGB32);
        expected.fill(kWhite);
        QPainter(&expected).drawImage(origin, reference);
        EXPECT_TRUE(Difference(expected, shot.RowImage(2)).isNull()) << "a&&b shows as a&b";
        dlg.EndDialog(IDCANCEL);
    });
}

// A line in GBK bytes shows the same characters as the line in UTF-8.
TEST(LyricListLook, GbkAndUtf8LinesShowAlike)
{
    RunDialog("", [&](CLyricSyncDlg& dlg) {
        LoadLines(dlg, {"\xc4\xe3\xba\xc3", "你好"});
        dlg.m_lyricList.SetCurSel(-1);
        QApplication::processEvents();
        const ListShot shot(dlg);
        const QImage gbk = shot.RowImage(0);
        EXPECT_FALSE(InkBox(gbk, gbk.rect(), kWhite).isNull());
        EXPECT_TRUE(Difference(gbk, shot.RowImage(1)).isNull());
        dlg.EndDialog(IDCANCEL);
    });
}

// A line wider than the list runs to the list's right edge on its own row,
// and nothing of it shows outside the list.
TEST(LyricListLook, WideLineIsClippedToTheList)
{
    RunDialog("", [&](CLyricSyncDlg& dlg) {
        LoadLines(dlg, {std::string(200, 'W'), "x"});
        dlg.m_lyricList.SetCurSel(-1);
        QApplication::processEvents();
        const ListShot shot(dlg);
        const QRect wide = InkBox(shot.image, shot.Row(0), kWhite);
        EXPECT_GE(wide.right(), shot.viewport.right() - 2) << "the line reaches the right edge";
        EXPECT_GE(wide.top(), shot.Row(0).top());
        const QRect next = InkBox(shot.image, shot.Row(1), kWhite);
        EXPECT_LT(next.right(), shot.viewport.left() + 40) << "the next row shows only its text";

        QWidget* window = dlg.GetSafeHwnd();
        const QImage shown = GrabImage(window);
        const QImage skin = LoadPackedImage(":/bitmap/132").convertToFormat(QImage::Format_RGB32);
        const QRect list = ListWidget(dlg)->geometry();
        const QRect rightOfList(list.right() + 1, list.top(), 8, list.height());
        EXPECT_TRUE(BoxOf(shown, rightOfList, [&](int x, int y) {
                        return shown.pixel(x, y) != skin.pixel(x, y);
                    }).isNull())
            << "the skin right of the list is untouched";
        dlg.EndDialog(IDCANCEL);
    });
}
