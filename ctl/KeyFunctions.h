#pragma once

#include "CtlErrors.h"
#include "KeyTables.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QVariantMap>

// What a key can be given, by name, and the key-code word each name stands
// for, as the key assignment page composes it: a standard key (its usage
// code), a media function, a macro (its play mode and slot; formats/KeyCode),
// NONE, or DEFAULT (the key's own code from the hardware definition). No I/O.
namespace keyfunc {

struct Function {
    QString name;
    QString kind;   // "key", "media", "macro", "none", "default"
    quint16 code = 0;
};

// The media functions of the page, in its order ("NEXT-TRACK" .. "WWW-FAVORITES").
const QList<Function> &mediaFunctions();

// Macros by their slot: name -> slot index.
using MacroSlots = QMap<QString, int>;

// Every name a key can take: NONE, DEFAULT, the standard keys of the key-name
// map (usage codes 0x01..0xE7), the media functions, and MACRO:<name> and
// MACRO-LOOP:<name> for each macro with a slot. DEFAULT's code is 0 here.
QList<Function> all(const KeyNameMap &keys, const MacroSlots &macros);

// The word a name stands for on a key whose own code is defaultWord.
// Key names match exactly first, then ignoring case, then as
// keynames::normalised() has them ("CapsLock"); media names ignore case and
// take "-", "_", spaces or nothing between words. NoSuchFunction when unknown.
CtlError resolve(const QString &name, const KeyNameMap &keys, const MacroSlots &macros,
                 quint16 defaultWord, quint16 *word);

// The name of a word: the inverse of resolve (a standard key by its first
// name), or "0xNNNN" for a word no name stands for.
QString nameOf(quint16 word, const KeyNameMap &keys, const MacroSlots &macros);

// {name, kind, code}
QVariantMap toMap(const Function &f);

} // namespace keyfunc
