/*
 * Steps animations on its own precise timer: start ticks after 1 ms, and that first tick moves the
 * timer to kIntervalMs.
 */
#include "PromptAnimationDriver.h"

#include <QTimerEvent>

void PromptAnimationDriver::start()
{
    // One millisecond in: a step at zero moves nothing.
    stepMs = 1;
    timer.start(stepMs, Qt::PreciseTimer, this);
    QAnimationDriver::start();
}

void PromptAnimationDriver::stop()
{
    timer.stop();
    QAnimationDriver::stop();
}

void PromptAnimationDriver::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != timer.timerId()) {
        QAnimationDriver::timerEvent(event);
        return;
    }
    // True only on the first tick after a start.
    if (stepMs != kIntervalMs) {
        stepMs = kIntervalMs;
        timer.start(stepMs, Qt::PreciseTimer, this);
    }
    advance();
}
