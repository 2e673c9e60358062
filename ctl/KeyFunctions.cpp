#include "KeyFunctions.h"

#include <QRegularExpression>

namespace keyfunc {
namespace {

constexpr quint16 kMacroBase = 0x4000;
constexpr int kPlayOnce = 1;
constexpr int kPlayLoop = 2;
const QString kMacroPrefix = QStringLiteral("MACRO:");
const QString kMacroLoopPrefix = QStringLiteral("MACRO-LOOP:");

// "play / pause", "Play_Pause" and "PLAY-PAUSE" are one name.
QString mediaKey(const QString &name)
{
    QString key = name.trimmed().toUpper();
    key.replace(QRegularExpression(QStringLiteral("[^A-Z0-9]+")), QStringLiteral("-"));
    while (key.startsWith(QLatin1Char('-')))
        key.remove(0, 1);
    while (key.endsWith(QLatin1Char('-')))
        key.chop(1);
    return key;
}

bool isStandardUsage(int code) { return code >= 0x01 && code <= 0xE7; }

} // namespace

const QList<Function> &mediaFunctions()
{
    static const QList<Function> list = [] {
        const struct {
            const char *text;
            quint16 code;
        } rows[] = {
            {"NEXT TRACK", 0x30B5}, {"PREVIOUS TRACK", 0x30B6}, {"STOP", 0x30B7},
            {"PLAY / PAUSE", 0x30CD}, {"MUTE", 0x30E2}, {"VOLUME UP", 0x30E9},
            {"VOLUME DOWN", 0x30EA}, {"MEDIA SELECT", 0x3183}, {"MAIL", 0x318A},
            {"CALCULATOR", 0x3192}, {"MY COMPUTER", 0x3194}, {"WWW SEARCH", 0x3221},
            {"WWW HOME", 0x3223}, {"WWW BACK", 0x3224}, {"WWW FORWARD", 0x3225},
            {"WWW STOP", 0x3226}, {"WWW REFRESH", 0x3227}, {"WWW FAVORITES", 0x322A},
        };
        QList<Function> out;
        for (const auto &r : rows)
            out.append({mediaKey(QString::fromLatin1(r.text)), QStringLiteral("media"), r.code});
        return out;
    }();
    return list;
}

QList<Function> all(const KeyNameMap &keys, const MacroSlots &macros)
{
    QList<Function> out;
    out.append({QStringLiteral("NONE"), QStringLiteral("none"), 0});
    out.append({QStringLiteral("DEFAULT"), QStringLiteral("default"), 0});
    for (auto it = keys.cbegin(); it != keys.cend(); ++it) {
        if (isStandardUsage(it.value()))
            out.append({it.key(), QStringLiteral("key"), quint16(it.value())});
    }
    out.append(mediaFunctions());
    for (auto it = macros.cbegin(); it != macros.cend(); ++it) {
        if (it.value() < 0 || it.value() > 0xFF)
            continue;
        out.append({kMacroPrefix + it.key(), QStringLiteral("macro"),
                    quint16(kMacroBase + kPlayOnce * 256 + it.value())});
        out.append({kMacroLoopPrefix + it.key(), QStringLiteral("macro"),
                    quint16(kMacroBase + kPlayLoop * 256 + it.value())});
    }
    return out;
}

CtlError resolve(const QString &given, const KeyNameMap &keys, const MacroSlots &macros,
                 quint16 defaultWord, quint16 *word)
{
    const QString name = given.trimmed();
    const QString upper = name.toUpper();
    if (upper == QLatin1String("NONE")) {
        *word = 0;
        return CtlError::none();
    }
    if (upper == QLatin1String("DEFAULT")) {
        *word = defaultWord;
        return CtlError::none();
    }
    for (const QString &prefix : {kMacroLoopPrefix, kMacroPrefix}) {
        if (!upper.startsWith(prefix))
            continue;
        const QString macro = name.mid(prefix.size());
        const auto found = macros.constFind(macro);
        if (found == macros.cend() || found.value() < 0 || found.value() > 0xFF)
            return CtlError::of(ctlerr::kNoSuchFunction,
                                QStringLiteral("no macro '%1' with a keyboard slot").arg(echoed(macro)));
        const int mode = prefix == kMacroLoopPrefix ? kPlayLoop : kPlayOnce;
        *word = quint16(kMacroBase + mode * 256 + found.value());
        return CtlError::none();
    }
    const auto exact = keys.constFind(name);
    if (exact != keys.cend() && isStandardUsage(exact.value())) {
        *word = exact.value();
        return CtlError::none();
    }
    for (auto it = keys.cbegin(); it != keys.cend(); ++it) {
        if (isStandardUsage(it.value()) && it.key().compare(name, Qt::CaseInsensitive) == 0) {
            *word = it.value();
            return CtlError::none();
        }
    }
    const QString media = mediaKey(name);
    for (const Function &f : mediaFunctions()) {
        if (f.name == media) {
            *word = f.code;
            return CtlError::none();
        }
    }
    return CtlError::of(ctlerr::kNoSuchFunction,
                        QStringLiteral("unknown function '%1' (korvanctl functions lists them)").arg(echoed(name)));
}

QString nameOf(quint16 word, const KeyNameMap &keys, const MacroSlots &macros)
{
    if (word == 0)
        return QStringLiteral("NONE");
    const int high = word >> 12;
    if (high == 0) {
        for (auto it = keys.cbegin(); it != keys.cend(); ++it) {
            if (it.value() == (word & 0xFF) && (word & 0x0F00) == 0)
                return it.key();
        }
    } else if (high == 3) {
        for (const Function &f : mediaFunctions()) {
            if (f.code == word)
                return f.name;
        }
    } else if (high == 4) {
        const int mode = (word >> 8) & 0xF;
        const int slot = word & 0xFF;
        for (auto it = macros.cbegin(); it != macros.cend(); ++it) {
            if (it.value() == slot && (mode == kPlayOnce || mode == kPlayLoop))
                return (mode == kPlayLoop ? kMacroLoopPrefix : kMacroPrefix) + it.key();
        }
    }
    return QStringLiteral("0x%1").arg(word, 4, 16, QLatin1Char('0')).toUpper().replace(QLatin1String("0X"), QLatin1String("0x"));
}

QVariantMap toMap(const Function &f)
{
    return {{QStringLiteral("name"), f.name},
            {QStringLiteral("kind"), f.kind},
            {QStringLiteral("code"), int(f.code)}};
}

} // namespace keyfunc
