#pragma once

#include <QObject>
#include <QVariantList>
#include <QVariantMap>

// The application settings as the view keeps them (loadApConfig /
// saveApConfig): a list by position.
//    0 format (1)   1 skin (1 or 2)   2 sound   3 animations   4 language
//    5 own background on   6 its picture   7 text size
//    8-28 seven swatches, R G B each   29 current swatch   30 text brightness
//   31 web address
// After a restart the numbers come back as text; a position that is missing
// or not a number keeps the value the panel shows.
class SettingsList : public QObject
{
    Q_OBJECT
public:
    static constexpr int kSwatches = 7;
    static constexpr int kSize = 32;

    using QObject::QObject;

    // The list as named fields: skin, sound, animation, language (-1 where
    // unset), customBackground, backgroundUrl, sizeIndex, swatches (21
    // bytes), swatchIndex (0-6), brightness (0-7), url. `current` holds the
    // panel's values under the same names, taken where the list has none.
    // An empty list gives an empty map.
    Q_INVOKABLE QVariantMap decode(const QVariant &list, const QVariantMap &current) const;
    // The fields back into the list by position.
    Q_INVOKABLE QVariantList encode(const QVariantMap &fields) const;
};
