#include "SingleInstance.h"

#include "RuntimeFiles.h"

#include <QDebug>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

namespace {
const char kShow[] = "show\n";
}

SingleInstance::SingleInstance(const QString &dir, QObject *parent)
    : QObject(parent), directory(dir), lock(lockPath())
{
    // Only a lock whose process is gone is stale, however old it is.
    lock.setStaleLockTime(0);
}

SingleInstance::~SingleInstance()
{
    if (server)
        server->close();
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
    QLocalServer::removeServer(socketPath());
    server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(socketPath()))
        qWarning().noquote() << "korvan-config: later starts cannot reach this one:" << server->errorString();
    connect(server, &QLocalServer::newConnection, this, &SingleInstance::accept);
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
    while (QLocalSocket *socket = server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (socket->readAll().contains(kShow))
                emit activationRequested();
        });
        if (socket->bytesAvailable() > 0)
            emit socket->readyRead();
    }
}

bool SingleInstance::activateRunning(int timeoutMs)
{
    // The running copy listens from its first moments; a start in the same
    // instant may still be on its way there.
    QDeadlineTimer deadline(timeoutMs);
    while (true) {
        QLocalSocket socket;
        socket.connectToServer(socketPath());
        if (socket.waitForConnected(int(qMax<qint64>(deadline.remainingTime(), 1)))) {
            socket.write(kShow);
            const bool sent = socket.waitForBytesWritten(int(qMax<qint64>(deadline.remainingTime(), 1)));
            socket.disconnectFromServer();
            return sent;
        }
        if (deadline.hasExpired())
            return false;
        QThread::msleep(100);
    }
}
