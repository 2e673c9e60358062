#pragma once
// Every key cap of the lighting picture as one picture in one node. The
// preview changes the legends over the caps many times a second, and each
// frame the software renderer walks every node and redraws what lies under
// the changed legends: one node here instead of a hundred cap pictures.
// Caps that do not overlap give exactly the pixels of drawing each alone.

#include <QImage>
#include <QQuickItem>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <vector>

class KeyCaps : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit KeyCaps(QQuickItem *parent = nullptr);

    // Three values per cap, in drawing order: x, y (item coordinates) and the
    // picture's url. A picture that does not load draws nothing.
    Q_INVOKABLE void setCaps(const QVariantList &caps);

    // What the caps cover together, item coordinates.
    QRect area() const { return bounds; }
    // The caps drawn over transparency, `dpr` device pixels per unit, as the
    // renderer draws each picture at that ratio.
    QImage picture(qreal dpr) const;

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;

private:
    struct Cap
    {
        QPoint at;
        QImage image;   // premultiplied, as the renderer keeps a picture
    };
    std::vector<Cap> caps;
    QRect bounds;
    bool changed = true;
    qreal shownDpr = 0;
};
