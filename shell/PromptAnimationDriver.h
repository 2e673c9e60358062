#pragma once

#include <QAnimationDriver>
#include <QBasicTimer>

// Qt's own driver gives animations their first step one whole interval after
// they start, so what an animation starts from (a fade from nothing, say)
// stays on screen for a frame the user waits through. This one steps them
// 1 ms after they start and then at the usual interval.
class PromptAnimationDriver : public QAnimationDriver
{
public:
    static constexpr int kIntervalMs = 16;

    using QAnimationDriver::QAnimationDriver;

    // The wait before the next step: 1 ms right after a start, then the
    // interval; -1 while stopped.
    int nextStepMs() const { return timer.isActive() ? stepMs : -1; }

protected:
    void start() override;
    void stop() override;
    void timerEvent(QTimerEvent *event) override;

private:
    QBasicTimer timer;
    int stepMs = kIntervalMs;
};
