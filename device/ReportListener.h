#pragma once

#include "DeviceTable.h"
#include "TaskCounter.h"

#include <QMutex>
#include <QVariantList>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>

#include <pthread.h>

// The report listener: a long-running pool task that reads the notification
// reports of the keyboard's input interface and hands their lighting values
// on. It waits in one read without a time-out, so nothing wakes while the
// keyboard says nothing: a removal ends that read (then the failure to open
// the interface again is how a removed keyboard is noticed first), and
// stop() ends it with a signal to the listener's thread.
class ReportListener
{
public:
    explicit ReportListener(DeviceTable &devices);
    ~ReportListener();
    ReportListener(const ReportListener &) = delete;
    ReportListener &operator=(const ReportListener &) = delete;

    // Stops a running listener, then starts one on row did (GUI thread).
    void start(uint did);
    // Clears the run flag, interrupts the listener's read and waits until
    // the task has ended.
    void stop();
    // A task is still on the pool (it may have stopped itself; then this
    // turns false once it has fully ended).
    bool running() const { return !tasks.isIdle(); }

    // The loop itself, on the pool thread.
    void listen(uint did);
    hid_device *open(int index);
    void close();

    // Called on the listener's pool thread with the seven lighting values of
    // a notification report.
    using LightingSink = std::function<void(const QVariantList &ledType)>;
    void setLightingSink(LightingSink sink);

    // After a failed read the listener waits this long before it opens the
    // interface again (a handle that opens but fails every read would
    // otherwise spin); stop() ends the pause at once.
    static constexpr int kRetryMs = 500;

private:
    void deliver(const QVariantList &ledType);
    // The listener could not reopen the input interface it had open.
    void logInputLost(const QString &path);

    DeviceTable &devices;
    hid_device *handle = nullptr;
    std::atomic<bool> run{false};
    // The listener's thread while it waits in its read (guarded by stopLock):
    // only then may stop() interrupt it, never the pool's other work.
    pthread_t reader{};
    bool reading = false;
    TaskCounter tasks;
    // Wakes a listener that backs off after a failed read when it is stopped.
    std::mutex stopLock;
    std::condition_variable stopped;
    mutable QMutex sinkLock;
    LightingSink sink;
};
