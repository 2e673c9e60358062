/*
 * Keeps, for each 0-based profile index, the set of area names still owed to the keyboard,
 * mirrored in an INI file under the group "unsent" with keys p1..p10. The constructor parses that
 * file once. add and remove change the sets in memory and call save only when something actually
 * changed. save rewrites the whole file from all(), or deletes it once nothing is owed.
 */
#include "UnsentAreas.h"

#include <QDebug>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSettings>

namespace {
constexpr int kMaxProfiles = 10;   // as many as a hardware definition may name
const QString kGroup = QStringLiteral("unsent");
} // namespace

UnsentAreas::UnsentAreas(const QString &filePath) : path(filePath)
{
    if (!QFile::exists(path))
        return;
    QSettings file(path, QSettings::IniFormat);
    file.beginGroup(kGroup);
    const QStringList keys = file.childKeys();
    for (const QString &key : keys) {
        bool ok = false;
        // Keys on disk are 1-based: "p3" becomes index 2, while "p", "x3" or "p11" are skipped.
        const int number = key.startsWith(QLatin1Char('p')) ? key.mid(1).toInt(&ok) : 0;
        if (!ok || number < 1 || number > kMaxProfiles)
            continue;
        // save joins areas with ", ", which the INI reader splits back into a list with leading
        // spaces, hence the trimming.
        for (const QString &area : file.value(key).toStringList()) {
            if (isArea(area.trimmed()))
                owed[number - 1].insert(area.trimmed());
        }
    }
    // A read error is only reported; entries parsed so far stay owed.
    if (file.status() != QSettings::NoError)
        qWarning().noquote() << QStringLiteral("Unsent changes: %1 could not be read").arg(path);
}

bool UnsentAreas::isArea(const QString &name)
{
    // The pattern is anchored, so "picture5" or "keys1234" do not match.
    static const QRegularExpression known(
        QStringLiteral("^(lighting|palette|combo|picture[0-4]|keys[0-9]{1,3})$"));
    return known.match(name).hasMatch();
}

QMap<int, QStringList> UnsentAreas::all() const
{
    QMap<int, QStringList> out;
    for (auto it = owed.cbegin(); it != owed.cend(); ++it) {
        QStringList areas(it.value().cbegin(), it.value().cend());
        areas.sort();
        out.insert(it.key(), areas);
    }
    return out;
}

void UnsentAreas::add(int profile, const QStringList &areas)
{
    if (profile < 0 || profile >= kMaxProfiles)
        return;
    bool changed = false;
    for (const QString &area : areas) {
        // Unknown names and ones already owed change nothing, so repeating an add writes no file.
        if (!isArea(area) || owed.value(profile).contains(area))
            continue;
        owed[profile].insert(area);
        changed = true;
    }
    if (changed)
        save();
}

void UnsentAreas::remove(int profile, const QStringList &areas)
{
    auto it = owed.find(profile);
    if (it == owed.end())
        return;
    bool changed = false;
    for (const QString &area : areas)
        changed |= it->remove(area);
    // Removing an emptied set keeps isEmpty() true once nothing is owed, which save uses to delete
    // the file.
    if (it->isEmpty())
        owed.erase(it);
    if (changed)
        save();
}

// Written whole through a temporary file, so a crash leaves the old record or
// the new one; QSettings would rewrite the file in place.
void UnsentAreas::save() const
{
    if (owed.isEmpty()) {
        if (QFile::exists(path) && !QFile::remove(path))
            qWarning().noquote() << QStringLiteral("Unsent changes: %1 could not be removed").arg(path);
        return;
    }
    QByteArray text = "[" + kGroup.toLatin1() + "]\n";
    const QMap<int, QStringList> lists = all();
    for (auto it = lists.cbegin(); it != lists.cend(); ++it)
        text += "p" + QByteArray::number(it.key() + 1) + "=" + it.value().join(QStringLiteral(", ")).toLatin1() + "\n";
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        qWarning().noquote() << QStringLiteral("Unsent changes: %1 could not be written (%2)")
                                    .arg(path, file.errorString());
}
