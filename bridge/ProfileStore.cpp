/*
 * Keeps one INI-format settings object per profile file p1.bin to pN.bin under the modules root,
 * plus an unchecked current index. Replacing a slot hands its owning pointer to
 * replaceSettingsFile, so earlier pointers from at() or current() go stale. Exporting syncs before
 * copying, and defaults are read from pD.bin under defaultsRoot on each call.
 */
#include "ProfileStore.h"

#include "HardwareDefinition.h"
#include "SafeReplace.h"

#include <algorithm>

ProfileStore::ProfileStore(const QString &modulesRoot, int count, const QString &shippedRoot)
    : root(modulesRoot), defaultsRoot(shippedRoot.isEmpty() ? modulesRoot : shippedRoot)
{
    // A negative count opens no files.
    const int n = std::clamp(count, 0, kMaxProfiles);
    profiles.reserve(n);
    for (int i = 0; i < n; ++i)
        profiles.push_back(std::make_unique<QSettings>(filePath(i), QSettings::IniFormat));
}

ProfileStore::~ProfileStore() = default;

int ProfileStore::count() const { return int(profiles.size()); }

quint8 ProfileStore::currentIndex() const { return currentProfile; }

// No range check here: an index past the list makes current() return nullptr.
void ProfileStore::setCurrentIndex(quint8 index) { currentProfile = index; }

QSettings *ProfileStore::current() const { return at(currentProfile); }

QSettings *ProfileStore::at(int index) const
{
    if (index < 0 || index >= count())
        return nullptr;
    return profiles[size_t(index)].get();
}

QString ProfileStore::filePath(int index) const
{
    // Slots count from zero but files from one: index 0 is p1.bin.
    return root + QStringLiteral("/setting/p%1.bin").arg(index + 1);
}

QString ProfileStore::defaultFilePath() const
{
    return defaultsRoot + QStringLiteral("/setting/pD.bin");
}

bool ProfileStore::replaceFrom(int index, const QString &source)
{
    if (index < 0 || index >= count() || source.isEmpty())
        return false;
    return replaceSettingsFile(profiles[size_t(index)], source);
}

bool ProfileStore::exportTo(int index, const QString &dest) const
{
    QSettings *profile = at(index);
    if (!profile || dest.isEmpty())
        return false;
    // The export carries what was set last, not what the timer wrote so far.
    profile->sync();
    return copyFileReplacing(profile->fileName(), dest);
}

QVariant ProfileStore::defaultValue(const QString &key) const
{
    // Opened anew on each call, so nothing is cached between lookups.
    const QSettings defaults(defaultFilePath(), QSettings::IniFormat);
    return defaults.value(key);
}
