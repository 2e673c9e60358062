/*
 * Keeps the table of rows, one per description, that several threads read. rebuild builds a fresh
 * table and swaps it in under the lock, bumping generation each time. Only row 0 can get paths:
 * the first description's ids are enumerated and matched by proto::matchInterfaces. open reads a
 * path together with its generation. On a failed open it clears that path only if no rebuild has
 * happened since, then calls the rescan sink.
 */
#include "DeviceTable.h"

#include "Protocol.h"

#include <hidapi.h>

#include <QFile>
#include <QMutexLocker>

#include <climits>

void DeviceTable::rebuild(const QList<DevInfo> &list)
{
    QList<DeviceEntry> table;
    table.reserve(list.size());
    // Every description gets a row with empty paths, so an index stays valid even when nothing is
    // attached.
    for (int i = 0; i < list.size(); ++i) {
        DeviceEntry row;
        row.index = i;
        row.name = list.at(i).name;
        table.append(row);
    }

    // Zero ids would make hid_enumerate list every device; they match nothing.
    if (!list.isEmpty() && list.first().vid != 0 && list.first().pid != 0) {
        const DevInfo &d = list.first();
        QList<proto::EnumEntry> attached;
        hid_device_info *all = hid_enumerate(d.vid, d.pid);
        for (const hid_device_info *dev = all; dev; dev = dev->next) {
            if (dev->path) {
                attached.append({QFile::decodeName(dev->path), dev->vendor_id, dev->product_id,
                                 dev->usage_page, dev->usage});
            }
        }
        hid_free_enumeration(all);

        if (const auto found = proto::matchInterfaces(d, attached)) {
            DeviceEntry &row = table.first();
            row.index = 0;
            row.name = d.name;
            row.cmdPath = found->cmdPath;
            row.inputPath = found->inputPath;
            // The length is clamped so that a huge quint32 from the INI cannot turn negative when
            // stored as an int.
            row.reportLength = int(qMin<quint32>(d.reportLength, quint32(INT_MAX)));
        }
    }

    // Enumeration and matching run without the lock, so readers never wait on hid_enumerate; only
    // the swap is locked.
    QMutexLocker locker(&lock);
    devices.swap(table);
    // This increments on every rebuild, even an identical one, so a clear requested against an
    // earlier table is ignored.
    ++generation;
}

QList<DeviceEntry> DeviceTable::rows() const
{
    QMutexLocker locker(&lock);
    return devices;
}

QString DeviceTable::path(int index, Interface which) const
{
    return pathOf(index, which, nullptr);
}

QString DeviceTable::pathOf(int index, Interface which, quint64 *generationOut) const
{
    QMutexLocker locker(&lock);
    if (generationOut)
        *generationOut = generation;
    if (index < 0 || index >= devices.size())
        return QString();
    const DeviceEntry &row = devices.at(index);
    return which == Interface::Input ? row.inputPath : row.cmdPath;
}

void DeviceTable::clearPath(int index, Interface which, quint64 of)
{
    QMutexLocker locker(&lock);
    // A stale generation or an out-of-range index makes this a no-op.
    if (of != generation || index < 0 || index >= devices.size())
        return;
    DeviceEntry &row = devices[index];
    (which == Interface::Input ? row.inputPath : row.cmdPath).clear();
}

int DeviceTable::reportLength(int index) const
{
    QMutexLocker locker(&lock);
    if (index < 0 || index >= devices.size())
        return 0;
    return devices.at(index).reportLength;
}

hid_device *DeviceTable::open(int index, Interface which, hid_device *&held)
{
    quint64 of = 0;
    const QString path = pathOf(index, which, &of);
    if (path.isEmpty())
        return nullptr;
    // The handle in held is closed before the new open, so this slot never holds two handles at
    // once.
    close(held);
    hid_device *handle = hid_open_path(QFile::encodeName(path).constData());
    if (!handle) {
        // Gone until the next scan finds it again, which is asked for now. The
        // scan tells what it finds; this is no transfer failure of its own.
        clearPath(index, which, of);
        askRescan();
        return nullptr;
    }
    // A value of 0 puts the handle in blocking mode.
    hid_set_nonblocking(handle, 0);
    held = handle;
    return handle;
}

void DeviceTable::close(hid_device *&held)
{
    if (held) {
        hid_close(held);
        held = nullptr;
    }
}

void DeviceTable::setRescanSink(RescanSink sink)
{
    QMutexLocker locker(&lock);
    rescanSink = std::move(sink);
}

void DeviceTable::askRescan()
{
    // The sink is copied under the lock and called outside it, so a sink that rebuilds the table
    // or replaces itself can take the lock without deadlocking.
    RescanSink sink;
    {
        QMutexLocker locker(&lock);
        sink = rescanSink;
    }
    if (sink)
        sink();
}
