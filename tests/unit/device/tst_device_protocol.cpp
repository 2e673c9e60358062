// Frames, data-phase cutting, decoding and the device list, without any I/O.
#include "DevInfo.h"
#include "Protocol.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class tst_DeviceProtocol : public QObject
{
    Q_OBJECT
private slots:
    void outputReports_data();
    void outputReports();
    void failLine_data();
    void failLine();
    void firmware_data();
    void firmware();
    void notification_data();
    void notification();
    void writeFloor_data();
    void writeFloor();
    void matchInterfaces_data();
    void matchInterfaces();
    void embeddedList();
    void brokenList_data();
    void brokenList();
};

void tst_DeviceProtocol::outputReports_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("reportLength");
    QTest::addColumn<int>("reports");
    QTest::addColumn<int>("paddingInLast");

    QTest::newRow("128 in 64") << 128 << 64 << 2 << 0;
    QTest::newRow("64 in 64") << 64 << 64 << 1 << 0;
    QTest::newRow("64 in 128") << 64 << 128 << 1 << 64;
    QTest::newRow("128 in 48, last piece padded") << 128 << 48 << 3 << 16;
    QTest::newRow("report length 0") << 128 << 0 << 0 << 0;
    QTest::newRow("report length negative") << 64 << -64 << 0 << 0;
    QTest::newRow("report length beyond hidraw") << 64 << 5000 << 0 << 0;
    QTest::newRow("empty block") << 0 << 64 << 0 << 0;
}

void tst_DeviceProtocol::outputReports()
{
    QFETCH(int, n);
    QFETCH(int, reportLength);
    QFETCH(int, reports);
    QFETCH(int, paddingInLast);

    // Non-zero bytes everywhere, and a tail past the block that must never be sent.
    QByteArray block(256, '\0');
    // Bytes inside the block run from 1 to n, and n is at most 128 here, so none is zero. The tail
    // past n is 0xEE, so a report that reads beyond the block shows up as non-zero padding in the
    // checks below.
    for (int i = 0; i < block.size(); ++i)
        block[i] = char(i < n ? i + 1 : 0xEE);

    const QList<QByteArray> out =
        proto::outputReports(reinterpret_cast<const uchar *>(block.constData()), n, reportLength);
    // Refused input returns here, before the per-report checks, since out.last() would not exist.
    QCOMPARE(out.size(), reports);
    if (!reports)
        return;

    QByteArray payload;
    // Every report is reportLength data bytes behind a leading zero byte. Dropping that byte from
    // each report and joining them in order rebuilds the data stream.
    for (const QByteArray &r : out) {
        QCOMPARE(r.size(), reportLength + 1);
        QCOMPARE(r.at(0), '\0');
        payload += r.mid(1);
    }
    // The block in order, bytes 0.. first, then zero padding only.
    QCOMPARE(payload.left(n), block.left(n));
    QCOMPARE(payload.mid(n), QByteArray(payload.size() - n, '\0'));
    // The last report holds n - (reports-1)*min(n, reportLength) data bytes, and the rest of it is
    // padding. For 128 in 48 that is 128 - 2*48 = 32 data bytes, so 48 - 32 = 16 padding. For 64
    // in 128 the min is 64, so the padding is 128 - 64 = 64.
    QCOMPARE(out.last().size() - 1 - (n - (reports - 1) * qMin(n, reportLength)), paddingInLast);
}

void tst_DeviceProtocol::failLine_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("line");
    const char *writing[][2] = {
        {"\x02", "cmd Failed 02"}, {"\x04", "cmd Failed 04"}, {"\x08", "cmd Failed 08"},
        {"\x09", "cmd Failed 09"}, {"\x0C", "cmd Failed 0C"}, {"\x0D", "cmd Failed 0D"},
        {"\x0F", "cmd Failed 0F"}, {"\x10", "cmd Failed 10"}, {"\x12", "cmd Failed 12"},
        {"\x13", "cmd Failed 13"}, {"\x1C", "cmd Failed 1C"}, {"\x1D", "cmd Failed 1D"},
        {"\x21", "cmd Failed 21"}, {"\x30", "cmd Failed 30"},
    };
    // The row name is the expected line, and the code is the table entry's single byte read as
    // unsigned.
    for (const auto &w : writing)
        QTest::newRow(w[1]) << int(uchar(w[0][0])) << QString::fromLatin1(w[1]);
    for (int code : {0x80, 0x82, 0x84, 0x88, 0x8C, 0x8D, 0x90, 0x92, 0xA1, 0xB0})
        QTest::addRow("read %02X", code) << code << QStringLiteral("cmd Failed");
}

void tst_DeviceProtocol::failLine()
{
    QFETCH(int, code);
    QFETCH(QString, line);
    // failLine is only checked for codes that commandInfo knows.
    QVERIFY(proto::commandInfo(uchar(code)));
    QCOMPARE(proto::failLine(uchar(code)), line);
}

void tst_DeviceProtocol::firmware_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("version");
    QTest::addColumn<int>("mode");
    QTest::newRow("0123 mode 3") << QByteArray::fromHex("008001230600000000") << 0x0123 << 3;
    QTest::newRow("mode keeps two bits") << QByteArray::fromHex("00800000ff00000000") << 0 << 3;
    QTest::newRow("mode 1, bit 0 ignored") << QByteArray::fromHex("0080ffff0300000000") << 0xFFFF << 1;
}

void tst_DeviceProtocol::firmware()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, version);
    QFETCH(int, mode);
    proto::Frame f;
    std::memcpy(f.data(), reply.constData(), f.size());
    const proto::Firmware fw = proto::decodeFirmware(f);
    QCOMPARE(int(fw.version), version);
    QCOMPARE(int(fw.mode), mode);
}

void tst_DeviceProtocol::notification_data()
{
    QTest::addColumn<QByteArray>("report");
    QTest::addColumn<int>("got");
    QTest::addColumn<QVariantList>("ledType");   // empty: nothing to deliver
    const QByteArray r = QByteArray::fromHex("aabbccdd0102030405060799");
    // The seven expected values are the bytes after the first four, and the last byte is not among
    // them.
    QTest::newRow("12 bytes") << r << 12 << QVariantList{1, 2, 3, 4, 5, 6, 7};
    // Bytes of 0x80 and up must come out as 128 to 255, not as negative numbers.
    QTest::newRow("high bytes stay unsigned")
        << QByteArray::fromHex("00000000ff80ff80ff80ff00") << 12
        << QVariantList{255, 128, 255, 128, 255, 128, 255};
    QTest::newRow("short report") << r << 11 << QVariantList{};
    QTest::newRow("time-out") << r << 0 << QVariantList{};
    QTest::newRow("error") << r << -1 << QVariantList{};
}

void tst_DeviceProtocol::notification()
{
    QFETCH(QByteArray, report);
    QFETCH(int, got);
    QFETCH(QVariantList, ledType);
    const auto values =
        proto::decodeNotification(reinterpret_cast<const uchar *>(report.constData()), got);
    // Decoding must succeed exactly when the row expects values.
    QCOMPARE(values.has_value(), !ledType.isEmpty());
    if (values)
        QCOMPARE(*values, ledType);
}

void tst_DeviceProtocol::writeFloor_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("reportLength");
    QTest::addColumn<int>("floorMs");
    QTest::newRow("30H: 50 ms + one report") << 0x30 << 64 << 58;
    QTest::newRow("12H: 8 ms + two reports") << 0x12 << 64 << 24;
    QTest::newRow("08H: nothing") << 0x08 << 64 << 0;
    QTest::newRow("02H: 8 ms") << 0x02 << 64 << 8;
    QTest::newRow("0CH with 48-byte reports") << 0x0C << 48 << 32;
    QTest::newRow("reading command") << 0x8C << 64 << 0;
}

void tst_DeviceProtocol::writeFloor()
{
    QFETCH(int, code);
    QFETCH(int, reportLength);
    QFETCH(int, floorMs);
    QCOMPARE(proto::writeFloorMs(uchar(code), reportLength), floorMs);
}

using Walk = QList<proto::EnumEntry>;
// Registers the list type so QFETCH can carry it as a test column.
Q_DECLARE_METATYPE(Walk)

void tst_DeviceProtocol::matchInterfaces_data()
{
    QTest::addColumn<Walk>("walk");
    // Empty paths in both columns mean matchInterfaces must find no keyboard at all.
    QTest::addColumn<QString>("cmdPath");     // both empty: no keyboard
    QTest::addColumn<QString>("inputPath");

    // The command and input entries differ only in usage page, matching usagePage and usagePage2
    // of the embedded description. keys has a different usage page and otherVendor a different
    // vid, so neither may be picked.
    const proto::EnumEntry cmdA{"/dev/hidraw1", 0x04d9, 0xa1cd, 0xff01, 0x0001};
    const proto::EnumEntry inA{"/dev/hidraw2", 0x04d9, 0xa1cd, 0xff02, 0x0001};
    const proto::EnumEntry cmdB{"/dev/hidraw5", 0x04d9, 0xa1cd, 0xff01, 0x0001};
    const proto::EnumEntry inB{"/dev/hidraw6", 0x04d9, 0xa1cd, 0xff02, 0x0001};
    const proto::EnumEntry keys{"/dev/hidraw0", 0x04d9, 0xa1cd, 0x0001, 0x0006};
    const proto::EnumEntry otherVendor{"/dev/hidraw9", 0x1234, 0xa1cd, 0xff01, 0x0001};

    QTest::newRow("nothing attached") << Walk{} << QString() << QString();
    QTest::newRow("both interfaces") << Walk{keys, cmdA, inA} << cmdA.path << inA.path;
    // The order of the walk does not matter for pairing.
    QTest::newRow("input first") << Walk{inA, keys, cmdA} << cmdA.path << inA.path;
    // A keyboard counts as present only when both of its interfaces are found; either one alone
    // gives nothing.
    QTest::newRow("command only is absent") << Walk{keys, cmdA} << QString() << QString();
    QTest::newRow("input only is absent") << Walk{inA} << QString() << QString();
    // With two keyboards, the later entry of each kind wins.
    QTest::newRow("two keyboards: last of each") << Walk{cmdA, inA, inB, cmdB} << cmdB.path << inB.path;
    QTest::newRow("other vendor ignored") << Walk{cmdA, inA, otherVendor} << cmdA.path << inA.path;
}

void tst_DeviceProtocol::matchInterfaces()
{
    QFETCH(Walk, walk);
    QFETCH(QString, cmdPath);
    QFETCH(QString, inputPath);

    // value(0) yields a default DevInfo if the list is empty, so a missing resource fails the
    // comparisons instead of crashing.
    const DevInfo d = readDevInfoList(QStringLiteral(":/DevInfo.ini"), {}).value(0);
    const auto found = proto::matchInterfaces(d, walk);
    QCOMPARE(found.has_value(), !cmdPath.isEmpty());
    if (found) {
        QCOMPARE(found->cmdPath, cmdPath);
        QCOMPARE(found->inputPath, inputPath);
    }

    // A description with ids that did not parse matches nothing at all.
    DevInfo zero = d;
    // This is the same walk with only vid cleared, so every row, including those that matched,
    // must now give nothing.
    zero.vid = 0;
    QVERIFY(!proto::matchInterfaces(zero, walk));
}

void tst_DeviceProtocol::embeddedList()
{
    // The resource is compared byte for byte, CRLF line ends included, so the parsed values below
    // are known to come from exactly this text.
    QFile f(QStringLiteral(":/DevInfo.ini"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(),
             QByteArray("; type 0: Keyboard, type 1: Mouse\r\n[common]\r\ntotal = 1\r\n\r\n"
                        "[0]\r\nvid = 04d9\r\npid = a1cd\r\nusagePage = ff01\r\nusage = 0001\r\n"
                        "usagePage2 = ff02\r\nusage2 = 0001\r\nmodelName = D8-EZEDIROZ\r\n"
                        "reportLength = 64\r\n"));

    const QList<DevInfo> list =
        readDevInfoList(QStringLiteral(":/DevInfo.ini"), {QStringLiteral("Korvan K1")});
    QCOMPARE(list.size(), 1);
    const DevInfo &d = list.first();
    QCOMPARE(d.vid, quint16(0x04d9));
    QCOMPARE(d.pid, quint16(0xa1cd));
    QCOMPARE(d.usagePage, quint16(0xff01));
    QCOMPARE(d.usage, quint16(0x0001));
    QCOMPARE(d.usagePage2, quint16(0xff02));
    QCOMPARE(d.usage2, quint16(0x0001));
    QCOMPARE(d.name, QStringLiteral("Korvan K1"));
    QCOMPARE(d.reportLength, quint32(64));

    // With no names given, the name stays empty.
    QCOMPARE(readDevInfoList(QStringLiteral(":/DevInfo.ini"), {}).first().name, QString());
}

void tst_DeviceProtocol::brokenList_data()
{
    // Rows give the file text, a null array meaning no file, then the expected entry count and the
    // vid and reportLength of the first entry. A number that does not parse, or does not fit,
    // reads as 0.
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("vid");
    QTest::addColumn<uint>("reportLength");

    QTest::newRow("missing file") << QByteArray() << 0 << 0 << 0u;
    // total decides the count, so groups missing from the file still yield entries with default
    // fields.
    QTest::newRow("more descriptions than groups")
        << QByteArray("[common]\ntotal=3\n[0]\nvid=04d9\nreportLength=64\n") << 3 << 0x04d9 << 64u;
    QTest::newRow("vid not hexadecimal")
        << QByteArray("[common]\ntotal=1\n[0]\nvid=zz04\nreportLength=abc\n") << 1 << 0 << 0u;
    QTest::newRow("vid beyond 16 bits")
        << QByteArray("[common]\ntotal=1\n[0]\nvid=104d9\nreportLength=-1\n") << 1 << 0 << 0u;
    // A negative total yields no entries, even though group 0 exists.
    QTest::newRow("negative total") << QByteArray("[common]\ntotal=-5\n[0]\nvid=1\n") << 0 << 0 << 0u;
    // A huge total is capped at 256 entries.
    QTest::newRow("runaway total")
        << QByteArray("[common]\ntotal=2000000000\n[0]\nvid=1\n") << 256 << 1 << 0u;
    static const char noise[] = "\x00\xff[[[=\n\x01total=\xfe";
    QTest::newRow("binary noise") << QByteArray(noise, sizeof noise - 1) << 0 << 0 << 0u;
}

void tst_DeviceProtocol::brokenList()
{
    QFETCH(QByteArray, ini);
    QFETCH(int, count);
    QFETCH(int, vid);
    QFETCH(uint, reportLength);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("DevInfo.ini"));
    // A null array writes no file at all, which is not the same as an empty file.
    if (!ini.isNull()) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(ini);
    }
    // Only two names are passed, so any third entry must get an empty name.
    const QList<DevInfo> list = readDevInfoList(path, {QStringLiteral("a"), QStringLiteral("b")});
    QCOMPARE(list.size(), count);
    if (!count)
        return;
    QCOMPARE(int(list.first().vid), vid);
    QCOMPARE(list.first().reportLength, reportLength);
    QCOMPARE(list.first().name, QStringLiteral("a"));
    // Entry 2 has neither a group in the file nor a name, so its fields stay at their defaults.
    if (count > 2) {
        QCOMPARE(list.at(1).name, QStringLiteral("b"));
        QCOMPARE(list.at(2).name, QString());
        QCOMPARE(list.at(2).vid, quint16(0));
    }
}

QTEST_GUILESS_MAIN(tst_DeviceProtocol)
#include "tst_device_protocol.moc"
