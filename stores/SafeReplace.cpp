#include "SafeReplace.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>

bool copyFileReplacing(const QString &source, const QString &dest, qint64 maxBytes)
{
    // A device file picked in a dialog would never end.
    const QFileInfo info(source);
    if (!info.isFile() || info.size() > maxBytes)
        return false;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QSaveFile out(dest);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    // Streamed: a user may pick a large file by mistake.
    char buffer[64 * 1024];
    qint64 total = 0;
    for (;;) {
        const qint64 n = in.read(buffer, sizeof buffer);
        if (n < 0 || (total += n) > maxBytes) {
            out.cancelWriting();
            return false;
        }
        if (n == 0)
            break;
        if (out.write(buffer, n) != n) {
            out.cancelWriting();
            return false;
        }
    }
    return out.commit();
}

bool copySettingsFileReplacing(const QString &source, const QString &dest, qint64 maxBytes)
{
    const QDateTime before = QFileInfo(dest).lastModified();
    if (!copyFileReplacing(source, dest, maxBytes))
        return false;
    QFile replaced(dest);
    if (before.isValid() && QFileInfo(dest).lastModified() == before
        && replaced.open(QIODevice::ReadOnly))
        replaced.setFileTime(before.addMSecs(1), QFileDevice::FileModificationTime);
    return true;
}

bool replaceSettingsFile(std::unique_ptr<QSettings> &settings, const QString &source)
{
    if (!settings)
        return false;
    const QString path = settings->fileName();
    settings->sync();
    // Changes it could not write would stay in the process-wide cache of this
    // file and be merged into the new one at its next write.
    if (settings->status() == QSettings::AccessError)
        return false;

    if (!copySettingsFileReplacing(source, path))
        return false;

    const QSettings::Format format = settings->format();
    settings.reset();   // nothing pending after the sync: it only lets go of the file
    settings = std::make_unique<QSettings>(path, format);
    return true;
}
