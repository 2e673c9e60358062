/*
 * Decodes every image in the icon file on a separate thread from construction. take() blocks until
 * decoding ends, then adds each image as a pixmap.
 */
#include "AppIcon.h"

#include <QImageReader>
#include <QPixmap>

namespace {
QList<QImage> readIconImages(const QString &path)
{
    QList<QImage> images;
    QImageReader reader(path);
    // Single-image formats stop after one read; null frames are skipped.
    do {
        const QImage image = reader.read();
        if (!image.isNull())
            images << image;
    } while (reader.jumpToNextImage());
    return images;
}
} // namespace

AppIcon::AppIcon(const QString &path) : images(std::async(std::launch::async, readIconImages, path)) { }

QIcon AppIcon::take()
{
    QIcon icon;
    for (const QImage &image : images.get())
        icon.addPixmap(QPixmap::fromImage(image));
    return icon;
}
