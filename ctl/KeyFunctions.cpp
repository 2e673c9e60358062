/*
 * Maps the names a key can be given to key-code words and back again for the command line. all
 * lists every name that can be assigned. resolve turns a user's text into a word by trying NONE
 * and DEFAULT, then the macro prefixes, then key names (exact, then case-free, then normalised),
 * then media names. nameOf turns a word back into a name and falls back to hex. The media list is
 * built once by pairing a fixed name table, by position, with KeyCode's media code table.
 */
#include "KeyFunctions.h"

#include "KeyCode.h"
#include "KeyNames.h"

#include <QRegularExpression>

#include <iterator>

namespace keyfunc {
namespace {

// The play modes that go with the MACRO: and MACRO-LOOP: prefixes.
constexpr int kPlayOnce = KeyCode::PlayOnce;
constexpr int kPlayLoop = KeyCode::PlayWhileHeld;
const QString kMacroPrefix = QStringLiteral("MACRO:");
const QString kMacroLoopPrefix = QStringLiteral("MACRO-LOOP:");

// "play / pause", "Play_Pause" and "PLAY-PAUSE" are one name.
QString mediaKey(const QString &name)
{
    // Each run of characters other than A–Z or 0–9 becomes one "-", and dashes at either end are
    // dropped: " Play / Pause " gives "PLAY / PAUSE", then "PLAY-PAUSE".
    QString key = name.trimmed().toUpper();
    key.replace(QRegularExpression(QStringLiteral("[^A-Z0-9]+")), QStringLiteral("-"));
    while (key.startsWith(QLatin1Char('-')))
        key.remove(0, 1);
    while (key.endsWith(QLatin1Char('-')))
        key.chop(1);
    return key;
}

// Only map entries in this range become key functions or resolve as keys.
bool isStandardUsage(int code) { return code >= 0x01 && code <= 0xE7; }

} // namespace

const QList<Function> &mediaFunctions()
{
    // Built on the first call. Pairing stops at the shorter of the two tables, so an extra code
    // gets no name and an extra name gets no code.
    static const QList<Function> list = [] {
        // The names of the key page's media texts, in the table's order.
        static const char *const names[] = {
            "NEXT TRACK", "PREVIOUS TRACK", "STOP", "PLAY / PAUSE", "MUTE", "VOLUME UP",
            "VOLUME DOWN", "MEDIA SELECT", "MAIL", "CALCULATOR", "MY COMPUTER", "WWW SEARCH",
            "WWW HOME", "WWW BACK", "WWW FORWARD", "WWW STOP", "WWW REFRESH", "WWW FAVORITES",
        };
        const QList<int> &codes = KeyCode::mediaCodeTable();
        QList<Function> out;
        for (qsizetype i = 0; i < codes.size() && i < qsizetype(std::size(names)); ++i)
            out.append({mediaKey(QString::fromLatin1(names[i])), QStringLiteral("media"), quint16(codes.at(i))});
        return out;
    }();
    return list;
}

QList<Function> all(const KeyNameMap &keys, const MacroSlots &macros)
{
    QList<Function> out;
    // DEFAULT lists code 0 here because its real word depends on the key, and resolve receives
    // that word as defaultWord.
    out.append({QStringLiteral("NONE"), QStringLiteral("none"), 0});
    out.append({QStringLiteral("DEFAULT"), QStringLiteral("default"), 0});
    for (auto it = keys.cbegin(); it != keys.cend(); ++it) {
        if (isStandardUsage(it.value()))
            out.append({it.key(), QStringLiteral("key"), quint16(it.value())});
    }
    out.append(mediaFunctions());
    for (auto it = macros.cbegin(); it != macros.cend(); ++it) {
        // A macro whose slot lies outside 0..255 gets no names. Every other macro gets a play-once
        // name and a loop name.
        if (it.value() < 0 || it.value() > 0xFF)
            continue;
        out.append({kMacroPrefix + it.key(), QStringLiteral("macro"), quint16(KeyCode::macro(kPlayOnce, it.value()))});
        out.append({kMacroLoopPrefix + it.key(), QStringLiteral("macro"),
                    quint16(KeyCode::macro(kPlayLoop, it.value()))});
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
    // The prefix matches in any case, but the macro name after it keeps the case it was given,
    // because the slot map is looked up exactly: "macro:Copy" finds "Copy" and not "copy". An
    // unknown macro, or one without a valid slot, is an error and is not tried as a key name.
    for (const QString &prefix : {kMacroLoopPrefix, kMacroPrefix}) {
        if (!upper.startsWith(prefix))
            continue;
        const QString macro = name.mid(prefix.size());
        const auto found = macros.constFind(macro);
        if (found == macros.cend() || found.value() < 0 || found.value() > 0xFF)
            return CtlError::of(ctlerr::kNoSuchFunction,
                                QStringLiteral("no macro '%1' with a keyboard slot").arg(echoed(macro)));
        const int mode = prefix == kMacroLoopPrefix ? kPlayLoop : kPlayOnce;
        *word = quint16(KeyCode::macro(mode, found.value()));
        return CtlError::none();
    }
    // Every key step looks only at standard usage codes, and QMap's key order decides which entry
    // wins when several match.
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
    // "CapsLock" for "CAPS LOCK", "lctrl" for "L-CTRL".
    const QString loose = keynames::normalised(name);
    for (auto it = keys.cbegin(); it != keys.cend(); ++it) {
        if (isStandardUsage(it.value()) && keynames::normalised(it.key()) == loose) {
            *word = it.value();
            return CtlError::none();
        }
    }
    // Media names match either in mediaKey form or in normalised form, so "play_pause" matches as
    // "PLAY-PAUSE", and "PlayPause" matches because both normalise to "PLAYPAUSE".
    const QString media = mediaKey(name);
    for (const Function &f : mediaFunctions()) {
        if (f.name == media || keynames::normalised(f.name) == loose) {
            *word = f.code;
            return CtlError::none();
        }
    }
    return CtlError::of(ctlerr::kNoSuchFunction,
                        QStringLiteral("unknown function '%1' (korvanctl functions lists them)").arg(echoed(name)));
}

QString nameOf(quint16 word, const KeyNameMap &keys, const MacroSlots &macros)
{
    // Zero is always NONE, and no branch ever gives back DEFAULT.
    if (word == 0)
        return QStringLiteral("NONE");
    const int high = KeyCode::kind(word);
    if (high == KeyCode::Standard) {
        for (auto it = keys.cbegin(); it != keys.cend(); ++it) {
            // The word needs bits 8–11 clear and a low byte equal to an entry's code, and the
            // first such entry in map order names it.
            if (it.value() == (word & 0xFF) && (word & 0x0F00) == 0)
                return it.key();
        }
    } else if (high == KeyCode::Media) {
        for (const Function &f : mediaFunctions()) {
            if (f.code == word)
                return f.name;
        }
    } else if (high == KeyCode::Macro) {
        const int mode = KeyCode::macroMode(word);
        const int slot = KeyCode::macroSlot(word);
        for (auto it = macros.cbegin(); it != macros.cend(); ++it) {
            // Only the two play modes that resolve produces have names. Any other mode on a known
            // slot falls through to hex.
            if (it.value() == slot && (mode == kPlayOnce || mode == kPlayLoop))
                return (mode == kPlayLoop ? kMacroLoopPrefix : kMacroPrefix) + it.key();
        }
    }
    // Four hex digits in upper case, with the prefix left as "0x": 0x2a5 gives "0x02a5", then
    // "0X02A5", then "0x02A5".
    return QStringLiteral("0x%1").arg(word, 4, 16, QLatin1Char('0')).toUpper().replace(QLatin1String("0X"), QLatin1String("0x"));
}

QVariantMap toMap(const Function &f)
{
    return {{QStringLiteral("name"), f.name},
            {QStringLiteral("kind"), f.kind},
            {QStringLiteral("code"), int(f.code)}};
}

} // namespace keyfunc
