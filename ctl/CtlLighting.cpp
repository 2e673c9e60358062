/*
 * Converts between the lighting record and seven-colour palette and the script's view of them:
 * effect names, one colour, levels 0..4 and a direction. The effect table pairs the names with
 * LightingRecord's types by position. normalised fills gaps from the colour page's defaults.
 * describe reads a state into a map. apply checks a whole change on a copy, so a rejected change
 * leaves the caller's state as it was.
 */
#include "CtlLighting.h"

#include "LightingRecord.h"

#include <QColor>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace lighting {
namespace {

// The script's names of the effect types, in formats' order.
const char *const kEffectNames[] = {
    "static", "breathing", "wave", "induction-darken", "marquee", "ripple", "induction-brighten", "neon",
    "marquee-colorful", "raining", "marquee-circle", "spotlight",
    "user-define-1", "user-define-2", "user-define-3", "user-define-4", "user-define-5",
};

struct Effect {
    QString name;
    int type;
};

const QList<Effect> &effects()
{
    // Built on first use. Names and types are paired only as far as both lists reach, so surplus
    // entries on either side go unused.
    static const QList<Effect> table = [] {
        QList<Effect> out;
        const QList<int> types = LightingRecord::effectTypes();
        for (qsizetype i = 0; i < types.size() && i < qsizetype(std::size(kEffectNames)); ++i)
            out.append({QString::fromLatin1(kEffectNames[i]), types.at(i)});
        return out;
    }();
    return table;
}

// The colour page's values before anything is loaded.
const int kDefaultRecord[7] = {0x00, 60, 1, 0, 6, 0, 0};
const int kDefaultPalette[21] = {255, 0, 0, 0, 255, 0, 255, 255, 0, 0, 0, 255,
                                 0, 255, 255, 255, 0, 255, 255, 255, 255};

// Record byte 4 holds 0..6 to pick a swatch of three palette bytes, or 7 for loop.
constexpr int kLoop = 7;

// A missing entry, or one that is not a number, gives the fallback, so short or damaged lists
// still yield ints.
int intAt(const QVariantList &list, int i, int fallback)
{
    bool ok = false;
    const int v = list.value(i).toInt(&ok);
    return ok ? v : fallback;
}

QString colourText(const QVariantList &palette, int k)
{
    // Swatch k is palette entries 3k..3k+2 as red, green and blue, each masked to a byte. With the
    // defaults, swatch 1 is 0,255,0, which gives "#00ff00".
    return QColor(intAt(palette, 3 * k, 0) & 0xFF, intAt(palette, 3 * k + 1, 0) & 0xFF,
                  intAt(palette, 3 * k + 2, 0) & 0xFF)
        .name();
}

// A level 0..4 from a number or a numeric text; -1 when it is neither.
int level(const QVariant &value)
{
    bool ok = false;
    // 3, "3" and " 3 " all give 3; 5 and "high" give -1.
    const int v = value.toString().trimmed().toInt(&ok);
    return ok && v >= 0 && v <= 4 ? v : -1;
}

} // namespace

QStringList effectNames()
{
    QStringList names;
    for (const Effect &e : effects())
        names << e.name;
    return names;
}

int effectType(const QString &name)
{
    QString key = name.trimmed().toLower();
    // " User_Define 1" becomes "user-define-1": each run of spaces or underscores turns into one
    // dash.
    key.replace(QRegularExpression(QStringLiteral("[\\s_]+")), QStringLiteral("-"));
    for (const Effect &e : effects()) {
        if (key == e.name)
            return e.type;
    }
    return -1;
}

QString effectName(int type)
{
    for (const Effect &e : effects()) {
        if (e.type == type)
            return e.name;
    }
    return QStringLiteral("unknown");
}

State normalised(const QVariantList &record, const QVariantList &palette)
{
    State s;
    // Each record byte falls back on its own, so a three-value record keeps those three and takes
    // the last four from kDefaultRecord.
    for (int i = 0; i < 7; ++i)
        s.record << (intAt(record, i, kDefaultRecord[i]) & 0xFF);
    // A damaged table is not mixed with defaults: all of it or none.
    const bool whole = palette.size() >= 21;
    for (int i = 0; i < 21; ++i)
        s.palette << (whole ? intAt(palette, i, kDefaultPalette[i]) & 0xFF : kDefaultPalette[i]);
    return s;
}

int brightnessLevel(int v)
{
    return LightingRecord::levelOfBrightness(v);
}

int speedLevel(int v)
{
    return LightingRecord::levelOfSpeed(v);
}

QVariantMap describe(const State &state)
{
    const int type = state.record.value(0).toInt();
    const int colour = state.record.value(4).toInt();
    QVariantMap m;
    m.insert(QStringLiteral("effect"), effectName(type));
    m.insert(QStringLiteral("type"), type);
    m.insert(QStringLiteral("brightness"), brightnessLevel(state.record.value(1).toInt()));
    m.insert(QStringLiteral("speed"), speedLevel(state.record.value(2).toInt()));
    // Odd values read as left and even ones as right, matching apply, which writes 1 for left and
    // 0 for right.
    m.insert(QStringLiteral("direction"),
             state.record.value(3).toInt() % 2 ? QStringLiteral("left") : QStringLiteral("right"));
    // Index 7, or any value outside 0..6, shows as loop; colorIndex still reports the raw number.
    m.insert(QStringLiteral("color"),
             colour >= 0 && colour < kLoop ? colourText(state.palette, colour) : QStringLiteral("loop"));
    m.insert(QStringLiteral("colorIndex"), colour);
    m.insert(QStringLiteral("record"), state.record);
    m.insert(QStringLiteral("palette"), state.palette);
    return m;
}

CtlError apply(State &state, const QVariantMap &change)
{
    // Any error returns before next replaces state, so a change is applied whole or not at all.
    State next = state;
    for (auto it = change.cbegin(); it != change.cend(); ++it) {
        const QString &key = it.key();
        const QVariant &value = it.value();
        if (key == QLatin1String("effect")) {
            const int type = effectType(value.toString());
            if (type < 0)
                return CtlError::of(ctlerr::kBadValue,
                                    QStringLiteral("unknown effect '%1' (one of: %2)")
                                        .arg(echoed(value.toString()), effectNames().join(QStringLiteral(", "))));
            next.record[0] = type;
        } else if (key == QLatin1String("brightness") || key == QLatin1String("speed")) {
            const int v = level(value);
            if (v < 0)
                return CtlError::of(ctlerr::kBadValue,
                                    QStringLiteral("%1 must be 0 to 4, not '%2'").arg(key, echoed(value.toString())));
            if (key == QLatin1String("brightness"))
                next.record[1] = LightingRecord::brightnessOfLevel(v);
            else
                next.record[2] = LightingRecord::speedOfLevel(v);
        } else if (key == QLatin1String("direction")) {
            const QString d = value.toString().trimmed().toLower();
            if (d != QLatin1String("right") && d != QLatin1String("left"))
                return CtlError::of(ctlerr::kBadValue,
                                    QStringLiteral("direction must be right or left, not '%1'").arg(echoed(value.toString())));
            next.record[3] = d == QLatin1String("left") ? 1 : 0;
        } else if (key == QLatin1String("color")) {
            const QString text = value.toString().trimmed();
            // Loop only sets the record's colour to 7; the palette is left as it was.
            if (text.compare(QLatin1String("loop"), Qt::CaseInsensitive) == 0) {
                next.record[4] = kLoop;
                continue;
            }
            static const QRegularExpression hex(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
            if (!hex.match(text).hasMatch())
                return CtlError::of(ctlerr::kBadValue,
                                    QStringLiteral("colour must be #RRGGBB or loop, not '%1'").arg(echoed(text)));
            const QColor c(text);
            int k = -1;
            // An existing swatch is reused. Both sides are compared as QColor's lower-case text,
            // so "#FF0000" matches default swatch 0 (255,0,0).
            for (int i = 0; i < kLoop && k < 0; ++i) {
                if (colourText(next.palette, i) == c.name())
                    k = i;
            }
            // Otherwise the swatch the record points at is overwritten, or swatch 0 when it points
            // at loop. For example, #123456 with loop chosen writes 0x12, 0x34, 0x56 into entries
            // 0..2 and selects swatch 0.
            if (k < 0) {
                const int chosen = next.record.value(4).toInt();
                k = chosen >= 0 && chosen < kLoop ? chosen : 0;
                next.palette[3 * k] = c.red();
                next.palette[3 * k + 1] = c.green();
                next.palette[3 * k + 2] = c.blue();
            }
            next.record[4] = k;
        } else {
            return CtlError::of(ctlerr::kBadValue, QStringLiteral("unknown lighting setting '%1'").arg(echoed(key)));
        }
    }
    state = next;
    return CtlError::none();
}

} // namespace lighting
