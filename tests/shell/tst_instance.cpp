#include "SingleInstance.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/wait.h>
#include <unistd.h>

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
