#include "PreviewLegends.h"

#include <QFontMetrics>
#include <QPainter>

namespace {
constexpr int kMargin = 1;
const QColor kWhiteCopy(255, 255, 255, 26);   // alpha 0.10
} // namespace

PreviewLegends::PreviewLegends(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setFillColor(Qt::transparent);
    setOpaquePainting(false);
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
    update(k.rect);
}

void PreviewLegends::layoutAll()
{
    for (Key &k : keys)
        layoutKey(k);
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

int PreviewLegends::legendPixelSize(int key) const
{
    return (key >= 0 && key < int(keys.size())) ? keys[size_t(key)].font.pixelSize() : 0;
}

qreal PreviewLegends::legendWidth(int key) const
{
    return (key >= 0 && key < int(keys.size())) ? keys[size_t(key)].text.size().width() : 0;
}

void PreviewLegends::paint(QPainter *painter)
{
    const QRect clip = painter->clipBoundingRect().toAlignedRect();
    for (const Key &k : keys) {
        if (!clip.isNull() && !clip.intersects(k.rect))
            continue;
        const QSizeF size = k.text.size();
        const QPointF at(k.rect.x() + (k.rect.width() - size.width()) / 2,
                         k.rect.y() + (k.rect.height() - size.height()) / 2);
        painter->setFont(k.font);
        if (k.colour.alpha() > 0) {
            painter->setPen(k.colour);
            painter->drawStaticText(at, k.text);
        }
        painter->setPen(kWhiteCopy);
        painter->drawStaticText(at, k.text);
    }
}
