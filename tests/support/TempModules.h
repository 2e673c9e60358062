#pragma once

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

// A throw-away copy of the run-time tree ("modules" without the scene), so a
// test can read and write it as the program does beside its executable.
class TempModules
{
public:
    explicit TempModules(bool copyShipped = true)
    {
        QDir().mkpath(root() + QStringLiteral("/setting"));
        QDir().mkpath(root() + QStringLiteral("/macro"));
        if (copyShipped)
            copyTree(QStringLiteral(KORVAN_SOURCE_MODULES), root());
    }

    QString base() const { return dir.path(); }
    QString root() const { return dir.path() + QStringLiteral("/modules"); }
    QString path(const QString &relative) const { return root() + QLatin1Char('/') + relative; }

    void write(const QString &relative, const QByteArray &content) const
    {
        const QString file = path(relative);
        QDir().mkpath(QFileInfo(file).path());
        QFile out(file);
        out.open(QIODevice::WriteOnly | QIODevice::Truncate);
        out.write(content);
    }

    // A fresh settings object sees the file as a restarted program would.
    QVariant read(const QString &relative, const QString &key) const
    {
        QSettings settings(path(relative), QSettings::IniFormat);
        return settings.value(key);
    }

private:
    static void copyTree(const QString &from, const QString &to)
    {
        QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            const QString relative = QDir(from).relativeFilePath(file);
            if (relative.startsWith(QStringLiteral("qml/")) || relative == QStringLiteral("CMakeLists.txt"))
                continue;
            const QString target = to + QLatin1Char('/') + relative;
            QDir().mkpath(QFileInfo(target).path());
            QFile::remove(target);
            QFile::copy(file, target);
            QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        }
    }

    QTemporaryDir dir;
};
