#include "SingleInstance.h"

#include "RuntimeFiles.h"

#include <QDebug>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QThread>

#include <cerrno>
#include <cstring>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
const char kShow[] = "show\n";
// More than a start ever sends: a peer that keeps writing is cut off.
constexpr int kMostReceived = 64;

// The socket's address; false when the path does not fit one.
bool addressOf(const QString &path, sockaddr_un *address)
{
    const QByteArray bytes = QFile::encodeName(path);
    std::memset(address, 0, sizeof *address);
    address->sun_family = AF_UNIX;
    if (bytes.size() >= int(sizeof address->sun_path))
        return false;
    std::memcpy(address->sun_path, bytes.constData(), size_t(bytes.size()));
    return true;
}

// Waits up to ms for fd to become ready for events.
bool waitFor(int fd, short events, qint64 ms)
{
    pollfd p{fd, events, 0};
    int n;
    do
        n = ::poll(&p, 1, int(qBound(qint64(0), ms, qint64(60000))));
    while (n < 0 && errno == EINTR);
    return n > 0 && (p.revents & events);
}
} // namespace

SingleInstance::SingleInstance(const QString &dir, QObject *parent)
    : QObject(parent), directory(dir), lock(lockPath())
{
    // Only a lock whose process is gone is stale, however old it is.
    lock.setStaleLockTime(0);
}

SingleInstance::~SingleInstance()
{
    while (!clients.empty())
        drop(clients.begin()->first);
    if (listener >= 0) {
        delete listening;
        ::close(listener);
        ::unlink(QFile::encodeName(socketPath()).constData());
    }
}

QString SingleInstance::defaultDirectory()
{
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

QString SingleInstance::lockPath() const
{
    return directory + QStringLiteral("/korvan-config.lock");
}

QString SingleInstance::socketPath() const
{
    return directory + QStringLiteral("/korvan-config.socket");
}

bool SingleInstance::claim(int waitMs)
{
    QDir().mkpath(directory);
    if (!takeLockFile(lock, waitMs)) {
        // Without a place for the lock there is no second copy to defer to.
        return lock.error() != QLockFile::LockFailedError;
    }
    // The lock is ours, so a socket file left there is a crashed copy's.
    const QByteArray path = QFile::encodeName(socketPath());
    ::unlink(path.constData());
    sockaddr_un address;
    listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    const bool listens = listener >= 0 && addressOf(socketPath(), &address)
                         && ::bind(listener, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0
                         && ::chmod(path.constData(), S_IRUSR | S_IWUSR) == 0 && ::listen(listener, 8) == 0;
    if (!listens) {
        qWarning().noquote() << "korvan-config: later starts cannot reach this one:" << socketPath()
                             << std::strerror(errno);
        if (listener >= 0)
            ::close(listener);
        listener = -1;
        return true;
    }
    listening = new QSocketNotifier(listener, QSocketNotifier::Read, this);
    connect(listening, &QSocketNotifier::activated, this, &SingleInstance::accept);
    return true;
}

QString SingleInstance::holder(qint64 *pid) const
{
    qint64 id = 0;
    QString host, app;
    if (!lock.getLockInfo(&id, &host, &app))
        app.clear();
    if (pid)
        *pid = id;
    return app;
}

void SingleInstance::accept()
{
    int client;
    while ((client = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK)) >= 0) {
        auto *notifier = new QSocketNotifier(client, QSocketNotifier::Read, this);
        clients.emplace(client, Client{notifier, {}});
        connect(notifier, &QSocketNotifier::activated, this, [this, client] { readFrom(client); });
        readFrom(client);
    }
}

void SingleInstance::readFrom(int client)
{
    const auto found = clients.find(client);
    if (found == clients.end())
        return;
    char buffer[kMostReceived];
    ssize_t n;
    while ((n = ::read(client, buffer, sizeof buffer)) > 0) {
        found->second.received.append(buffer, int(n));
        if (found->second.received.contains(kShow)) {
            drop(client);
            emit activationRequested();
            return;
        }
        if (found->second.received.size() > kMostReceived) {
            drop(client);
            return;
        }
    }
    // Closed, or failed: nothing more comes.
    if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
        drop(client);
}

void SingleInstance::drop(int client)
{
    const auto found = clients.find(client);
    if (found == clients.end())
        return;
    delete found->second.notifier;
    clients.erase(found);
    ::close(client);
}

bool SingleInstance::activateRunning(int timeoutMs)
{
    // The running copy listens from its first moments; a start in the same
    // instant may still be on its way there.
    QDeadlineTimer deadline(timeoutMs);
    sockaddr_un address;
    if (!addressOf(socketPath(), &address))
        return false;
    while (true) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd < 0)
            return false;
        int connected = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address);
        if (connected != 0 && (errno == EINPROGRESS || errno == EAGAIN)
            && waitFor(fd, POLLOUT, deadline.remainingTime())) {
            int error = 0;
            socklen_t length = sizeof error;
            connected = ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0 ? 0 : -1;
        }
        if (connected == 0) {
            qsizetype sent = 0;
            const qsizetype total = qsizetype(sizeof kShow - 1);
            while (sent < total) {
                const ssize_t n = ::send(fd, kShow + sent, size_t(total - sent), MSG_NOSIGNAL);
                if (n > 0)
                    sent += n;
                else if (n < 0 && errno != EAGAIN && errno != EINTR)
                    break;
                else if (!waitFor(fd, POLLOUT, deadline.remainingTime()))
                    break;
            }
            ::close(fd);
            return sent == total;
        }
        ::close(fd);
        if (deadline.hasExpired())
            return false;
        QThread::msleep(100);
    }
}
