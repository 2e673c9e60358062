/*
 * Keeps, for each profile, the set of areas still owed to the keyboard: in memory in owed, and on
 * disk as one [unsent] INI group. The constructor parses the file strictly and records in foreign
 * why any part is not recognised; it adopts what it read only when nothing was. setAsideIfForeign
 * then checks the owed areas against the profile files and moves a foreign file aside. add and
 * remove change owed and call save, which rewrites the whole file, or deletes it when nothing is
 * owed. Profiles are 0-based in memory and written as p1..p10 on disk.
 */
#include "UnsentAreas.h"

#include "RuntimeFiles.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSettings>

namespace {
constexpr int kMaxProfiles = 10;   // as many as a hardware definition may name
const QString kGroup = QStringLiteral("unsent");
constexpr char kVersion[] = "1";   // a later format says another
constexpr int kEchoChars = 40;     // of a foreign name in a message
} // namespace

UnsentAreas::UnsentAreas(const QString &filePath) : path(filePath)
{
    if (!QFileInfo::exists(path))
        return;
    if (const FileCheck check = checkSettingsFile(path); check.damaged) {
        foreign = check.reason;
        return;
    }
    QSettings file(path, QSettings::IniFormat);
    if (file.status() != QSettings::NoError) {
        foreign = QStringLiteral("it cannot be read");
        return;
    }
    const QStringList groups = file.childGroups();
    // Only a lone [unsent] group is accepted: a top-level key or any other group makes the whole
    // file foreign.
    if (!file.childKeys().isEmpty() || groups.size() > 1 || (groups.size() == 1 && groups.first() != kGroup)) {
        foreign = QStringLiteral("it holds more than the [unsent] list");
        return;
    }
    file.beginGroup(kGroup);
    QMap<int, QSet<QString>> read;
    for (const QString &key : file.childKeys()) {
        const QString value = file.value(key).toStringList().join(QStringLiteral(", "));
        if (key == QLatin1String("version")) {
            // The loop goes on after a foreign entry, so a later bad key can replace the reason;
            // the last reason found is the one reported.
            if (value != QLatin1String(kVersion))
                foreign = QStringLiteral("it is of another version (%1)").arg(value.left(kEchoChars));
            continue;
        }
        bool ok = false;
        // "p3" is read as 3 and stored under index 2. "p0", "p11" and "x3" all fail, and so does a
        // bare "p", because an empty number does not parse.
        const int number = key.startsWith(QLatin1Char('p')) ? key.mid(1).toInt(&ok) : 0;
        if (!ok || number < 1 || number > kMaxProfiles) {
            foreign = QStringLiteral("'%1' names no profile").arg(key.left(kEchoChars));
            continue;
        }
        for (const QString &area : file.value(key).toStringList()) {
            // Names are trimmed because save() joins them with ", ", so a name read back may carry
            // spaces.
            if (isArea(area.trimmed()))
                read[number - 1].insert(area.trimmed());
            else
                foreign = QStringLiteral("'%1' is no area of a profile").arg(area.trimmed().left(kEchoChars));
        }
    }
    // Anything foreign drops the whole read: the file is taken all or nothing.
    if (foreign.isEmpty())
        owed = read;
}

QString UnsentAreas::setAsideIfForeign(const Holds &holds)
{
    // Checking stops at the first area that holds() rejects, and is skipped when the file is
    // already foreign.
    for (auto it = owed.cbegin(); it != owed.cend() && foreign.isEmpty(); ++it) {
        for (const QString &area : it.value()) {
            if (!holds(it.key(), area)) {
                // The profile number is 1-based and padded to two digits: index 2 gives "P03".
                foreign = QStringLiteral("P%1's %2 is not whole in its profile file")
                              .arg(it.key() + 1, 2, 10, QLatin1Char('0'))
                              .arg(area);
                break;
            }
        }
    }
    if (foreign.isEmpty())
        return QString();
    owed.clear();
    const QString kept = path + QStringLiteral(".damaged");
    // QFile::rename does not overwrite an existing file, so an older ".damaged" copy is removed
    // first.
    QFile::remove(kept);
    QFile::rename(path, kept);
    qWarning().noquote() << QStringLiteral("Unsent changes: %1 was set aside as %2 and nothing of it is sent: %3")
                                .arg(path, kept, foreign);
    return foreign;
}

bool UnsentAreas::isArea(const QString &name)
{
    // The pattern is anchored to the whole name: "keys7" and "keys123" match, while "keys1234" and
    // "picture5" do not.
    static const QRegularExpression known(
        QStringLiteral("^(lighting|palette|combo|picture[0-4]|keys[0-9]{1,3})$"));
    return known.match(name).hasMatch();
}

QMap<int, QStringList> UnsentAreas::all() const
{
    QMap<int, QStringList> out;
    for (auto it = owed.cbegin(); it != owed.cend(); ++it) {
        QStringList areas(it.value().cbegin(), it.value().cend());
        // A QSet has no order; sorting keeps the output, and the file written from it, the same
        // for the same content.
        areas.sort();
        out.insert(it.key(), areas);
    }
    return out;
}

void UnsentAreas::add(int profile, const QStringList &areas)
{
    // Indexes 0..9 only. Unknown or already owed areas are skipped, and only a real change
    // rewrites the file.
    if (profile < 0 || profile >= kMaxProfiles)
        return;
    bool changed = false;
    for (const QString &area : areas) {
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
    // A profile whose set is emptied is dropped, so isEmpty() and the file both reflect that
    // nothing is owed for it.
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
    // Each profile is written as one line such as "p3=lighting, palette". No version key is
    // written; the reader accepts a file without one.
    QByteArray text = "[" + kGroup.toLatin1() + "]\n";
    const QMap<int, QStringList> lists = all();
    for (auto it = lists.cbegin(); it != lists.cend(); ++it)
        text += "p" + QByteArray::number(it.key() + 1) + "=" + it.value().join(QStringLiteral(", ")).toLatin1() + "\n";
    QSaveFile file(path);
    // A short write or a failed commit leaves the previous file in place.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        qWarning().noquote() << QStringLiteral("Unsent changes: %1 could not be written (%2)")
                                    .arg(path, file.errorString());
}
