#include "ReportListener.h"

#include "KeyboardStatus.h"
#include "PoolTask.h"
#include "Protocol.h"

#include <hidapi.h>

#include <QDebug>
#include <QFile>
#include <QMutexLocker>
#include <QThreadPool>

#include <climits>
#include <csignal>
#include <cstring>

ReportListener::ReportListener(DeviceTable &table) : devices(table) {}

ReportListener::~ReportListener()
{
    // A task still running would use this object after it is gone.
    stop();
}

void ReportListener::start(uint did)
{
    stop();
    run.store(true);
    tasks.enter();
    runOnPool([this, did] {
        // The listener lives as long as the keyboard; hand its pool slot back
        // so writing transfers never queue behind it on a small pool.
        QThreadPool::globalInstance()->releaseThread();
        listen(did);
        QThreadPool::globalInstance()->reserveThread();
        tasks.leave();
    });
}

namespace {

// Interrupts the listener's read: its handler does nothing, and without
// SA_RESTART the read returns EINTR instead of going on.
int wakeSignal()
{
    static const int sig = [] {
        const int n = SIGRTMIN + 4;
        struct sigaction action = {};
        action.sa_handler = [](int) {};
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0;
        sigaction(n, &action, nullptr);
        return n;
    }();
    return sig;
}

// How often stop() repeats the signal: one sent just before the read began
// finds nothing to interrupt.
constexpr std::chrono::milliseconds kWakeRepeat{20};

} // namespace

void ReportListener::stop()
{
    const int sig = wakeSignal();
    {
        std::lock_guard<std::mutex> lock(stopLock);
        run.store(false);
    }
    stopped.notify_all();
    // Wait for a listener that cleared its own flag and is still on its way
    // out: two listeners must never share the handle.
    while (!tasks.waitIdleFor(kWakeRepeat)) {
        std::lock_guard<std::mutex> lock(stopLock);
        if (reading)
            pthread_kill(reader, sig);
    }
}

hid_device *ReportListener::open(int index)
{
    return devices.open(index, DeviceTable::Interface::Input, handle);
}

void ReportListener::close()
{
    DeviceTable::close(handle);
}

void ReportListener::listen(uint did)
{
    const int index = did > uint(INT_MAX) ? -1 : int(did);
    const QString path = devices.path(index, DeviceTable::Interface::Input);
    if (path.isEmpty())
        return;

    wakeSignal();
    uchar report[proto::kNotificationSize];
    hid_device *input = nullptr;
    bool opened = false;
    while (run.load()) {
        if (!input) {
            // A failed open has already cleared the input path.
            input = open(index);
            if (!input) {
                // A keyboard that never opened was not removed: the scan's
                // status has said why. One still listed lost its permission,
                // not its cable.
                if (opened)
                    logInputLost(path);
                run.store(false);
                return;
            }
            opened = true;
        }
        std::memset(report, 0, sizeof report);
        {
            std::lock_guard<std::mutex> lock(stopLock);
            if (!run.load())
                break;
            reader = pthread_self();
            reading = true;
        }
        const int got = hid_read_timeout(input, report, sizeof report, -1);
        {
            std::lock_guard<std::mutex> lock(stopLock);
            reading = false;
        }
        if (const auto ledType = proto::decodeNotification(report, got))
            deliver(*ledType);
        if (got >= 0)
            continue;
        // Removed, stopped, or a handle that fails its reads: opened again
        // after a pause, which ends at once when the listener is stopped.
        close();
        input = nullptr;
        std::unique_lock<std::mutex> lock(stopLock);
        stopped.wait_for(lock, std::chrono::milliseconds(kRetryMs), [this] { return !run.load(); });
    }
    close();
}

void ReportListener::logInputLost(const QString &path)
{
    const wchar_t *text = hid_error(nullptr);
    const QString error = text ? QString::fromWCharArray(text) : QString();
    const QByteArray wanted = QFile::encodeName(path);
    bool listed = false;
    hid_device_info *all = hid_enumerate(0, 0);
    for (const hid_device_info *dev = all; dev && !listed; dev = dev->next)
        listed = dev->path && wanted == dev->path;
    hid_free_enumeration(all);
    if (listed)
        qDebug().noquote() << KeyboardStatus{KeyboardStatus::State::NotAccessible, error}.text();
    else
        qDebug("Device removed");
}

void ReportListener::setLightingSink(LightingSink lightingSink)
{
    QMutexLocker lock(&sinkLock);
    sink = std::move(lightingSink);
}

void ReportListener::deliver(const QVariantList &ledType)
{
    LightingSink current;
    {
        QMutexLocker lock(&sinkLock);
        current = sink;
    }
    if (current)
        current(ledType);
}
