/*
 * Keeps the folder of the last chosen file as one UTF-8 line in the record file. folder() reads
 * that line back and falls back to the documents folder, then home, when the record is missing,
 * oversized, or names no absolute existing directory. remember() writes only when the folder
 * differs from what folder() would give.
 */
#include "LastFolder.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace {
// A path is far shorter; anything longer is not a record of ours.
constexpr qint64 kMaxRecord = 4096;
}

LastFolder::LastFolder(QString recordFile) : recordFile(std::move(recordFile)) { }

QString LastFolder::folder() const
{
    QFile file(recordFile);
    // A missing record file has size 0 and passes the size test, but then fails to open, so it
    // also falls through to the defaults.
    if (file.size() <= kMaxRecord && file.open(QIODevice::ReadOnly)) {
        const QString kept = QString::fromUtf8(file.readAll()).trimmed();
        if (!kept.isEmpty() && QFileInfo(kept).isAbsolute() && QFileInfo(kept).isDir())
            return kept;
    }
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

void LastFolder::remember(const QString &chosen)
{
    const QString dir = QFileInfo(chosen).absolutePath();
    // Comparing with folder() rather than the raw record also skips a write when the chosen folder
    // is already the documents or home fallback.
    if (dir.isEmpty() || dir == folder())
        return;
    // QSaveFile writes a temporary file and only replaces the record on commit(), so a failed
    // write leaves the old record whole.
    QSaveFile file(recordFile);
    if (!file.open(QIODevice::WriteOnly) || file.write(dir.toUtf8() + '\n') < 0 || !file.commit())
        qWarning().noquote() << QStringLiteral("the last folder used cannot be kept: %1").arg(file.errorString());
}
