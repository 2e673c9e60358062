#include "SingleInstance.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// The pid of a process that has ended.
qint64 endedPid()
{
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    int status = 0;
    waitpid(child, &status, 0);
    return child;
}
bool setModified(const QString &path, qint64 secondsSinceEpoch)
{
    const timeval times[2] = {{time_t(secondsSinceEpoch), 0}, {time_t(secondsSinceEpoch), 0}};
    return ::utimes(QFile::encodeName(path).constData(), times) == 0;
}
} // namespace

class TestInstance : public QObject
{
    Q_OBJECT

private slots:
    void laterStartAsksTheRunningCopy()
    {
        QTemporaryDir dir;
        SingleInstance first(dir.path());
        QVERIFY(first.claim());
        QSignalSpy shown(&first, &SingleInstance::activationRequested);

        SingleInstance second(dir.path());
        QVERIFY(!second.claim());
        QVERIFY(second.activateRunning(2000));
        QTRY_COMPARE(shown.count(), 1);
    }

    void lockOfACrashedCopyIsTakenOver()
    {
        QTemporaryDir dir;
        // A copy that took the lock and died without a word, socket file and all.
        const pid_t child = fork();
        if (child == 0) {
            SingleInstance crashed(dir.path());
            crashed.claim();
            _exit(0);   // no destructors: the lock file stays
        }
        QVERIFY(child > 0);
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        QVERIFY(QFile::exists(SingleInstance(dir.path()).lockPath()));

        SingleInstance next(dir.path());
        QVERIFY(next.claim());
        QSignalSpy shown(&next, &SingleInstance::activationRequested);
        SingleInstance later(dir.path());
        QVERIFY(!later.claim());
        QVERIFY(later.activateRunning(2000));
        QTRY_COMPARE(shown.count(), 1);
    }

    // What a kill -9 between creating the lock and writing it, a crash, or a
    // reboot leaves: nobody holds it, so the next start takes it at once.
    void lockWithoutALiveHolderIsTakenOverAtOnce_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("beforeBoot");
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("no pid") << QByteArray("\nkorvanctl\nhost\n") << false;
        QTest::newRow("not a number") << QByteArray("x1\nkorvanctl\n") << false;
        QTest::newRow("ended pid") << QByteArray::number(endedPid()) + "\nkorvanctl\n" << false;
        QTest::newRow("another boot") << QByteArray::number(getpid()) + "\nkorvanctl\n" << true;
    }

    void lockWithoutALiveHolderIsTakenOverAtOnce()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, beforeBoot);
        QTemporaryDir dir;
        const QString path = SingleInstance(dir.path()).lockPath();
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        if (beforeBoot)
            QVERIFY(setModified(path, 86400));
        else
            QTest::qWait(150);   // a lock with no pid is given a moment to be written

        QElapsedTimer took;
        took.start();
        SingleInstance next(dir.path());
        QVERIFY(next.claim());
        qInfo("taken over in %lld ms", took.elapsed());
        QCOMPARE(next.holder(), QCoreApplication::applicationName());
    }

    void lockOfARunningHolderIsKept()
    {
        QTemporaryDir dir;
        QLockFile held(SingleInstance(dir.path()).lockPath());
        QVERIFY(held.tryLock(0));
        // The holder runs (this process): neither its pid nor its age frees it.
        QVERIFY(setModified(held.fileName(), QDateTime::currentSecsSinceEpoch() - 3600));
        SingleInstance second(dir.path());
        QVERIFY(!second.claim(200));
        qint64 pid = 0;
        QCOMPARE(second.holder(&pid), QCoreApplication::applicationName());
        QCOMPARE(pid, qint64(getpid()));
        held.unlock();
        QVERIFY(second.claim());
    }

    // Only the user may reach the socket; what is not a request to show (a
    // flood, a half line, a peer that goes) shows nothing, and the copy
    // still answers the next start.
    void onlyAShowRequestShows()
    {
        QTemporaryDir dir;
        SingleInstance first(dir.path());
        QVERIFY(first.claim());
        QSignalSpy shown(&first, &SingleInstance::activationRequested);
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(first.socketPath()).constData(), &info), 0);
        QCOMPARE(info.st_mode & 0777, mode_t(0600));

        for (const QByteArray &sent : {QByteArray(200, 'x'), QByteArray("sho"), QByteArray()}) {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            const QByteArray path = QFile::encodeName(first.socketPath());
            std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
            QCOMPARE(::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
            QCOMPARE(::write(fd, sent.constData(), size_t(sent.size())), ssize_t(sent.size()));
            ::close(fd);
        }
        QTest::qWait(100);
        QCOMPARE(shown.count(), 0);

        SingleInstance later(dir.path());
        QVERIFY(later.activateRunning(2000));
        QTRY_COMPARE(shown.count(), 1);
    }

    void copyThatDoesNotAnswerIsReported()
    {
        QTemporaryDir dir;
        QLockFile held(SingleInstance(dir.path()).lockPath());
        QVERIFY(held.tryLock(0));   // locked, but nobody listens
        SingleInstance second(dir.path());
        QVERIFY(!second.claim());
        QVERIFY(!second.activateRunning(300));
    }
};

QTEST_MAIN(TestInstance)
#include "tst_instance.moc"
