// The drawings packed into the resources at build time are their PNGs, pixel
// for pixel, in the format the window system's pixmaps use.

#include "platform/PackedImage.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QResource>
#include <QString>

namespace {

// One case: a packed resource path and the PNG in the source resource directory that it must
// match.
struct SPacked {
    const char* pszResource;
    const char* pszPng;  // in res/
};

TEST(PackedImage, EachDrawingIsItsPngPixelForPixel)
{
    const SPacked cases[] = {
        {":/bitmap/132", "skin.png"},        {":/bitmap/132@2x", "skin@2x.png"},
        {":/bitmap/133", "minimize.png"},    {":/bitmap/134@2x", "close@2x.png"},
        {":/icon/128-16", "icon-16.png"},    {":/icon/128-256", "icon-256.png"},
    };
    for (const SPacked& c : cases) {
        SCOPED_TRACE(c.pszResource);
        // Read from disk under RESOURCE_DIR, so the reference is the PNG itself, not anything
        // packed.
        const QImage png(QStringLiteral(RESOURCE_DIR "/") + QString::fromUtf8(c.pszPng));
        const QImage packed = LoadPackedImage(QString::fromUtf8(c.pszResource));
        ASSERT_FALSE(png.isNull());
        ASSERT_FALSE(packed.isNull());
        // Opaque PNGs must come out as RGB32, and ones with alpha as premultiplied ARGB32.
        EXPECT_EQ(packed.format(), png.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                         : QImage::Format_RGB32);
        // Converting both to one format makes QImage equality compare pixels rather than formats.
        EXPECT_EQ(packed.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                  png.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
}

TEST(PackedImage, WhatIsNoPackingIsNoImage)
{
    EXPECT_TRUE(LoadPackedImage(QStringLiteral(":/bitmap/nothing")).isNull());
    const QString png = QStringLiteral(":/qt-project.org/styles/commonstyle/images/standardbutton-apply-16.png");
    // Guards the next check, so that a null result must come from refusing a plain PNG, not from a
    // missing path.
    ASSERT_TRUE(QResource(png).isValid()) << "Qt's own PNG resource";
    EXPECT_TRUE(LoadPackedImage(png).isNull());
}

}  // namespace
