#pragma once

#include "CtlErrors.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

// The key lighting as a script sees it: an effect by name, one colour,
// brightness and speed 0..4 as the colour page's sliders, a direction; made
// from and into the lighting record (type, brightness, speed, direction,
// colour, bl0, bl1) and the seven-colour table the colour page applies. No I/O.
namespace lighting {

// Lower case, words joined by "-": "static" .. "spotlight", "user-define-1" .. "user-define-5".
QStringList effectNames();
// The effect type of a name (any case; spaces or "_" may stand for "-"); -1 when unknown.
int effectType(const QString &name);
// The name of a type; "unknown" for one outside the table.
QString effectName(int type);

// The record and table an apply sends. A record or table that is missing or
// short is filled from the defaults (the colour page's start values).
struct State {
    QVariantList record;    // 7 values
    QVariantList palette;   // 21 values
};
State normalised(const QVariantList &record, const QVariantList &palette);

// {effect, type, brightness 0..4, speed 0..4, direction "right"/"left",
//  color "#rrggbb" or "loop", colorIndex 0..7, record, palette}
QVariantMap describe(const State &state);

// Applies a change given as {effect: s, color: s ("#RRGGBB" or "loop"),
// brightness: 0..4, speed: 0..4, direction: "right"/"left"}; any subset.
// Unknown keys and values out of range give BadValue and leave state as it was.
// A colour takes the swatch that already holds it, else replaces the chosen one
// (the first when "loop" was chosen).
CtlError apply(State &state, const QVariantMap &change);

// Brightness and speed as the record holds them and as the sliders show them.
int brightnessLevel(int recordValue);
int speedLevel(int recordValue);

} // namespace lighting
