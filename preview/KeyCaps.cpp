#include "KeyCaps.h"

#include <QHash>
#include <QPainter>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QUrl>

#include <cmath>
#include <memory>

namespace {
// The picture's nodes with the texture they draw: the texture goes with the
// node, whenever the scene graph deletes it.
class CapsNode : public QSGNode
{
public:
    // The top and the bottom half of the picture. Qt's raster engine hands a
    // fill of 96 lines or more to its thread pool; the bands the preview
    // redraws add up to about that, and for so little the wake-ups cost more
    // than they share. Each half draws its own bands itself.
    QSGImageNode *halves[2] = {nullptr, nullptr};
    std::unique_ptr<QSGTexture> texture;
};
} // namespace

KeyCaps::KeyCaps(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

void KeyCaps::setCaps(const QVariantList &list)
{
    caps.clear();
    bounds = QRect();
    QHash<QString, QImage> loaded;   // a keyboard has a handful of cap shapes
    for (qsizetype i = 0; i + 2 < list.size(); i += 3) {
        const QUrl url = list[i + 2].toUrl();
        const QString path = url.isLocalFile() ? url.toLocalFile()
                             : url.scheme() == QLatin1String("qrc") ? QLatin1Char(':') + url.path()
                                                                    : QString();
        if (path.isEmpty())
            continue;
        auto found = loaded.constFind(path);
        if (found == loaded.constEnd())
            found = loaded.insert(path, QImage(path).convertToFormat(QImage::Format_ARGB32_Premultiplied));
        if (found->isNull())
            continue;
        const Cap cap{QPoint(list[i].toInt(), list[i + 1].toInt()), *found};
        bounds = bounds.united(QRect(cap.at, cap.image.size()));
        caps.push_back(cap);
    }
    changed = true;
    update();
}

QImage KeyCaps::picture(qreal dpr) const
{
    if (bounds.isEmpty())
        return {};
    QImage image(QSize(int(std::ceil(bounds.width() * dpr)), int(std::ceil(bounds.height() * dpr))),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);   // as an Image is by default
    painter.scale(dpr, dpr);
    painter.translate(-bounds.topLeft());
    for (const Cap &cap : caps)
        painter.drawImage(cap.at, cap.image);
    return image;
}

QSGNode *KeyCaps::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    auto *node = static_cast<CapsNode *>(old);
    if (bounds.isEmpty()) {
        delete node;
        return nullptr;
    }
    const qreal dpr = window()->effectiveDevicePixelRatio();
    if (!node) {
        node = new CapsNode;
        for (QSGImageNode *&half : node->halves) {
            half = window()->createImageNode();
            node->appendChildNode(half);
        }
        changed = true;
    }
    if (changed || dpr != shownDpr) {
        std::unique_ptr<QSGTexture> texture(window()->createTextureFromImage(picture(dpr)));
        const QSize size = texture->textureSize();
        const int split = bounds.height() / 2;
        const int deviceSplit = qRound(split * dpr);
        node->halves[0]->setTexture(texture.get());
        node->halves[0]->setSourceRect(QRectF(0, 0, size.width(), deviceSplit));
        node->halves[0]->setRect(QRectF(bounds.x(), bounds.y(), bounds.width(), split));
        node->halves[1]->setTexture(texture.get());
        node->halves[1]->setSourceRect(QRectF(0, deviceSplit, size.width(), size.height() - deviceSplit));
        node->halves[1]->setRect(QRectF(bounds.x(), bounds.y() + split, bounds.width(), bounds.height() - split));
        node->texture = std::move(texture);
        changed = false;
        shownDpr = dpr;
    }
    return node;
}
