#include "UserFiles.h"

#include "SafeReplace.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

const QString kSetting = QStringLiteral("/setting");
const QString kMacro = QStringLiteral("/macro");

// A folder the program can create its files in (and replace them: every
// save writes a new file beside the old one and renames it).
bool canWriteIn(const QString &folder, const QString &parent)
{
    const QFileInfo info(folder);
    if (info.exists())
        return info.isDir() && info.isWritable();
    return QFileInfo(parent).isWritable();
}

// The user's files among the shipped settings: apConfig.bin and p<N>.bin.
bool isUserSetting(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("^(apConfig|p[0-9]+)\\.bin$"));
    return pattern.match(name).hasMatch();
}

void copyMissing(const QString &from, const QString &to, bool (*wanted)(const QString &))
{
    const QDir source(from);
    for (const QString &name : source.entryList(QDir::Files, QDir::Name)) {
        const QString target = to + QLatin1Char('/') + name;
        if ((wanted && !wanted(name)) || QFileInfo::exists(target))
            continue;
        if (!copyFileReplacing(source.filePath(name), target))
            qWarning().noquote() << "korvan-config: cannot create" << target;
    }
}

} // namespace

bool canKeepUserFilesIn(const QString &root)
{
    if (!canWriteIn(root + kSetting, root) || !canWriteIn(root + kMacro, root))
        return false;
    const QFileInfo settings(root + kSetting + QStringLiteral("/apConfig.bin"));
    return !settings.exists() || settings.isWritable();
}

QString prepareUserFolder(const QString &shippedRoot, const QString &dataHome)
{
    const QString root = dataHome + QStringLiteral("/korvan-config/modules");
    // Macros are the user's to delete: the first-run set only fills a folder
    // that does not exist yet. Settings and profiles come back when missing,
    // as a rebuild puts them back beside the executable.
    const bool firstMacros = !QFileInfo::exists(root + kMacro);
    if (!QDir().mkpath(root + kSetting) || !QDir().mkpath(root + kMacro))
        return QString();
    copyMissing(shippedRoot + kSetting, root + kSetting, &isUserSetting);
    if (firstMacros)
        copyMissing(shippedRoot + kMacro, root + kMacro, nullptr);
    return root;
}

QString userFilesRoot(const QString &shippedRoot, const QString &dataHome)
{
    const bool systemWide = QFileInfo::exists(shippedRoot + QLatin1Char('/') + QLatin1String(kSystemWideMarker));
    if (!systemWide && canKeepUserFilesIn(shippedRoot))
        return shippedRoot;
    const QString home = dataHome.isEmpty()
        ? QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        : dataHome;
    const QString root = prepareUserFolder(shippedRoot, home);
    if (root.isEmpty()) {
        qWarning().noquote() << "korvan-config: neither" << shippedRoot << "nor" << home
                             << "can be written; changes will not be kept";
        return shippedRoot;
    }
    return root;
}
