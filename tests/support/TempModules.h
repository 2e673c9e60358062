#pragma once

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <memory>

// A throw-away run-time tree ("modules" without the scene) in a temporary
// folder, read and written as the program does beside its executable: either
// a copy of the shipped tree or empty folders only.
class TempModules
{
public:
    enum class Contents { Shipped, Empty };

    explicit TempModules(Contents contents = Contents::Shipped)
    {
        for (const char *sub : {"setting", "i18n", "media", "macro", "img"})
            QDir().mkpath(path(QLatin1String(sub)));
        if (contents == Contents::Shipped)
            copyTree(QStringLiteral(KORVAN_SOURCE_MODULES), root());
    }

    // The temporary folder that holds "modules" (room for files outside it).
    QString base() const { return dir.path(); }
    QString root() const { return dir.path() + QStringLiteral("/modules"); }
    QString path(const QString &relative) const { return root() + QLatin1Char('/') + relative; }

    void write(const QString &relative, const QByteArray &content) const
    {
        const QString file = path(relative);
        QDir().mkpath(QFileInfo(file).path());
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(out.write(content), content.size());
    }

    QByteArray read(const QString &relative) const
    {
        QFile in(path(relative));
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }

    bool exists(const QString &relative) const { return QFile::exists(path(relative)); }

    // The file as a restarted program reads it. A second QSettings on the same
    // file in this process would not do: QSettings keeps one cache per file
    // name, with the values' types. A copy under a new name is parsed from its
    // text, so numbers come back as strings and a one-item list as a string.
    // Callers sync() a settings object they hold first.
    std::unique_ptr<QSettings> restart(const QString &relative) const
    {
        const QString copy = dir.path() + QStringLiteral("/restart-")
                             + QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".ini");
        QFile::copy(path(relative), copy);
        return std::make_unique<QSettings>(copy, QSettings::IniFormat);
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
