#include "PromptAnimationDriver.h"

#include <QVariantAnimation>
#include <QtTest>

class TestAnimationDriver : public QObject
{
    Q_OBJECT

private slots:
    void init() { driver.install(); }
    void cleanup() { driver.uninstall(); }

    // Qt's own driver leaves a started animation where it began for a whole
    // interval (16 ms); this one steps it after 1 ms, then at the interval.
    void firstStepComesAtOnce()
    {
        QCOMPARE(driver.nextStepMs(), -1);
        QVariantAnimation animation;
        fromZeroToOne(animation, 1000);
        int steps = 0;
        connect(&animation, &QVariantAnimation::valueChanged, this, [&steps] { ++steps; });
        connect(&driver, &QAnimationDriver::started, this, [this] { firstWait = driver.nextStepMs(); });
        animation.start();
        QTRY_VERIFY(steps > 0 && animation.currentTime() > 0);
        QCOMPARE(firstWait, 1);
        QCOMPARE(driver.nextStepMs(), PromptAnimationDriver::kIntervalMs);
    }

    // After the first step the usual interval holds: no busy stepping.
    void laterStepsKeepTheInterval()
    {
        QVariantAnimation animation;
        fromZeroToOne(animation, 1000);
        int steps = 0;
        connect(&animation, &QVariantAnimation::valueChanged, this, [&steps] { ++steps; });
        QElapsedTimer clock;
        clock.start();
        animation.start();
        QTest::qWait(160);
        const qint64 waited = clock.elapsed();
        QVERIFY2(steps <= waited / PromptAnimationDriver::kIntervalMs + 3,
                 qPrintable(QStringLiteral("%1 steps in %2 ms").arg(steps).arg(waited)));
        QVERIFY(steps >= 2);
    }

    // With nothing left to animate the driver stops and its timer with it.
    void stopsWhenTheAnimationsEnd()
    {
        QTRY_VERIFY(!driver.isRunning());
        QVariantAnimation animation;
        fromZeroToOne(animation, 30);
        animation.start();
        QTRY_COMPARE(animation.state(), QAbstractAnimation::Stopped);
        QTRY_VERIFY(!driver.isRunning());
        QCOMPARE(driver.nextStepMs(), -1);
    }

private:
    static void fromZeroToOne(QVariantAnimation &animation, int ms)
    {
        animation.setStartValue(0.0);
        animation.setEndValue(1.0);
        animation.setDuration(ms);
    }

    PromptAnimationDriver driver;
    int firstWait = 0;
};

QTEST_GUILESS_MAIN(TestAnimationDriver)
#include "tst_animation_driver.moc"
