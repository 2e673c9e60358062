#include "PreviewLegends.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGTexture>

#include <algorithm>

namespace {
constexpr int kMargin = 1;
// Room around the text box for glyphs that reach past their advance.
constexpr int kInk = 3;
const QColor kWhiteCopy(255, 255, 255, 26);   // alpha 0.10
// A tile: the keys whose centres share a cell of this size, one row of keys.
// Smaller cells measured no cheaper: when every key changes, the renderer's
// work on the many rectangles outweighs the smaller area.
constexpr int kTileWidth = 1024;
constexpr int kTileHeight = 32;

// The legends' node: one image node per tile, and the textures they show,
// which it owns (a node that owns its texture does not free the one it
// replaces in every Qt version).
class LegendNode : public QSGNode
{
public:
    ~LegendNode() override { qDeleteAll(textures); }
    std::vector<QSGImageNode *> tileNodes;   // by tile; null with nothing to draw
    std::vector<QSGTexture *> textures;      // by tile
};
} // namespace

PreviewLegends::PreviewLegends(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents, true);
}

void PreviewLegends::layoutKey(Key &k) const
{
    // The legend's size is fitted once: the largest bold size at which the
    // name fits the cap; at the smallest size a name still too wide drops the
    // bold, as a legend is never drawn smaller than that.
    QFont font(family);
    font.setBold(true);
    const int room = qMax(1, k.rect.width() - 2 * kMargin);
    const int top = qMax(largest, kSmallestPixelSize);
    for (int px = top; px >= kSmallestPixelSize; --px) {
        font.setPixelSize(px);
        if (QFontMetrics(font).horizontalAdvance(k.name) <= room)
            break;
    }
    if (QFontMetrics(font).horizontalAdvance(k.name) > room)
        font.setBold(false);
    k.font = font;
    k.text = QStaticText(k.name);
    k.text.setTextFormat(Qt::PlainText);
    k.text.prepare(QTransform(), font);
    const QSizeF size = k.text.size();
    k.at = QPointF(k.rect.x() + (k.rect.width() - size.width()) / 2,
                   k.rect.y() + (k.rect.height() - size.height()) / 2);
    // Whole pixels, so the glyphs fall on the grid as they would drawn in place.
    k.area = k.name.isEmpty() ? QRect()
                              : QRectF(k.at, size).adjusted(-kInk, -kInk, kInk, kInk).toAlignedRect();
}

void PreviewLegends::buildTiles()
{
    tiles.clear();
    std::vector<std::pair<QPoint, int>> cells;   // cell, tile
    for (int i = 0; i < int(keys.size()); ++i) {
        Key &k = keys[size_t(i)];
        const QPoint centre = k.rect.center();
        const QPoint cell(centre.x() >= 0 ? centre.x() / kTileWidth : -1 - (-centre.x() / kTileWidth),
                          centre.y() >= 0 ? centre.y() / kTileHeight : -1 - (-centre.y() / kTileHeight));
        auto found = std::find_if(cells.begin(), cells.end(), [&](const auto &c) { return c.first == cell; });
        if (found == cells.end()) {
            cells.emplace_back(cell, int(tiles.size()));
            tiles.emplace_back();
            found = cells.end() - 1;
        }
        Tile &t = tiles[size_t(found->second)];
        k.tile = found->second;
        t.keys.push_back(i);
        t.area = t.area.united(k.area);
    }
}

void PreviewLegends::setKeys(const QVariantList &geometry, const QVariantList &names)
{
    keys.clear();
    for (int i = 0; i + 4 < geometry.size(); i += 5) {
        Key k;
        k.rect = QRect(geometry[i].toInt(), geometry[i + 1].toInt(), geometry[i + 2].toInt(), geometry[i + 3].toInt());
        const int n = i / 5;
        k.name = n < names.size() ? names[n].toString() : QString();
        layoutKey(k);
        keys.push_back(k);
    }
    buildTiles();
    rebuild = true;
    update();
}

QColor PreviewLegends::colourOf(int key) const
{
    return (key >= 0 && key < int(keys.size())) ? keys[size_t(key)].colour : QColor();
}

void PreviewLegends::setKeyColour(int key, const QColor &colour)
{
    if (key < 0 || key >= int(keys.size()))
        return;
    Key &k = keys[size_t(key)];
    if (k.colour == colour)
        return;
    k.colour = colour;
    tiles[size_t(k.tile)].dirty = true;
    update();
}

void PreviewLegends::setFontFamily(const QString &f)
{
    if (f == family || f.isEmpty())
        return;
    family = f;
    layoutAll();
    emit fontFamilyChanged();
}

void PreviewLegends::setPixelSize(int px)
{
    px = qMax(px, kSmallestPixelSize);
    if (px == largest)
        return;
    largest = px;
    layoutAll();
    emit pixelSizeChanged();
}

void PreviewLegends::layoutAll()
{
    for (Key &k : keys)
        layoutKey(k);
    buildTiles();
    rebuild = true;
    update();
}

int PreviewLegends::legendPixelSize(int key) const
{
    return (key >= 0 && key < int(keys.size())) ? keys[size_t(key)].font.pixelSize() : 0;
}

qreal PreviewLegends::legendWidth(int key) const
{
    return (key >= 0 && key < int(keys.size())) ? keys[size_t(key)].text.size().width() : 0;
}

QImage PreviewLegends::tileImage(const Tile &t) const
{
    QImage image(t.area.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // Whole-pixel offset: the glyphs fall on the grid as drawn in place.
    painter.translate(-t.area.topLeft());
    for (int key : t.keys) {
        const Key &k = keys[size_t(key)];
        if (k.area.isEmpty())
            continue;
        painter.setFont(k.font);
        if (k.colour.alpha() > 0) {
            painter.setPen(k.colour);
            painter.drawStaticText(k.at, k.text);
        }
        painter.setPen(kWhiteCopy);
        painter.drawStaticText(k.at, k.text);
    }
    return image;
}

QSGNode *PreviewLegends::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    auto *node = static_cast<LegendNode *>(old);
    if (node && rebuild) {
        delete node;
        node = nullptr;
    }
    if (!node) {
        node = new LegendNode;
        node->tileNodes.assign(tiles.size(), nullptr);
        node->textures.assign(tiles.size(), nullptr);
        for (size_t i = 0; i < tiles.size(); ++i) {
            tiles[i].dirty = true;
            if (tiles[i].area.isEmpty())
                continue;
            QSGImageNode *image = window()->createImageNode();
            image->setRect(QRectF(tiles[i].area));
            node->tileNodes[i] = image;
            node->appendChildNode(image);
        }
        rebuild = false;
    }
    for (size_t i = 0; i < tiles.size(); ++i) {
        Tile &t = tiles[i];
        if (!t.dirty)
            continue;
        t.dirty = false;
        QSGImageNode *image = node->tileNodes[i];
        if (!image)
            continue;
        QSGTexture *texture = window()->createTextureFromImage(tileImage(t));
        image->setTexture(texture);
        image->setSourceRect(QRectF(QPointF(0, 0), texture->textureSize()));
        delete node->textures[i];
        node->textures[i] = texture;
    }
    return node;
}
