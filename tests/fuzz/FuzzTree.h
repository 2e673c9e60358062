#pragma once
// A fresh run-time tree for every fuzz input. QSettings caches a file by its
// name, size and modification time to the millisecond, so two inputs of one
// size written to one name within a millisecond would parse the older one.
// The trees live in memory (/dev/shm) where it exists: file parsers are
// fuzzed at the speed of the parser, not of the disk.
#include <QDir>
#include <QFile>
#include <QtGlobal>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

// The readers log every damaged file they meet, which is nearly every input:
// written to a pipe, those lines cost more than the parsing. Only a fatal
// message still ends the run.
inline const bool kFuzzLogsQuiet = (qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &) {
                                        if (type == QtFatalMsg)
                                            std::abort();
                                    }),
                                    true);

class FuzzTree
{
public:
    FuzzTree()
    {
        static QTemporaryDir base(QDir(QStringLiteral("/dev/shm")).exists()
                                      ? QStringLiteral("/dev/shm/korvan-fuzz-XXXXXX")
                                      : QDir::tempPath() + QStringLiteral("/korvan-fuzz-XXXXXX"));
        static quint64 counter = 0;
        if (!base.isValid())
            std::abort();
        top = base.path() + QLatin1Char('/') + QString::number(++counter);
        root = top + QStringLiteral("/modules");
        for (const char *sub : {"/setting", "/i18n", "/macro"})
            if (!QDir().mkpath(root + QLatin1String(sub)))
                std::abort();
    }
    ~FuzzTree() { QDir(top).removeRecursively(); }

    QString path(const char *relative) const { return root + QLatin1Char('/') + QLatin1String(relative); }
    void write(const char *relative, const uint8_t *data, size_t size) const
    {
        QFile f(path(relative));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        f.write(reinterpret_cast<const char *>(data), qint64(size));
    }

    QString top;
    QString root;
};
