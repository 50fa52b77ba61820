#pragma once
// PNG decoding straight through libpng. Qt's reader, given a format, still
// loads every image plugin to ask whether it reads it; this loads none, and
// runs on any thread, before the QApplication too.

#include <QImage>
#include <QString>

class QByteArray;

// The image of PNG bytes as Qt's reader gives it: RGB32 without alpha, ARGB32
// with it; a null image when the bytes are no PNG.
QImage DecodePng(const QByteArray& bytes);

// The same for a file or a resource (":/...").
QImage ReadPngFile(const QString& path);
