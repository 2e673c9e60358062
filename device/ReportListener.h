#pragma once

#include "DeviceTable.h"
#include "TaskCounter.h"

#include <QMutex>
#include <QVariantList>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>

// The report listener: a long-running pool task that reads the notification
// reports of the keyboard's input interface, reopening it for every read, and
// hands their lighting values on. Its failure to reopen the interface is how
// a removed keyboard is noticed first.
class ReportListener
{
public:
    explicit ReportListener(DeviceTable &devices);
    ~ReportListener();
    ReportListener(const ReportListener &) = delete;
    ReportListener &operator=(const ReportListener &) = delete;

    // Stops a running listener, then starts one on row did (GUI thread).
    void start(uint did);
    // Clears the run flag and waits until the task has ended: at most one
    // read time-out, less when it backs off after a failed read.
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

    static constexpr int kReadMs = 500;

private:
    void deliver(const QVariantList &ledType);
    // The listener could not reopen the input interface it had open.
    void logInputLost(const QString &path);

    DeviceTable &devices;
    hid_device *handle = nullptr;
    std::atomic<bool> run{false};
    TaskCounter tasks;
    // Wakes a listener that backs off after a failed read when it is stopped.
    std::mutex stopLock;
    std::condition_variable stopped;
    mutable QMutex sinkLock;
    LightingSink sink;
};
