#pragma once
// The key legends of the lighting picture in one painted layer: the preview
// marks only the keys whose colour changed, and the layer repaints just
// those, so a frame is one small repaint instead of a hundred text nodes.

#include <QColor>
#include <QFont>
#include <QQuickPaintedItem>
#include <QStaticText>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <vector>

class PreviewLegends : public QQuickPaintedItem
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

    void setKeyColour(int key, const QColor &colour);

    QString fontFamily() const { return family; }
    void setFontFamily(const QString &f);
    int pixelSize() const { return largest; }
    void setPixelSize(int px);

    static constexpr int kSmallestPixelSize = 9;

    void paint(QPainter *painter) override;

signals:
    void fontFamilyChanged();
    void pixelSizeChanged();

private:
    struct Key
    {
        QRect rect;
        QString name;
        QStaticText text;
        QFont font;
        QColor colour = Qt::transparent;
    };
    void layoutKey(Key &k) const;
    void layoutAll();

    std::vector<Key> keys;
    QString family = QStringLiteral("Arial");
    int largest = 10;
};
