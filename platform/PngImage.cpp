/*
 * Decodes PNG data with libpng's simplified API straight into a QImage's pixel buffer. DecodePng
 * reads the header and picks RGB32 or ARGB32 by whether the PNG has alpha. It then asks libpng for
 * Qt's byte order and fills the image at its own stride. ReadPngFile loads a file's bytes and
 * passes them on.
 */
#include "platform/PngImage.h"

#include <QByteArray>
#include <QFile>

#include <png.h>

namespace {

// libpng's simplified reader, its memory freed on every way out.
struct SPngReader {
    SPngReader() { image.version = PNG_IMAGE_VERSION; }
    // png_image_free runs on every return from DecodePng, whether it succeeds or fails.
    ~SPngReader() { png_image_free(&image); }
    SPngReader(const SPngReader&) = delete;
    SPngReader& operator=(const SPngReader&) = delete;

    png_image image{};
};

// The byte order of Qt's 32-bit pixels (0xAARRGGBB in a native integer).
constexpr auto kQtPixelOrder = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;

}  // namespace

QImage DecodePng(const QByteArray& bytes)
{
    SPngReader reader;
    png_image& png = reader.image;
    if (!png_image_begin_read_from_memory(&png, bytes.constData(), size_t(bytes.size()))) return {};
    // Alpha is read from the file's own format before that field is overwritten with the output
    // layout.
    const bool bAlpha = png.format & PNG_FORMAT_FLAG_ALPHA;
    png.format = kQtPixelOrder;
    QImage image(int(png.width), int(png.height), bAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull()) return {};
    // bytesPerLine is passed as the row stride so that libpng writes each line where Qt's padded
    // layout expects it.
    if (!png_image_finish_read(&png, nullptr, image.bits(), image.bytesPerLine(), nullptr)) return {};
    return image;
}

QImage ReadPngFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return DecodePng(file.readAll());
}
