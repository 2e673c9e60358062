// The pictures of one skin: palettes and the drawing of every file.
#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QMap>
#include <QSize>
#include <QString>
#include <functional>

namespace skingen {

struct Palette
{
    QColor winTop, winBottom;        // window background
    QColor panelTop, panelBottom;    // raised panels
    QColor barTop, barBottom;        // top and bottom bars
    QColor well;                     // recessed fields and tracks
    QColor line;                     // neutral 1-pixel borders
    QColor accent, accentDeep;       // accent and its shaded side
    QColor glyph, glyphLit;          // idle and lit icon colour
    QColor danger;                   // close, record
    QColor keyRimTop, keyRimBottom;  // key cap rim
    QColor keyFaceTop, keyFaceBottom;
    QColor keyFaceLine;              // edge of the top face
};

Palette palette(int skin);

struct Picture
{
    QString path;   // relative to the skin folder
    std::function<QImage()> draw;
};

// Every picture of a skin; `shapes` maps each key-cap shape number in use to its size.
QList<Picture> pictures(const Palette &c, const QMap<int, QSize> &shapes);

} // namespace skingen
