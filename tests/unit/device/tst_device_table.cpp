// The link's device table on its own, against the simulated keyboard: what a
// failed open does to the paths and who hears of it.
#include "DevInfo.h"
#include "DeviceTable.h"
#include "korvan_sim.h"

#include <hidapi.h>

#include <QtTest>

Q_DECLARE_METATYPE(DeviceTable::Interface)

namespace {

QList<DevInfo> descriptions()
{
    return readDevInfoList(QStringLiteral(":/DevInfo.ini"), {});
}

// A table that has scanned the simulated keyboard and counts rescan requests.
struct Table {
    DeviceTable table;
    int rescans = 0;
    Table()
    {
        table.rebuild(descriptions());
        table.setRescanSink([this] { ++rescans; });
    }
};

} // namespace

class tst_DeviceTable : public QObject
{
    Q_OBJECT
private slots:
    void init() { ksim::reset(); }
    void failedOpen_data();
    void failedOpen();
    void emptyPath();
};

void tst_DeviceTable::failedOpen_data()
{
    QTest::addColumn<DeviceTable::Interface>("which");
    QTest::addColumn<DeviceTable::Interface>("other");
    QTest::newRow("command") << DeviceTable::Interface::Command << DeviceTable::Interface::Input;
    QTest::newRow("input") << DeviceTable::Interface::Input << DeviceTable::Interface::Command;
}

// The failed interface is absent until the next scan, the other one is not
// touched, the handle held before is closed and one rescan is asked for.
void tst_DeviceTable::failedOpen()
{
    QFETCH(DeviceTable::Interface, which);
    QFETCH(DeviceTable::Interface, other);
    Table t;
    const QString otherPath = t.table.path(0, other);
    QVERIFY(!otherPath.isEmpty());

    hid_device *held = nullptr;
    QVERIFY(t.table.open(0, which, held));
    QVERIFY(held);

    ksim::faultOpenError(true);
    QVERIFY(!t.table.open(0, which, held));
    QCOMPARE(held, nullptr);
    QVERIFY(t.table.path(0, which).isEmpty());
    QCOMPARE(t.table.path(0, other), otherPath);
    QCOMPARE(t.rescans, 1);

    // Absent now: no further open is tried, so nothing more is asked for.
    ksim::clearFaults();
    QVERIFY(!t.table.open(0, which, held));
    QCOMPARE(t.rescans, 1);

    t.table.rebuild(descriptions());
    QVERIFY(t.table.open(0, which, held));
    DeviceTable::close(held);
    QCOMPARE(held, nullptr);
}

// A row without the path (or no such row) leaves the caller's handle alone.
void tst_DeviceTable::emptyPath()
{
    Table t;
    hid_device *held = nullptr;
    QVERIFY(t.table.open(0, DeviceTable::Interface::Command, held));
    hid_device *const open = held;

    for (int index : {1, -1})
        QVERIFY(!t.table.open(index, DeviceTable::Interface::Input, held));
    ksim::unplug();
    t.table.rebuild(descriptions());
    QVERIFY(!t.table.open(0, DeviceTable::Interface::Input, held));
    QCOMPARE(held, open);
    QCOMPARE(t.rescans, 0);
    DeviceTable::close(held);
}

QTEST_GUILESS_MAIN(tst_DeviceTable)
#include "tst_device_table.moc"
