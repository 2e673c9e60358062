#include "RuntimeFiles.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>

#include <QDeadlineTimer>
#include <QThread>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include <climits>

namespace {

// The lines QSettings' INI reader rejects: a section without its closing
// bracket, and a line that is neither a comment, a section nor a key with
// "=". (QSettings' own status cannot tell: it caches a file by size and time
// and keeps reporting what it read first.) A line ending in a backslash
// continues on the next.
bool iniLinesSound(const QByteArray &bytes)
{
    bool continued = false;
    for (QByteArray line : bytes.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        const bool wasContinued = continued;
        continued = line.endsWith('\\');
        if (wasContinued)
            continue;
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(';') || line.startsWith('#'))
            continue;
        if (line.startsWith('[')) {
            if (!line.contains(']'))
                return false;
            continue;
        }
        if (!line.contains('='))
            return false;
    }
    return true;
}

} // namespace

FileCheck checkSettingsFile(const QString &path)
{
    FileCheck check;
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return check;
    check.exists = true;
    auto damaged = [&check](const QString &why) {
        check.damaged = true;
        check.reason = why;
        return check;
    };
    if (!info.isFile())
        return damaged(QStringLiteral("not a regular file"));
    if (info.size() > kMaxRuntimeFileBytes)
        return damaged(QStringLiteral("%1 bytes, more than a run-time file ever holds").arg(info.size()));

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return damaged(QStringLiteral("cannot be read"));
    // Read at most one byte past the limit: the file may have grown meanwhile.
    const QByteArray bytes = file.read(kMaxRuntimeFileBytes + 1);
    if (bytes.size() > kMaxRuntimeFileBytes)
        return damaged(QStringLiteral("more than a run-time file ever holds"));
    if (bytes.contains('\0'))
        return damaged(QStringLiteral("binary content"));
    QStringDecoder utf8(QStringDecoder::Utf8);
    (void)QString(utf8(bytes));
    if (utf8.hasError())
        return damaged(QStringLiteral("not UTF-8 text"));

    if (!iniLinesSound(bytes))
        return damaged(QStringLiteral("lines that are not INI"));
    return check;
}

bool settingsReadable(const QString &path, const char *readsAs)
{
    const FileCheck check = checkSettingsFile(path);
    if (!check.damaged)
        return true;
    qWarning().noquote() << QStringLiteral("%1 is damaged (%2); it reads as %3")
                                .arg(path, check.reason, QLatin1String(readsAs));
    return false;
}

bool setAsideIfDamaged(const QString &path, bool leaveEmpty)
{
    const FileCheck check = checkSettingsFile(path);
    if (!check.damaged)
        return false;
    const QString aside = path + QStringLiteral(".damaged");
    QFile::remove(aside);
    if (!QFile::rename(path, aside)) {
        // A folder we cannot rename in is one we cannot write the file in either.
        qWarning().noquote() << QStringLiteral("%1 is damaged (%2) and cannot be kept as %3")
                                    .arg(path, check.reason, aside);
        return false;
    }
    qWarning().noquote() << QStringLiteral("%1 is damaged (%2); kept as %3, starting from defaults")
                                .arg(path, check.reason, aside);
    if (leaveEmpty) {
        QFile empty(path);
        (void)empty.open(QIODevice::WriteOnly);
    }
    return true;
}

namespace {

// Every path some process holds open, among the wanted ones. Only processes
// we may look into count, which includes every copy of this program.
QSet<QString> heldOpen(const QSet<QString> &wanted)
{
    QSet<QString> held;
    DIR *proc = ::opendir("/proc");
    if (!proc)
        return held;
    while (dirent *p = ::readdir(proc)) {
        if (p->d_name[0] < '0' || p->d_name[0] > '9')
            continue;
        const QByteArray fdDir = QByteArray("/proc/") + p->d_name + "/fd";
        DIR *fds = ::opendir(fdDir.constData());
        if (!fds)
            continue;
        while (dirent *f = ::readdir(fds)) {
            if (f->d_name[0] == '.')
                continue;
            char target[PATH_MAX];
            const QByteArray link = fdDir + '/' + f->d_name;
            const ssize_t n = ::readlink(link.constData(), target, sizeof target - 1);
            if (n <= 0)
                continue;
            const QString path = QFile::decodeName(QByteArray(target, int(n)));
            if (wanted.contains(path))
                held.insert(path);
        }
        ::closedir(fds);
    }
    ::closedir(proc);
    return held;
}

} // namespace

int removeLeftoverTemporaries(const QString &root)
{
    // QSaveFile (and QSettings through it) writes "<file>.XXXXXX" beside the
    // file and renames it over the file when complete.
    static const QRegularExpression temporary(QStringLiteral("^.+\\.bin\\.[A-Za-z0-9]{6}$"));
    QSet<QString> candidates;
    int removed = 0;
    for (const QString &sub : {QStringLiteral("/setting"), QStringLiteral("/macro")}) {
        const QDir dir(root + sub);
        for (const QFileInfo &info : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
            if (temporary.match(info.fileName()).hasMatch())
                candidates.insert(info.canonicalFilePath());
            // QSettings waits up to 30 s for a lock a killed save left
            // before its next write; nothing else of ours writes here now.
            else if (info.fileName().endsWith(QLatin1String(".bin.lock")) && lockAbandoned(info.filePath(), 0)
                     && QFile::remove(info.filePath())) {
                qWarning().noquote() << QStringLiteral("removed %1, left by a save that never ended").arg(info.filePath());
                ++removed;
            }
        }
    }
    if (candidates.isEmpty())
        return removed;
    const QSet<QString> busy = heldOpen(candidates);
    for (const QString &path : candidates) {
        if (busy.contains(path))
            continue;   // a save in progress in another copy of the program
        if (QFile::remove(path)) {
            qWarning().noquote() << QStringLiteral("removed %1, left by a save that never ended").arg(path);
            ++removed;
        }
    }
    return removed;
}

namespace {

// Seconds since the epoch at which this system booted; 0 when unknown.
qint64 bootTime()
{
    QFile stat(QStringLiteral("/proc/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    for (QByteArray line = stat.readLine(); !line.isEmpty(); line = stat.readLine()) {
        if (line.startsWith("btime "))
            return line.mid(6).trimmed().toLongLong();
    }
    return 0;
}

} // namespace

bool lockAbandoned(const QString &path, qint64 youngMs)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    // QLockFile takes flock() right after creating the file and keeps it.
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0;
    char text[128] = {};
    const ssize_t n = regular && !held ? ::read(fd, text, sizeof text - 1) : 0;
    ::close(fd);
    if (!regular || held)
        return false;

    const qint64 pid = QByteArray(text, int(qMax<ssize_t>(n, 0))).split('\n').value(0).trimmed().toLongLong();
    if (pid <= 0) {
        timespec now {};
        ::clock_gettime(CLOCK_REALTIME, &now);
        const qint64 ageMs = (qint64(now.tv_sec) - st.st_mtim.tv_sec) * 1000
                             + (now.tv_nsec - st.st_mtim.tv_nsec) / 1000000;
        return ageMs >= youngMs || ageMs < 0;
    }
    if (const qint64 boot = bootTime(); boot > 0 && st.st_mtim.tv_sec < boot)
        return true;
    return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

bool takeLockFile(QLockFile &lock, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        if (lock.tryLock(0))
            return true;
        if (lock.error() != QLockFile::LockFailedError)
            return false;
        // removeStaleLockFile() itself refuses a file whose holder has it locked.
        if (lockAbandoned(lock.fileName()) && lock.removeStaleLockFile())
            continue;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(quint64(qBound(qint64(1), deadline.remainingTime(), qint64(20))));
    }
}

QVariantList boundedList(const QVariantList &list, int maxItems)
{
    return list.size() > maxItems ? QVariantList() : list;
}
