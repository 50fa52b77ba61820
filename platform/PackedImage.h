#pragma once
// The program's drawings (skin, button faces, icons) are kept in its resources
// as the pixels QImage holds in memory, packed at build time from their PNGs
// (res/tools/PackPixels.cpp): a start decodes none, where decoding the skin's
// PNG took several milliseconds before the first frame. The packing is made and
// read on the same machine kind, so the numbers are in its own byte order.

#include <QIcon>
#include <QImage>
#include <QString>

#include <cstdint>
#include <vector>

struct SPackedImageHeader {
    static constexpr uint32_t kMagic = 0x31584950;  // "PIX1"
    uint32_t nMagic = kMagic;
    uint32_t nWidth = 0;
    uint32_t nHeight = 0;
    uint32_t nFormat = 0;  // a QImage::Format
    uint32_t nBytesPerLine = 0;
};

// The packed drawing at resourcePath (":/bitmap/132"); a null image when there
// is none or it is not a whole packing.
QImage LoadPackedImage(const QString& resourcePath);
// An icon of the packed drawings at each size, `resourcePattern` taking the
// size for its lowest %N (":/lrcplayer/icon-%1"); the sizes not packed are left out.
QIcon LoadPackedIcon(const QString& resourcePattern, const std::vector<int>& sizes);
