/*
 * Gives each layout key the names a script may use for it, and finds a key from a name. described
 * fills in each key's function from its default word, along with the normalised forms of that
 * function and of its label. find matches "#matrix" by number, and otherwise tries function, then
 * label, then the alias table, so it needs keys that have been through described. namesOf keeps
 * only the candidate names that find leads back to the same key, and named makes the first of them
 * the reported name.
 */
#include "KeyNames.h"

#include "KeyFunctions.h"

#include <QPair>

#include <utility>

namespace keynames {
namespace {

bool separator(QChar c) { return c.isSpace() || c == QLatin1Char('-') || c == QLatin1Char('_'); }

// Names people and other tools use, by the key-code table's name they stand for.
struct Alias {
    // Both sides are normalised once in aliasTable before they are compared.
    const char *alias;
    const char *function;
};
constexpr Alias kAliases[] = {
    {"ESCAPE", "ESC"},           {"RETURN", "ENTER"},          {"SPACEBAR", "SPACE"},
    {"PAGE UP", "PGUP"},         {"PAGE DOWN", "PGDN"},        {"PRINT SCREEN", "PRTSC"},
    {"PRINT", "PRTSC"},          {"INS", "INSERT"},            {"DEL", "DELETE"},
    {"LEFT SHIFT", "L-SHIFT"},   {"RIGHT SHIFT", "R-SHIFT"},   {"LEFT CTRL", "L-CTRL"},
    {"RIGHT CTRL", "R-CTRL"},    {"LEFT ALT", "L-ALT"},        {"RIGHT ALT", "R-ALT"},
    {"LEFT WIN", "L-WIN"},       {"RIGHT WIN", "R-WIN"},
};

QString functionOf(quint16 word, const KeyNameMap &keyNames)
{
    // A standard key only: the media and macro words are no key's own.
    if (word == 0 || (word & 0xFF00) != 0 || word > 0xE7)
        return QString();
    const QString name = keyfunc::nameOf(word, keyNames, {});
    return name.startsWith(QLatin1String("0x")) ? QString() : name;
}

// The "#" form that find parses back to a matrix number.
QString matrixName(int matrix) { return QStringLiteral("#%1").arg(matrix); }

} // namespace

QString normalised(const QString &name)
{
    const QString s = name.trimmed().toUpper();
    QString out;
    out.reserve(s.size());
    // A run of separators is dropped only when a letter or digit stands on both sides of it, and
    // is kept as written elsewhere. " Caps_Lock " gives "CAPSLOCK", while "NUM -" stays "NUM -"
    // because nothing follows the run.
    for (qsizetype i = 0; i < s.size();) {
        if (!separator(s.at(i))) {
            out += s.at(i++);
            continue;
        }
        qsizetype end = i;
        while (end < s.size() && separator(s.at(end)))
            ++end;
        const bool between = !out.isEmpty() && out.back().isLetterOrNumber() && end < s.size()
                             && s.at(end).isLetterOrNumber();
        if (!between)
            out += s.mid(i, end - i);
        i = end;
    }
    return out;
}

namespace {
const QList<QPair<QString, QString>> &aliasTable()
{
    static const QList<QPair<QString, QString>> table = [] {
        QList<QPair<QString, QString>> out;
        for (const Alias &a : kAliases)
            out.append({normalised(QString::fromLatin1(a.alias)), normalised(QString::fromLatin1(a.function))});
        return out;
    }();
    return table;
}
} // namespace

QList<Key> described(QList<Key> keys, const KeyNameMap &keyNames)
{
    for (Key &k : keys) {
        k.function = functionOf(k.defaultWord, keyNames);
        k.functionKey = normalised(k.function);
        k.labelKey = normalised(k.label);
    }
    return keys;
}

int find(const QList<Key> &keys, const QString &name)
{
    const QString wanted = normalised(name);
    // A name that is blank after normalising reaches no key.
    if (wanted.isEmpty())
        return -1;
    if (wanted.startsWith(QLatin1Char('#'))) {
        bool ok = false;
        // If the text after "#" is not a number, ok is false, the loop never runs and no key is
        // reached. Otherwise the first key with that matrix wins.
        const int matrix = wanted.mid(1).toInt(&ok);
        for (qsizetype i = 0; ok && i < keys.size(); ++i) {
            if (keys.at(i).matrix == matrix)
                return int(i);
        }
        return -1;
    }
    auto byFunction = [&keys](const QString &function) {
        for (qsizetype i = 0; i < keys.size(); ++i) {
            if (!keys.at(i).functionKey.isEmpty() && keys.at(i).functionKey == function)
                return int(i);
        }
        return -1;
    };
    // The table's name first: "/" is the main block's key and "NUM /" the
    // pad's, whichever of them the layout lists first.
    if (const int i = byFunction(wanted); i >= 0)
        return i;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        if (keys.at(i).labelKey == wanted)
            return int(i);
    }
    // Aliases come only after the function and label checks have failed. An alias reaches the key
    // whose function the table names, so "Escape" reaches the key whose function normalises to
    // "ESC".
    for (const auto &[alias, function] : aliasTable()) {
        if (alias == wanted)
            return byFunction(function);
    }
    return -1;
}

QStringList namesOf(const QList<Key> &keys, int index)
{
    if (index < 0 || index >= keys.size())
        return {};
    const Key &k = keys.at(index);
    // The candidates, in order, are the label, the function and every alias of that function. A
    // candidate is kept only if its normalised form is new and find brings it back to this key, so
    // a shared label such as "Shift" stays only on the key that find picks.
    QStringList candidates{k.label, k.function};
    for (const Alias &a : kAliases) {
        if (!k.functionKey.isEmpty() && k.functionKey == normalised(QString::fromLatin1(a.function)))
            candidates << QString::fromLatin1(a.alias);
    }
    QStringList reaching;
    QStringList seen;
    for (const QString &c : candidates) {
        const QString n = normalised(c);
        if (n.isEmpty() || seen.contains(n) || find(keys, c) != index)
            continue;
        seen << n;
        reaching << c;
    }
    // A key that no candidate reaches falls back to "#matrix", which find resolves to the first
    // key with that matrix.
    if (reaching.isEmpty())
        reaching << matrixName(k.matrix);
    return reaching;
}

QList<Key> named(QList<Key> keys, const KeyNameMap &keyNames)
{
    keys = described(std::move(keys), keyNames);
    for (qsizetype i = 0; i < keys.size(); ++i) {
        QStringList names = namesOf(keys, int(i));
        // namesOf is empty only for an index out of range, which cannot happen here, so takeFirst
        // always has an element.
        keys[i].name = names.takeFirst();
        keys[i].aliases = names;
    }
    return keys;
}

QVariantMap toMap(const Key &key)
{
    return {{QStringLiteral("name"), key.name},
            {QStringLiteral("label"), key.label},
            {QStringLiteral("aliases"), key.aliases},
            {QStringLiteral("matrix"), key.matrix},
            {QStringLiteral("defaultCode"), int(key.defaultWord)},
            {QStringLiteral("defaultFunction"), key.function}};
}

} // namespace keynames
