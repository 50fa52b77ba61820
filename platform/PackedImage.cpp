/*
 * Reads images stored in resources as an SPackedImageHeader followed by raw pixel rows, and wraps
 * the bytes in a QImage without decoding them. IsWholePacking checks the header against the byte
 * count. LoadPackedImage hands ownership of the bytes to the image through its cleanup function.
 * LoadPackedIcon gathers one pixmap for each requested size.
 */
#include "platform/PackedImage.h"

#include <QByteArray>
#include <QPixmap>
#include <QResource>

#include <cstring>
#include <memory>

namespace {

bool IsWholePacking(const QByteArray& bytes, SPackedImageHeader& header)
{
    if (size_t(bytes.size()) < sizeof header) return false;
    std::memcpy(&header, bytes.constData(), sizeof header);
    // The format number must be below QImage::NImageFormats, so that the cast to QImage::Format
    // stays in range.
    if (header.nMagic != SPackedImageHeader::kMagic || header.nFormat >= QImage::NImageFormats)
        return false;
    // Bytes per line times height must equal what follows the header exactly: 16 rows of 64 bytes
    // need exactly 1024 bytes after it.
    const qsizetype pixels = qsizetype(header.nBytesPerLine) * header.nHeight;
    return header.nWidth > 0 && header.nHeight > 0 && bytes.size() - qsizetype(sizeof header) == pixels;
}

}  // namespace

QImage LoadPackedImage(const QString& resourcePath)
{
    const QResource resource(resourcePath);
    if (!resource.isValid()) return {};
    // The image keeps the bytes it lies in, read only: an uncompressed
    // drawing's are the program's own, and the pixmap made from it is the
    // one copy.
    auto pBytes = std::make_unique<QByteArray>(resource.uncompressedData());
    SPackedImageHeader header;
    if (!IsWholePacking(*pBytes, header)) return {};
    const auto* pPixels = reinterpret_cast<const uchar*>(pBytes->constData() + sizeof header);
    QImage image(pPixels, int(header.nWidth), int(header.nHeight), qsizetype(header.nBytesPerLine),
                 QImage::Format(header.nFormat),
                 [](void* p) { delete static_cast<QByteArray*>(p); }, pBytes.get());
    if (image.isNull()) return {};
    // From here the image's cleanup function is the bytes' only owner; on the earlier returns the
    // unique_ptr frees them.
    pBytes.release();  // the image's now
    return image;
}

QIcon LoadPackedIcon(const QString& resourcePattern, const std::vector<int>& sizes)
{
    QIcon icon;
    for (int size : sizes) {
        const QImage image = LoadPackedImage(resourcePattern.arg(size));
        // A size whose resource is missing or malformed is skipped, so the icon may hold fewer
        // pixmaps than sizes, or none.
        if (!image.isNull()) icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}
