// pack-pixels IN.png OUT: writes the drawing in IN.png as the pixels QImage
// holds in memory, after a small header (platform/PackedImage.h), for the
// program's resources. Opaque drawings become RGB32, the others premultiplied
// ARGB32: the formats the window system's pixmaps use, so showing them
// converts nothing.

#include "platform/PackedImage.h"

#include <QFile>
#include <QImage>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: pack-pixels IN.png OUT\n");
        return 2;
    }
    QImage image(QString::fromLocal8Bit(argv[1]), "PNG");
    if (image.isNull()) {
        std::fprintf(stderr, "pack-pixels: cannot read %s\n", argv[1]);
        return 1;
    }
    image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                          : QImage::Format_RGB32);
    SPackedImageHeader header;
    header.nWidth = uint32_t(image.width());
    header.nHeight = uint32_t(image.height());
    header.nFormat = uint32_t(image.format());
    header.nBytesPerLine = uint32_t(image.bytesPerLine());
    QFile out(QString::fromLocal8Bit(argv[2]));
    const bool written = out.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                         out.write(reinterpret_cast<const char*>(&header), sizeof header) == sizeof header &&
                         out.write(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()) ==
                             image.sizeInBytes() &&
                         out.flush();
    if (!written) {
        std::fprintf(stderr, "pack-pixels: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
