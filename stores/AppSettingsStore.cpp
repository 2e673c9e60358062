/*
 * Keeps one QSettings open on the application settings file for the store's whole life, and stores
 * a list under the common group as a count plus one key per index. The constructor first sets a
 * damaged file aside and, when the shipped defaults are readable, copies them in before opening.
 * resetToDefault hands the open QSettings and the default file to replaceSettingsFile, and the
 * title and product-name getters read single keys from the same object.
 */
#include "AppSettingsStore.h"

#include "RuntimeFiles.h"
#include "SafeReplace.h"
#include "StoredValues.h"

#include <algorithm>

AppSettingsStore::AppSettingsStore(const QString &modulesRoot, const QString &shippedRoot)
    : root(modulesRoot), defaultsRoot(shippedRoot.isEmpty() ? modulesRoot : shippedRoot)
{
    // A damaged file starts again from the shipped defaults, as a reset would.
    if (setAsideIfDamaged(filePath()) && settingsReadable(defaultFilePath()))
        copyFileReplacing(defaultFilePath(), filePath());
    // Opened only after the repair, so it reads the restored content rather than the damaged one.
    file = std::make_unique<QSettings>(filePath(), QSettings::IniFormat);
}

AppSettingsStore::~AppSettingsStore() = default;

QString AppSettingsStore::filePath() const
{
    return root + QStringLiteral("/setting/apConfig.bin");
}

QString AppSettingsStore::defaultFilePath() const
{
    return defaultsRoot + QStringLiteral("/setting/apConfigD.bin");
}

void AppSettingsStore::save(const QVariantList &list)
{
    file->setValue(QStringLiteral("common/total"), int(list.size()));
    for (int i = 0; i < list.size(); ++i)
        file->setValue(QStringLiteral("common/%1").arg(i), list.at(i));
    file->sync();
}

QVariantList AppSettingsStore::load() const
{
    // A negative or huge count is clamped: -3 gives an empty list and 5000 reads only 1024
    // entries.
    const int total = std::clamp(file->value(QStringLiteral("common/total"), 0).toInt(), 0, kMaxEntries);
    QVariantList list;
    list.reserve(total);
    for (int i = 0; i < total; ++i)
        list << file->value(QStringLiteral("common/%1").arg(i), 0);
    return list;
}

bool AppSettingsStore::resetToDefault()
{
    if (!settingsReadable(defaultFilePath(), "nothing: the settings are kept"))
        return false;
    return replaceSettingsFile(file, defaultFilePath());
}

QString AppSettingsStore::windowTitle() const
{
    return settingsText(file->value(QStringLiteral("common/name"), QString()));
}

QStringList AppSettingsStore::productNames() const
{
    return file->value(QStringLiteral("common/product_name")).toStringList();
}
