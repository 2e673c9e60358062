#pragma once

#include <QObject>

struct udev;
struct udev_monitor;
class QSocketNotifier;

// Reports hidraw devices coming and going, as a libudev monitor on the
// "hidraw" subsystem. Listens to udev's netlink group where a udev daemon runs
// and to the kernel's otherwise. Without either it stays silent.
class DeviceChangeWatcher : public QObject
{
    Q_OBJECT
public:
    explicit DeviceChangeWatcher(QObject *parent = nullptr);
    ~DeviceChangeWatcher() override;

    bool isListening() const { return monitor != nullptr; }

signals:
    void deviceChanged();

private:
    void drain();

    struct udev *context = nullptr;
    struct udev_monitor *monitor = nullptr;
    QSocketNotifier *notifier = nullptr;
};
