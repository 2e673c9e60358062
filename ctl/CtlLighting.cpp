#include "CtlLighting.h"

#include <QColor>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace lighting {
namespace {

struct Effect {
    const char *name;
    int type;
};
const Effect kEffects[] = {
    {"static", 0x00},           {"breathing", 0x01},          {"wave", 0x02},
    {"induction-darken", 0x03}, {"marquee", 0x04},            {"ripple", 0x05},
    {"induction-brighten", 0x06}, {"neon", 0x07},             {"marquee-colorful", 0x08},
    {"raining", 0x09},          {"marquee-circle", 0x0A},     {"spotlight", 0x0B},
    {"user-define-1", 0x33},    {"user-define-2", 0x34},      {"user-define-3", 0x35},
    {"user-define-4", 0x36},    {"user-define-5", 0x37},
};

// The colour page's values before anything is loaded.
const int kDefaultRecord[7] = {0x00, 60, 1, 0, 6, 0, 0};
const int kDefaultPalette[21] = {255, 0, 0, 0, 255, 0, 255, 255, 0, 0, 0, 255,
                                 0, 255, 255, 255, 0, 255, 255, 255, 255};

constexpr int kLoop = 7;

int intAt(const QVariantList &list, int i, int fallback)
{
    bool ok = false;
    const int v = list.value(i).toInt(&ok);
    return ok ? v : fallback;
}

QString colourText(const QVariantList &palette, int k)
{
    return QColor(intAt(palette, 3 * k, 0) & 0xFF, intAt(palette, 3 * k + 1, 0) & 0xFF,
                  intAt(palette, 3 * k + 2, 0) & 0xFF)
        .name();
}

// A level 0..4 from a number or a numeric text; -1 when it is neither.
int level(const QVariant &value)
{
    bool ok = false;
    const int v = value.toString().trimmed().toInt(&ok);
    return ok && v >= 0 && v <= 4 ? v : -1;
}

} // namespace

QStringList effectNames()
{
    QStringList names;
    for (const Effect &e : kEffects)
        names << QString::fromLatin1(e.name);
    return names;
}

int effectType(const QString &name)
{
    QString key = name.trimmed().toLower();
    key.replace(QRegularExpression(QStringLiteral("[\\s_]+")), QStringLiteral("-"));
    for (const Effect &e : kEffects) {
        if (key == QLatin1String(e.name))
            return e.type;
    }
    return -1;
}

QString effectName(int type)
{
    for (const Effect &e : kEffects) {
        if (e.type == type)
            return QString::fromLatin1(e.name);
    }
    return QStringLiteral("unknown");
}

State normalised(const QVariantList &record, const QVariantList &palette)
{
    State s;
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
    // The page writes 0, 15, 30, 45, 60; anything up to 63 reads to the nearest.
    return v > 63 ? 4 : std::clamp(int(std::lround(v * 4.0 / 60.0)), 0, 4);
}

int speedLevel(int v)
{
    // 5 slowest .. 1 fastest; slower values than 5 read as the slowest.
    if (v <= 0)
        return 4;
    return std::clamp(5 - v, 0, 4);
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
    m.insert(QStringLiteral("direction"),
             state.record.value(3).toInt() % 2 ? QStringLiteral("left") : QStringLiteral("right"));
    m.insert(QStringLiteral("color"),
             colour >= 0 && colour < kLoop ? colourText(state.palette, colour) : QStringLiteral("loop"));
    m.insert(QStringLiteral("colorIndex"), colour);
    m.insert(QStringLiteral("record"), state.record);
    m.insert(QStringLiteral("palette"), state.palette);
    return m;
}

CtlError apply(State &state, const QVariantMap &change)
{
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
                next.record[1] = 15 * v;
            else
                next.record[2] = 5 - v;
        } else if (key == QLatin1String("direction")) {
            const QString d = value.toString().trimmed().toLower();
            if (d != QLatin1String("right") && d != QLatin1String("left"))
                return CtlError::of(ctlerr::kBadValue,
                                    QStringLiteral("direction must be right or left, not '%1'").arg(echoed(value.toString())));
            next.record[3] = d == QLatin1String("left") ? 1 : 0;
        } else if (key == QLatin1String("color")) {
            const QString text = value.toString().trimmed();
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
            for (int i = 0; i < kLoop && k < 0; ++i) {
                if (colourText(next.palette, i) == c.name())
                    k = i;
            }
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
