#pragma once

// A temporary "modules" tree and the way a restarted program reads it back.

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <memory>

struct ModulesTree {
    QTemporaryDir dir;
    QString root;

    ModulesTree()
    {
        root = dir.path() + QStringLiteral("/modules");
        for (const char *sub : {"setting", "i18n", "media", "macro", "img"})
            QDir().mkpath(root + QLatin1Char('/') + QLatin1String(sub));
    }

    QString path(const QString &relative) const { return root + QLatin1Char('/') + relative; }

    void write(const QString &relative, const QByteArray &content) const
    {
        QFile f(path(relative));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(f.write(content), content.size());
    }

    QByteArray read(const QString &relative) const
    {
        QFile f(path(relative));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    bool exists(const QString &relative) const { return QFile::exists(path(relative)); }

    // QSettings keeps one cache per file in the process, with the values' types;
    // a copy under a new name is parsed from its text, as after a restart.
    std::unique_ptr<QSettings> restart(const QString &relative) const
    {
        const QString copy = dir.path() + QStringLiteral("/restart-")
                             + QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".ini");
        QFile::copy(path(relative), copy);
        return std::make_unique<QSettings>(copy, QSettings::IniFormat);
    }
};
