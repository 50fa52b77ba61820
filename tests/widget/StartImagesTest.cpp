// The images the window starts with are the ones Qt's own reader gives,
// whether the start-up warm-up decoded them ahead or the window decodes them
// itself.

#include "platform/DC.h"
#include "platform/PngImage.h"
#include "platform/StartWarmup.h"
#include "res/Resource.h"

#include <QByteArray>
#include <QImageReader>

#include <gtest/gtest.h>

namespace {

// Every PNG of the resources: the icon's sizes (with alpha), the skin and the
// window buttons' faces (without and with alpha) and their sharp drawings.
std::vector<QString> ResourceImages()
{
    std::vector<QString> paths = AfxIconPaths(IDR_MAINFRAME);
    for (UINT nID : {IDB_SKIN, IDB_MINIMIZE, IDB_CLOSE}) {
        paths.push_back(AfxBitmapPath(nID));
        paths.push_back(AfxBitmapPath(nID) + QStringLiteral("@2x"));
    }
    return paths;
}

QImage ReadByQt(const QString& path)
{
    QImageReader reader(path, "png");
    return reader.read();
}

void ExpectSameImage(const QImage& actual, const QImage& expected)
{
    ASSERT_FALSE(expected.isNull());
    EXPECT_EQ(actual.format(), expected.format());
    EXPECT_EQ(actual.size(), expected.size());
    EXPECT_TRUE(actual == expected) << "the pixels differ";
}

}  // namespace

TEST(StartImages, EachResourceDecodesAsQtsOwnReaderDoes)
{
    for (const QString& path : ResourceImages()) {
        SCOPED_TRACE(path.toStdString());
        ExpectSameImage(ReadPngFile(path), ReadByQt(path));
    }
    EXPECT_TRUE(DecodePng(QByteArray("\x89PNG\r\n\x1a\n but cut short")).isNull());
    EXPECT_TRUE(ReadPngFile(QStringLiteral(":/bitmap/none")).isNull());
}

// Each image decoded ahead is handed over once; asked again, or never asked
// ahead, or let go, it is decoded on the spot, the same.
TEST(StartImages, TheWarmupHandsEachImageOverOnce)
{
    const QString skin = AfxBitmapPath(IDB_SKIN);
    const QString close = AfxBitmapPath(IDB_CLOSE);
    const QString minimize = AfxBitmapPath(IDB_MINIMIZE);
    CStartWarmup warmup;
    warmup.Begin({skin, close});
    warmup.Begin({minimize});  // once only: nothing more is decoded ahead
    warmup.Forget(close);
    ExpectSameImage(warmup.Take(skin), ReadByQt(skin));
    ExpectSameImage(warmup.Take(skin), ReadByQt(skin));
    ExpectSameImage(warmup.Take(close), ReadByQt(close));
    ExpectSameImage(warmup.Take(minimize), ReadByQt(minimize));
}
