/*
 * Keeps each macro as an INI-format "<name>.bin" file under <root>/macro, holding config/index
 * (keyboard slot, -1 for none), config/total, config/repeat, config/did and the step lines macro/0
 * .. macro/total-1. Every method rebuilds the path from the name through filePath(), which refuses
 * names isSafeBaseName() rejects, and most first require exists(). Readers check
 * settingsReadable() and return defaults when it fails, while writers call setAsideIfDamaged()
 * before opening QSettings. reconcile() leaves at most one file per slot below maxMacro and
 * creates a numbered file for each free slot.
 */
#include "MacroStore.h"

#include "StoredValues.h"

#include "RuntimeFiles.h"
#include "SafeReplace.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <array>

namespace {

const QString kExtension = QStringLiteral(".bin");

// Macro files are a few kilobytes; anything far larger is not one.
constexpr qint64 kMaxCopyBytes = 4 * 1024 * 1024;

// A number read from a macro file, or def when it is missing or no number.
int readInt(const QSettings &s, const QString &key, int def)
{
    // A missing key gives an invalid QVariant, so toInt() clears ok and def is returned; text such
    // as "abc" is handled the same way.
    const QVariant v = s.value(key);
    bool ok = false;
    const int n = v.toInt(&ok);
    return ok ? n : def;
}

} // namespace

MacroStore::MacroStore(const QString &modulesRoot) : root(modulesRoot) {}

bool MacroStore::isValidName(const QString &name)
{
    return isSafeBaseName(name);
}

QString MacroStore::numberedName(int k)
{
    // The field width is a minimum: numberedName(7) is "Macro. 007", and numberedName(1234) is
    // "Macro. 1234".
    return QStringLiteral("Macro. %1").arg(k, 3, 10, QLatin1Char('0'));
}

QString MacroStore::directory() const
{
    return root + QStringLiteral("/macro");
}

QString MacroStore::pathOfFile(const QString &fileName) const
{
    return directory() + QLatin1Char('/') + fileName;
}

QString MacroStore::filePath(const QString &name) const
{
    // An empty path stands for a refused name, and callers treat it as a macro that does not
    // exist.
    if (!isValidName(name))
        return QString();
    return pathOfFile(name + kExtension);
}

bool MacroStore::exists(const QString &name) const
{
    const QString path = filePath(name);
    return !path.isEmpty() && QFileInfo(path).isFile();
}

QStringList MacroStore::fileNames() const
{
    // reconcile() walks this case-insensitive name order, so of two files claiming one slot, the
    // earlier name keeps it.
    return QDir(directory())
        .entryList({QStringLiteral("*.bin")}, QDir::Files | QDir::NoDotAndDotDot,
                   QDir::Name | QDir::IgnoreCase);
}

bool MacroStore::writeNew(const QString &path, int index)
{
    QSettings s(path, QSettings::IniFormat);
    s.setValue(QStringLiteral("config/index"), index);
    s.setValue(QStringLiteral("config/total"), 0);
    s.setValue(QStringLiteral("config/repeat"), 1);
    s.setValue(QStringLiteral("config/did"), -1);
    s.sync();
    // The isFile() check also counts it as a failure when QSettings reports no error but no file
    // was left at the path.
    return s.status() == QSettings::NoError && QFileInfo(path).isFile();
}

QString MacroStore::create()
{
    QDir().mkpath(directory());
    // Bounded so that a folder that claims every name cannot keep us here.
    for (int k = 1; k < 1000000; ++k) {
        const QString name = numberedName(k);
        // The first unused number wins: with "Macro. 001" and "Macro. 002" present, "Macro. 003"
        // is created with index -1.
        if (QFileInfo::exists(filePath(name)))
            continue;
        // If writing the first free name fails, later numbers are not tried.
        return writeNew(filePath(name), -1) ? name : QString();
    }
    return QString();
}

bool MacroStore::remove(const QString &name)
{
    return exists(name) && QFile::remove(filePath(name));
}

bool MacroStore::rename(const QString &oldName, const QString &newName)
{
    // An existing target refuses the rename, so no other macro is overwritten.
    if (!exists(oldName) || !isValidName(newName) || QFileInfo::exists(filePath(newName)))
        return false;
    return QFile::rename(filePath(oldName), filePath(newName));
}

QStringList MacroStore::lines(const QString &name) const
{
    if (!exists(name) || !settingsReadable(filePath(name), "no steps"))
        return {};
    const QSettings s(filePath(name), QSettings::IniFormat);
    // Capping at kMaxLines bounds the loop against a huge stored total. A missing step reads back
    // as "0", because the default 0 becomes that string.
    const int total = qMin(readInt(s, QStringLiteral("config/total"), 0), kMaxLines);
    QStringList result;
    for (int i = 0; i < total; ++i)
        result << s.value(QStringLiteral("macro/%1").arg(i), 0).toString();
    return result;
}

bool MacroStore::saveLines(const QString &name, const QStringList &lines)
{
    if (!exists(name))
        return false;
    setAsideIfDamaged(filePath(name), true);
    QSettings s(filePath(name), QSettings::IniFormat);
    // Clearing the whole group drops old steps past the new count: saving 3 lines over 5 would
    // otherwise leave macro/3 and macro/4.
    s.remove(QStringLiteral("macro"));
    s.setValue(QStringLiteral("config/total"), int(lines.size()));
    for (int i = 0; i < lines.size(); ++i)
        s.setValue(QStringLiteral("macro/%1").arg(i), lines.at(i));
    s.sync();
    return s.status() == QSettings::NoError;
}

QVariantList MacroStore::config(const QString &name) const
{
    if (!exists(name))
        return {};
    // An existing but unreadable file yields the defaults rather than an empty list, which stands
    // for a missing macro.
    if (!settingsReadable(filePath(name), "no slot and one run"))
        return {-1, 1};
    const QSettings s(filePath(name), QSettings::IniFormat);
    return {readInt(s, QStringLiteral("config/index"), -1), readInt(s, QStringLiteral("config/repeat"), 1)};
}

bool MacroStore::setConfig(const QString &name, const QVariantList &config, int deviceNumber)
{
    if (!exists(name))
        return false;
    setAsideIfDamaged(filePath(name), true);
    QSettings s(filePath(name), QSettings::IniFormat);
    bool ok = false;
    // config[1] is the page's own; a missing or non-numeric value keeps what is stored.
    const int index = config.value(0).toInt(&ok);
    if (ok)
        s.setValue(QStringLiteral("config/index"), index);
    const int repeat = config.value(2).toInt(&ok);
    if (ok)
        s.setValue(QStringLiteral("config/repeat"), repeat);
    // The device number is written on every call, even when neither index nor repeat is numeric.
    s.setValue(QStringLiteral("config/did"), deviceNumber);
    s.sync();
    return s.status() == QSettings::NoError;
}

int MacroStore::slotIndex(const QString &name) const
{
    if (!exists(name) || !settingsReadable(filePath(name), "no slot"))
        return -1;
    const QSettings s(filePath(name), QSettings::IniFormat);
    return readInt(s, QStringLiteral("config/index"), -1);
}

int MacroStore::repeat(const QString &name) const
{
    if (!exists(name) || !settingsReadable(filePath(name), "one run"))
        return 1;
    const QSettings s(filePath(name), QSettings::IniFormat);
    return readInt(s, QStringLiteral("config/repeat"), 1);
}

void MacroStore::reconcile(int maxMacro)
{
    // Only 256 slots are tracked, so a file with index 256 or above is removed and no slot past
    // 256 is created.
    std::array<bool, 256> taken{};
    QStringList removals;
    for (const QString &fileName : fileNames()) {
        // A damaged file holds no slot; keep its bytes rather than remove it.
        if (setAsideIfDamaged(pathOfFile(fileName)))
            continue;
        const QSettings s(pathOfFile(fileName), QSettings::IniFormat);
        const int index = readInt(s, QStringLiteral("config/index"), -1);
        // Example with maxMacro 4: A (index 1) keeps slot 1, while B (index 1 again) and C (index
        // 7) are removed.
        if (index >= 0 && index < maxMacro && index < int(taken.size()) && !taken[size_t(index)])
            taken[size_t(index)] = true;
        else
            removals << pathOfFile(fileName);
    }
    for (const QString &path : removals) {
        qDebug().nospace() << "REMOVE: " << path;
        QFile::remove(path);
    }
    QDir().mkpath(directory());
    int next = 1;
    // Trace for maxMacro 3 with only slot 1 taken, by a file named "Macro. 001": at i=1 the name
    // 001 is skipped and "Macro. 002" gets index 0; at i=3, "Macro. 003" gets index 2.
    for (int i = 1; i <= maxMacro && i <= int(taken.size()); ++i) {
        if (taken[size_t(i - 1)])
            continue;
        // The slot's own name may belong to another slot's file that the user
        // renamed: never write into it, take the next free number instead.
        next = qMax(next, i);
        while (QFileInfo::exists(filePath(numberedName(next))))
            ++next;
        writeNew(filePath(numberedName(next)), i - 1);
        ++next;
    }
}

bool MacroStore::importFrom(const QString &name, const QString &source)
{
    if (!exists(name) || source.isEmpty())
        return false;
    // Checking the source first leaves the current macro untouched when the import file is
    // damaged.
    if (!settingsReadable(source, "nothing: the macro is kept"))
        return false;
    const QString path = filePath(name);
    return copySettingsFileReplacing(source, path, kMaxCopyBytes);
}

bool MacroStore::exportTo(const QString &name, const QString &dest) const
{
    if (!exists(name) || dest.isEmpty())
        return false;
    // Export copies the stored file as it is, with the same size limit as import.
    return copyFileReplacing(filePath(name), dest, kMaxCopyBytes);
}
