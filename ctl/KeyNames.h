#pragma once

#include "KeyTables.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// The names a script gives the keys of the layout. A key answers to the name
// of its own function in the key-code table ("CAPS LOCK", "NUM 7", "R-SHIFT"),
// to the text printed on it ("Caps"), and to a few common names ("Escape",
// "PageUp"). Case does not count, nor spaces, "-" or "_" between two letters
// or digits ("CapsLock", "caps_lock"). A printed text that several keys share
// ("Shift", "7") names the first of them in the layout, as it always did; the
// others answer to their function's name. No I/O.
namespace keynames {

struct Key {
    QString label;        // printed on the key (the hardware definition's name)
    int matrix = -1;
    quint16 defaultWord = 0;
    QString function;     // its default word's name in the key-code table; empty if none
    QString name;         // the one name it is listed and reported by
    QStringList aliases;  // the other names that reach it
    // normalised(label) and normalised(function), as described() leaves them
    QString labelKey, functionKey;
};

// Upper case, spaces, "-" and "_" between letters or digits left out.
QString normalised(const QString &name);

// The keys (label, matrix, default word) as the layout lists them, with
// their functions: enough for find().
QList<Key> described(QList<Key> keys, const KeyNameMap &keyNames);

// The index in described keys of the key that name reaches; -1 for none.
int find(const QList<Key> &keys, const QString &name);

// The names that reach described key index, the one it is reported by first.
// A key no other name reaches is "#<matrix>", which reaches every key.
QStringList namesOf(const QList<Key> &keys, int index);

// described(), with each key's name and aliases.
QList<Key> named(QList<Key> keys, const KeyNameMap &keyNames);

// {name, label, aliases, matrix, defaultCode, defaultFunction}
QVariantMap toMap(const Key &key);

} // namespace keynames
