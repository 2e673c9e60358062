// The undo steps: newest first across profiles, and each profile keeps its
// newest steps when it has too many.
#include "ProfileHistory.h"

#include <QtTest>

class TestProfileHistory : public QObject
{
    Q_OBJECT
private slots:
    void newestFirstAndBoundedPerProfile();
};

void TestProfileHistory::newestFirstAndBoundedPerProfile()
{
    ProfileHistory history;
    QVERIFY(!history.takeLast());
    const int total = ProfileHistory::kStepsPerProfile + 5;
    for (int i = 0; i < total; ++i) {
        history.push(0, QByteArray::number(i));
        if (i % 10 == 0)
            history.push(1, "one-" + QByteArray::number(i));
    }
    QCOMPARE(history.stepsOf(0), ProfileHistory::kStepsPerProfile);
    QCOMPARE(history.stepsOf(1), 3);

    QList<QByteArray> zero;
    while (auto step = history.takeLast()) {
        if (step->first == 0)
            zero.prepend(step->second);
        else
            QVERIFY(step->second.startsWith("one-"));
    }
    // The five oldest of profile 0 went; profile 1's steps were not pushed out.
    QCOMPARE(zero.first(), QByteArray("5"));
    QCOMPARE(zero.last(), QByteArray::number(total - 1));
    QVERIFY(history.isEmpty());
}

QTEST_MAIN(TestProfileHistory)
#include "tst_profile_history.moc"
