#include "KeyCaps.h"

#include <QHash>
#include <QPainter>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QUrl>

#include <cmath>
#include <memory>

namespace {
// The picture's node with the texture it draws: the texture goes with the
// node, whenever the scene graph deletes it.
class CapsNode : public QSGNode
{
public:
    QSGImageNode *image = nullptr;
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
        node->image = window()->createImageNode();
        node->appendChildNode(node->image);
        changed = true;
    }
    if (changed || dpr != shownDpr) {
        std::unique_ptr<QSGTexture> texture(window()->createTextureFromImage(picture(dpr)));
        node->image->setTexture(texture.get());
        node->image->setSourceRect(QRectF(QPointF(0, 0), texture->textureSize()));
        node->image->setRect(QRectF(bounds));
        node->texture = std::move(texture);
        changed = false;
        shownDpr = dpr;
    }
    return node;
}
