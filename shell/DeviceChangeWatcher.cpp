/*
 * Turns libudev's hidraw events into one deviceChanged signal per burst. The constructor opens a
 * udev context and a netlink monitor filtered to hidraw, and a socket notifier on the monitor's
 * descriptor calls drain. Any failed setup step leaves monitor null, and then nothing is ever
 * signalled.
 */
#include "DeviceChangeWatcher.h"

#include <QFileInfo>
#include <QSocketNotifier>

#include <libudev.h>

DeviceChangeWatcher::DeviceChangeWatcher(QObject *parent) : QObject(parent)
{
    context = udev_new();
    if (!context)
        return;
    // Events reach the "udev" group only after the daemon has processed them.
    const char *group = QFileInfo::exists(QStringLiteral("/run/udev/control")) ? "udev" : "kernel";
    monitor = udev_monitor_new_from_netlink(context, group);
    if (monitor
        && (udev_monitor_filter_add_match_subsystem_devtype(monitor, "hidraw", nullptr) < 0
            || udev_monitor_enable_receiving(monitor) < 0)) {
        // A monitor that cannot filter or receive is released, so isListening reports false
        // instead of a half-set monitor.
        udev_monitor_unref(monitor);
        monitor = nullptr;
    }
    if (!monitor)
        return;
    notifier = new QSocketNotifier(udev_monitor_get_fd(monitor), QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &DeviceChangeWatcher::drain);
}

DeviceChangeWatcher::~DeviceChangeWatcher()
{
    // The notifier goes before the monitor is released, so it no longer watches the monitor's
    // descriptor.
    delete notifier;
    if (monitor)
        udev_monitor_unref(monitor);
    if (context)
        udev_unref(context);
}

void DeviceChangeWatcher::drain()
{
    // The monitor's socket is non-blocking: take every queued event, report once.
    bool any = false;
    while (udev_device *device = udev_monitor_receive_device(monitor)) {
        udev_device_unref(device);
        any = true;
    }
    if (any)
        emit deviceChanged();
}
