#include "PreviewLegends.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QTextLayout>
#include <QImage>
#include <QPainter>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGTexture>

#include <algorithm>
#include <array>
#include <bitset>
#include <initializer_list>
#include <optional>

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

// The raster painter's product of each channel of x with a / 255.
inline uint byteMul(uint x, uint a)
{
    quint64 t = ((quint64(x) | (quint64(x) << 24)) & 0x00ff00ff00ff00ffULL) * a;
    t = (t + ((t >> 8) & 0x00ff00ff00ff00ffULL) + 0x0080008000800080ULL) >> 8;
    t &= 0x00ff00ff00ff00ffULL;
    return uint(t) | uint(t >> 24);
}

// A glyph pixel of coverage cov in premultiplied colour src over dst, as the
// painter blends text onto a picture that is not opaque.
inline void blendCoverage(uint &dst, uint src, uint cov)
{
    const uint s = cov == 255 ? src : byteMul(src, cov);
    if (s >= 0xff000000u || dst == 0)
        dst = s;
    else if (s != 0)
        dst = s + byteMul(dst, 255 - (s >> 24));
}

// Row y of a picture whose top left is at `origin`, indexed by x; both in
// item coordinates.
inline uint *rowAt(uchar *bits, qsizetype bytesPerLine, const QPoint &origin, int y)
{
    return reinterpret_cast<uint *>(bits + (y - origin.y()) * bytesPerLine) - origin.x();
}

uint premultiplied(const QColor &c) { return c.rgba64().premultiplied().toArgb32(); }

// A legend pixel over a clear one, by coverage, for one colour.
struct CoverageTable
{
    uint colour = 0;
    std::array<uint, 256> value{};
    std::bitset<256> known;

    uint over(uint cov, uint white)
    {
        if (!known.test(cov)) {
            uint pixel = 0;
            blendCoverage(pixel, colour, cov);
            blendCoverage(pixel, white, cov);
            value[cov] = pixel;
            known.set(cov);
        }
        return value[cov];
    }
};

// The table of the colour composed last (the GUI thread's, or a render
// thread's when the scene is drawn on one).
CoverageTable &coverageTable(uint colour)
{
    thread_local CoverageTable table;
    if (table.colour != colour || table.known.none()) {
        table.colour = colour;
        table.known.reset();
    }
    return table;
}

// Each pixel's alpha, row by row: of text drawn in opaque white, its coverage.
std::vector<uchar> alphaOf(const QImage &image)
{
    const int w = image.width();
    std::vector<uchar> alpha(size_t(w) * size_t(image.height()));
    for (int y = 0; y < image.height(); ++y) {
        const uint *line = reinterpret_cast<const uint *>(image.constScanLine(y));
        for (int x = 0; x < w; ++x)
            alpha[size_t(y) * size_t(w) + size_t(x)] = uchar(line[x] >> 24);
    }
    return alpha;
}

// Colours a legend is checked in before it is composed from its coverage:
// opaque, translucent, nearly clear and clear.
const QColor kProbes[] = {QColor(255, 0, 0, 255), QColor(37, 201, 90, 135), QColor(128, 64, 200, 77),
                          QColor(250, 250, 10, 3), QColor(255, 255, 255, 255), QColor(Qt::transparent)};

// The legends' node: one image node per tile, and the textures they show,
// which it owns (a node that owns its texture does not free the one it
// replaces in every Qt version).
class LegendNode : public QSGNode
{
public:
    ~LegendNode() override
    {
        if (live && *live == this)
            *live = nullptr;
        qDeleteAll(textures);
    }
    std::shared_ptr<QSGNode *> live;
    std::vector<QSGImageNode *> tileNodes;   // by tile; null with nothing to draw
    std::vector<QSGTexture *> textures;      // by tile
};
} // namespace

PreviewLegends::PreviewLegends(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents, true);
    // Made with a parent already in a window, the scene change came before
    // this class's itemChange could see it.
    followWindow(window());
}

void PreviewLegends::followWindow(QQuickWindow *w)
{
    disconnect(syncConnection);
    if (w)
        syncConnection = connect(w, &QQuickWindow::beforeSynchronizing, this, &PreviewLegends::syncColours,
                                 Qt::DirectConnection);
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
    takeCoverage(k);
}

void PreviewLegends::takeCoverage(Key &k) const
{
    k.coverage.clear();
    k.glyphs.clear();
    k.ink = QRect();
    k.composable = true;
    if (k.area.isEmpty())
        return;
    // In opaque white each pixel's alpha is the text's coverage there.
    QImage plain(k.area.size(), QImage::Format_ARGB32_Premultiplied);
    plain.fill(Qt::transparent);
    {
        QPainter painter(&plain);
        painter.translate(-k.area.topLeft());
        painter.setFont(k.font);
        painter.setPen(QColor(Qt::white));
        painter.drawStaticText(k.at, k.text);
    }
    const int w = k.area.width();
    k.coverage = alphaOf(plain);
    int left = w, right = -1, top = k.area.height(), bottom = -1;
    for (int y = 0; y < k.area.height(); ++y) {
        for (int x = 0; x < w; ++x) {
            if (k.coverage[size_t(y) * size_t(w) + size_t(x)] == 0)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    // What the text inks, and no more: a tile is drawn unfiltered, so a
    // clear edge round it would only make every band the preview redraws
    // taller.
    k.ink = right < 0 ? QRect() : QRect(k.area.x() + left, k.area.y() + top, right - left + 1, bottom - top + 1);
    // Glyphs that overlap are blended one after the other: their pixels
    // need each glyph's own coverage. A gamma-corrected or sub-pixel glyph
    // cache: what the coverage cannot give exactly is left to the painter.
    if (givesPainterPixels(k))
        return;
    takeGlyphCoverage(k);
    if (!k.glyphs.empty() && givesPainterPixels(k))
        return;
    k.composable = false;
    k.coverage.clear();
    k.glyphs.clear();
}

bool PreviewLegends::givesPainterPixels(const Key &k) const
{
    Key tinted = k;
    QImage alone(k.area.size(), QImage::Format_ARGB32_Premultiplied);
    for (const QColor &probe : kProbes) {
        tinted.colour = probe;
        alone.fill(Qt::transparent);
        composeKey(alone, k.area.topLeft(), tinted, k.area);
        if (alone != paintedLegend(k, probe))
            return false;
    }
    return true;
}

void PreviewLegends::takeGlyphCoverage(Key &k) const
{
    k.glyphs.clear();
    QTextLayout layout(k.name, k.font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QImage one(k.area.size(), QImage::Format_ARGB32_Premultiplied);
    for (const QGlyphRun &run : layout.glyphRuns()) {
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < indexes.size() && i < positions.size(); ++i) {
            QGlyphRun glyph = run;
            glyph.setGlyphIndexes({indexes[i]});
            glyph.setPositions({positions[i]});
            one.fill(Qt::transparent);
            {
                QPainter painter(&one);
                painter.translate(-k.area.topLeft());
                painter.setPen(QColor(Qt::white));
                painter.drawGlyphRun(k.at, glyph);
            }
            k.glyphs.push_back(alphaOf(one));
        }
    }
}

void PreviewLegends::drawLegend(QPainter &painter, const Key &k, const QColor &colour)
{
    if (k.area.isEmpty())
        return;
    painter.setFont(k.font);
    if (colour.alpha() > 0) {
        painter.setPen(colour);
        painter.drawStaticText(k.at, k.text);
    }
    painter.setPen(kWhiteCopy);
    painter.drawStaticText(k.at, k.text);
}

QImage PreviewLegends::paintedLegend(const Key &k, const QColor &colour) const
{
    QImage image(k.area.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.translate(-k.area.topLeft());
    drawLegend(painter, k, colour);
    return image;
}

void PreviewLegends::composeKey(QImage &image, const QPoint &origin, const Key &k, const QRect &r)
{
    const QRect part = r & k.ink;
    if (part.isEmpty() || k.coverage.empty())
        return;
    const int stride = k.area.width();
    uchar *const bits = image.bits();   // detached once, not per line
    const qsizetype bytesPerLine = image.bytesPerLine();
    // Each covered pixel of a layer takes the sources in turn.
    const auto blend = [&](const std::vector<uchar> &layer, std::initializer_list<uint> sources) {
        for (int y = part.top(); y <= part.bottom(); ++y) {
            uint *line = rowAt(bits, bytesPerLine, origin, y);
            const uchar *cov = layer.data() + size_t(y - k.area.y()) * size_t(stride) - k.area.x();
            for (int x = part.left(); x <= part.right(); ++x) {
                if (cov[x] == 0)
                    continue;
                for (uint src : sources)
                    blendCoverage(line[x], src, cov[x]);
            }
        }
    };
    // As the painter draws: every glyph in the colour, then every glyph in
    // the white copy. Glyphs that do not overlap are one layer, the legend's
    // coverage, and take both in one pass.
    const uint colour = premultiplied(k.colour);
    const uint white = premultiplied(kWhiteCopy);
    if (k.glyphs.empty()) {
        // Most pixels are clear before the legend lands on them, so what
        // they become depends on the coverage alone: worked out once per
        // coverage value and colour, and kept while the next keys share the
        // colour (every key does, in most effects' frames).
        CoverageTable &table = coverageTable(colour);
        for (int y = part.top(); y <= part.bottom(); ++y) {
            uint *line = rowAt(bits, bytesPerLine, origin, y);
            const uchar *cov = k.coverage.data() + size_t(y - k.area.y()) * size_t(stride) - k.area.x();
            for (int x = part.left(); x <= part.right(); ++x) {
                const uint c = cov[x];
                if (c == 0)
                    continue;
                if (line[x] == 0) {
                    line[x] = table.over(c, white);
                    continue;
                }
                blendCoverage(line[x], colour, c);
                blendCoverage(line[x], white, c);
            }
        }
        return;
    }
    for (uint src : {colour, white}) {
        for (const std::vector<uchar> &glyph : k.glyphs)
            blend(glyph, {src});
    }
}

void PreviewLegends::compose(Tile &t, const QRect &r) const
{
    const QRect part = r & t.area;
    if (part.isEmpty())
        return;
    uchar *const bits = t.image.bits();
    for (int y = part.top(); y <= part.bottom(); ++y) {
        uint *line = rowAt(bits, t.image.bytesPerLine(), t.area.topLeft(), y);
        std::fill(line + part.left(), line + part.right() + 1, 0u);
    }
    // Every key that reaches into r, in the order the painter draws them.
    std::optional<QPainter> painter;   // only for a legend the coverage cannot give
    for (int key : t.keys) {
        const Key &k = keys[size_t(key)];
        if (!part.intersects(k.ink))
            continue;
        if (k.composable) {
            composeKey(t.image, t.area.topLeft(), k, part);
            continue;
        }
        if (!painter) {
            painter.emplace(&t.image);
            painter->translate(-t.area.topLeft());
            painter->setClipRect(part);
        }
        drawLegend(*painter, k, k.colour);
    }
}

void PreviewLegends::refreshTile(Tile &t)
{
    const bool whole = t.image.size() != t.area.size();
    if (whole)
        t.image = QImage(t.area.size(), QImage::Format_ARGB32_Premultiplied);
    for (int key : t.keys) {
        Key &k = keys[size_t(key)];
        if (!whole && k.stale)
            compose(t, k.ink);
        k.stale = false;
    }
    if (whole)
        compose(t, t.area);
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
        k.stale = true;
        t.keys.push_back(i);
        t.area = t.area.united(k.ink);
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
    k.stale = true;
    Tile &t = tiles[size_t(k.tile)];
    if (t.dirty)
        return;   // a frame is already asked for
    t.dirty = true;
    if (*live && !rebuild && window() && isVisible())
        window()->update();
    else
        update();
}

void PreviewLegends::itemChange(ItemChange change, const ItemChangeData &value)
{
    if (change == ItemSceneChange)
        followWindow(value.window);
    QQuickItem::itemChange(change, value);
}

void PreviewLegends::syncColours()
{
    if (*live && !rebuild)
        refreshTextures(*live);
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

int PreviewLegends::composedLegendCount() const
{
    return int(std::count_if(keys.begin(), keys.end(), [](const Key &k) { return k.composable && !k.coverage.empty(); }));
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
        node->live = live;
        *live = node;
        rebuild = false;
    }
    refreshTextures(node);
    return node;
}

void PreviewLegends::refreshTextures(QSGNode *root)
{
    auto *node = static_cast<LegendNode *>(root);
    for (size_t i = 0; i < tiles.size(); ++i) {
        Tile &t = tiles[i];
        if (!t.dirty)
            continue;
        t.dirty = false;
        QSGImageNode *image = node->tileNodes[i];
        if (!image)
            continue;
        // The last frame's texture shares the tile's picture: released first,
        // the picture changes in place instead of being copied. The node gets
        // the new texture before anything draws.
        delete node->textures[i];
        node->textures[i] = nullptr;
        refreshTile(t);
        QSGTexture *texture = window()->createTextureFromImage(t.image);
        image->setTexture(texture);
        image->setSourceRect(QRectF(QPointF(0, 0), texture->textureSize()));
        node->textures[i] = texture;
    }
}
