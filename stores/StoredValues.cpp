/*
 * Reads list-shaped and text-shaped settings back in one form whichever way QSettings returns
 * them, and checks names that are about to become file names.
 */
#include "StoredValues.h"

#include <QStringList>

#include <algorithm>

QVariantList settingsList(const QVariant &value)
{
    if (!value.isValid())
        return {};
    if (value.metaType().id() == QMetaType::QVariantList)
        return value.toList();
    if (value.metaType().id() == QMetaType::QStringList) {
        QVariantList out;
        for (const QString &s : value.toStringList())
            out << s;
        return out;
    }
    // Any other value counts as one item, so "a" gives ["a"], while an empty text gives no items.
    const QString text = value.toString();
    if (text.isEmpty())
        return {};
    return {text};
}

QString settingsText(const QVariant &value)
{
    if (value.metaType().id() == QMetaType::QStringList)
        return value.toStringList().join(QStringLiteral(", "));
    return value.toString();
}

bool isSafeBaseName(const QString &name)
{
    if (name.isEmpty() || name.contains(QLatin1String("..")))
        return false;
    // Together with the ".." test, refusing both separators keeps a name from reaching a parent or
    // another folder.
    return std::none_of(name.cbegin(), name.cend(), [](QChar c) {
        return c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control;
    });
}
