#pragma once

#include "DevInfo.h"

#include <QList>
#include <QMutex>
#include <QString>

#include <functional>

struct hid_device_;
typedef struct hid_device_ hid_device;

// The link's device table: one row per description; row 0 carries the paths
// of the two interfaces of an attached keyboard. The GUI thread rebuilds it
// while the listener and pool transfers read it, so every access locks.
class DeviceTable
{
public:
    enum class Interface { Command, Input };

    // Starts a new table from the descriptions and the attached devices and
    // replaces the old one with it.
    void rebuild(const QList<DevInfo> &list);
    QList<DeviceEntry> rows() const;   // snapshot
    QString path(int index, Interface which) const;
    int reportLength(int index) const;

    // Opens row index's interface for blocking reads into held, closing what
    // held had open first. An empty path gives null and leaves held alone. A
    // failed open clears the path until the next scan and asks for that scan.
    hid_device *open(int index, Interface which, hid_device *&held);
    static void close(hid_device *&held);

    // Called, from any thread, when an interface that the table lists could
    // not be opened.
    using RescanSink = std::function<void()>;
    void setRescanSink(RescanSink sink);

private:
    // The generation ties a path to the table it came from, so a late
    // failure on an old table never clears a path that a newer scan found.
    QString pathOf(int index, Interface which, quint64 *generation) const;
    void clearPath(int index, Interface which, quint64 generation);
    void askRescan();

    mutable QMutex lock;
    QList<DeviceEntry> devices;
    quint64 generation = 0;
    RescanSink rescanSink;
};
