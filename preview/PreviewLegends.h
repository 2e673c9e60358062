#pragma once
// The key legends of the lighting picture as one item with an image node per
// tile (a row of keys): the preview marks only the keys whose colour changed,
// and only their tiles get a new picture. The software renderer then redraws
// just those tiles' text bands, not the whole keyboard under one painted
// layer; tiles rather than single keys keep its dirty region to a few
// rectangles when every key changes at once.
// A tile's picture is kept between frames and only its changed keys are
// composed again, from each legend's glyph coverage taken once at layout,
// with the arithmetic the raster painter uses for text; a legend whose
// coverage does not give the painter's pixels (overlapping glyphs) is drawn
// by the painter, clipped to what changed.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QQuickItem>
#include <QStaticText>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <vector>

class PreviewLegends : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString fontFamily READ fontFamily WRITE setFontFamily NOTIFY fontFamilyChanged)
    // The legends' size where the name fits; a longer name gets smaller, but
    // never below kSmallestPixelSize.
    Q_PROPERTY(int pixelSize READ pixelSize WRITE setPixelSize NOTIFY pixelSizeChanged)

public:
    explicit PreviewLegends(QQuickItem *parent = nullptr);

    // Five values per key (x, y, width, height, matrix) and the printed names,
    // both in creation order.
    Q_INVOKABLE void setKeys(const QVariantList &geometry, const QVariantList &names);
    Q_INVOKABLE QColor colourOf(int key) const;
    Q_INVOKABLE int keyCount() const { return int(keys.size()); }
    // The size key `key`'s legend is drawn at and its width, 0 for no such key.
    Q_INVOKABLE int legendPixelSize(int key) const;
    Q_INVOKABLE qreal legendWidth(int key) const;
    // How many legends are composed from their coverage rather than drawn
    // by the painter on each change (the slower way).
    int composedLegendCount() const;

    void setKeyColour(int key, const QColor &colour);

    QString fontFamily() const { return family; }
    void setFontFamily(const QString &f);
    int pixelSize() const { return largest; }
    void setPixelSize(int px);

    static constexpr int kSmallestPixelSize = 9;

signals:
    void fontFamilyChanged();
    void pixelSizeChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    struct Key
    {
        QRect rect;
        QString name;
        QStaticText text;
        QFont font;
        QPointF at;        // the text's top left, item coordinates
        QRect area;        // what its text covers, item coordinates
        QRect ink;         // the part of area its glyphs touch
        QColor colour = Qt::transparent;
        int tile = -1;
        std::vector<uchar> coverage;   // per pixel of area, row by row
        // Each glyph's own, in drawing order, where glyphs overlap.
        std::vector<std::vector<uchar>> glyphs;
        bool composable = false;       // coverage gives the painter's pixels
        bool stale = true;             // colour changed since last composed
    };
    struct Tile
    {
        QRect area;        // its keys' inks together
        std::vector<int> keys;
        bool dirty = true;
        QImage image;             // its picture, kept from frame to frame
    };
    void layoutKey(Key &k) const;
    // Every key again after a change of font or size: new tiles and nodes.
    void layoutAll();
    void buildTiles();
    // The legend of key k alone in its area, by the painter, in a colour.
    QImage paintedLegend(const Key &k, const QColor &colour) const;
    // Rectangle r (item coordinates) of tile t's picture again from the
    // coverage of the keys that reach into it, in drawing order.
    void compose(Tile &t, const QRect &r) const;
    // Key k's legend over the part r of `image`, whose top left is at
    // `origin` in item coordinates.
    static void composeKey(QImage &image, const QPoint &origin, const Key &k, const QRect &r);
    void takeCoverage(Key &k) const;
    void takeGlyphCoverage(Key &k) const;
    // Whether composing k from its coverage gives what the painter draws.
    bool givesPainterPixels(const Key &k) const;
    static void drawLegend(QPainter &painter, const Key &k, const QColor &colour);
    // Tile t's picture for this frame: composed where it can be.
    void refreshTile(Tile &t);
    // New textures for the tiles that changed.
    void refreshTextures(QSGNode *node);
    // Colour changes go to the node just before the scene is synchronized,
    // on a plain window update: the item itself is not marked dirty, so the
    // frame does not also send the synthetic hover event through the scene
    // that a dirty item sets off.
    void syncColours();
    // Colour changes are synchronized with window w's frames (none: no window).
    void followWindow(QQuickWindow *w);

    std::vector<Key> keys;
    std::vector<Tile> tiles;
    QString family = QStringLiteral("Arial");
    int largest = 10;
    bool rebuild = true;   // the keys or their font changed: new nodes
    // The node in the scene, cleared by the node when the scene graph
    // deletes it (which can happen after this item is gone).
    std::shared_ptr<QSGNode *> live = std::make_shared<QSGNode *>(nullptr);
    QMetaObject::Connection syncConnection;
};
