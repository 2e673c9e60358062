// Hid_Thread against the simulated keyboard: the wire image of every command,
// what the reading commands return, failures, ordering, pacing and the listener.
#include "DevInfo.h"
#include "Hid_Thread.h"
#include "korvan_sim.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QtTest>

#include <functional>

namespace {

// Guards debugLines, because debug messages can arrive from the listener's pool thread while the
// test thread reads or clears the list.
QMutex logLock;
// Collects the qDebug text logged since the last takeLines; tests use it to require exactly one
// expected line on a failure, or none on success.
QStringList debugLines;
// Holds the handler that was installed before initTestCase, so warnings and QTest's own output
// still reach it.
QtMessageHandler previousHandler = nullptr;

// Keeps only QtDebugMsg text and forwards every other type to previousHandler, which must already
// be set when this handler is installed.
void captureDebug(QtMsgType type, const QMessageLogContext &context, const QString &msg)
{
    if (type == QtDebugMsg) {
        QMutexLocker lock(&logLock);
        debugLines.append(msg);
        return;
    }
    previousHandler(type, context, msg);
}

// Returns the collected lines and leaves the list empty in one locked step, so a line logged
// meanwhile is either returned or kept, never lost.
QStringList takeLines()
{
    QMutexLocker lock(&logLock);
    return std::exchange(debugLines, {});
}

// Counts the collected lines equal to text without clearing the list.
int linesEqualTo(const QString &text)
{
    QMutexLocker lock(&logLock);
    return int(debugLines.count(text));
}

// Turns a simulator record's byte vector into a QByteArray, so it can be compared directly with
// the hex images in the data tables.
QByteArray bytes(const std::vector<uint8_t> &v)
{
    return QByteArray(reinterpret_cast<const char *>(v.data()), qsizetype(v.size()));
}

// Filters the simulator's traffic log by direction and kind, keeping the order in which the
// records were logged.
QList<ksim::Record> records(ksim::Dir dir, ksim::Kind kind)
{
    QList<ksim::Record> out;
    for (const ksim::Record &r : ksim::traffic()) {
        if (r.dir == dir && r.kind == kind)
            out.append(r);
    }
    return out;
}

// Shorthand for what the host sent of one report kind.
QList<ksim::Record> sent(ksim::Kind kind) { return records(ksim::Dir::HostToDevice, kind); }

// Makes n deterministic bytes, byte i being (i*5 + seed) & 0xFF; n=3, seed=1 gives 01 06 0B. With
// seeds 7 and 99 the two blocks differ by 92 at every index, so a swapped or shifted block cannot
// compare equal.
QByteArray pattern(int n, int seed)
{
    QByteArray b(n, '\0');
    for (int i = 0; i < n; ++i)
        b[i] = char((i * 5 + seed) & 0xFF);
    return b;
}

// Builds bytes from ints, each truncated to a char; a bool true becomes 01, which is how the read
// rows append their success flag.
QByteArray bs(std::initializer_list<int> values)
{
    QByteArray b;
    for (int v : values)
        b.append(char(v));
    return b;
}

// QByteArray::data() detaches, so the command writes into this array alone and not into a copy
// that shares its data.
uchar *ptr(QByteArray &b) { return reinterpret_cast<uchar *>(b.data()); }

// A link that has scanned the simulated keyboard (or found none).
struct Link {
    // The object under test; each Link owns its own Hid_Thread.
    Hid_Thread hid;
    // Scanning in the constructor means a test must set the simulator state or unplug the keyboard
    // before it creates the Link.
    Link() { scan(); }
    // Reads the device descriptions from the resource file; with the keyboard unplugged the table
    // ends up with no entry.
    void scan() { hid.setDeviceList(readDevInfoList(QStringLiteral(":/DevInfo.ini"), {})); }
    // value(0) returns a default DeviceEntry when the table is empty, so an empty path means no
    // keyboard, not an out-of-range access.
    QString cmdPath() const { return hid.deviceTable().value(0).cmdPath; }
    QString inputPath() const { return hid.deviceTable().value(0).inputPath; }
};

// The lighting values the listener hands over, from its pool thread.
struct SinkProbe {
    // The sink runs on the listener's pool thread while the test thread polls values, so both
    // sides take this lock.
    QMutex lock;
    QList<QVariantList> got;
    // The returned function holds a pointer to this probe and appends each handed-over list to
    // got.
    Hid_Thread::LightingSink sink()
    {
        return [this](const QVariantList &v) {
            QMutexLocker l(&lock);
            got.append(v);
        };
    }
    // Returns a copy under the lock, so QTRY loops can poll it while the listener keeps appending.
    QList<QVariantList> values()
    {
        QMutexLocker l(&lock);
        return got;
    }
};

using WriteCall = std::function<void(Hid_Thread &, uchar *block)>;
// Calls a reading command and returns its outputs as bytes (block, then scalars,
// then the returned bool where there is one).
using ReadCall = std::function<QByteArray(Hid_Thread &, QByteArray &block)>;
using Preset = std::function<void(ksim::State &)>;

} // namespace

// Lets the std::function types travel through QTest data columns and QFETCH.
Q_DECLARE_METATYPE(WriteCall)
Q_DECLARE_METATYPE(ReadCall)
Q_DECLARE_METATYPE(Preset)

class tst_DeviceLink : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void scan();
    void writeImage_data();
    void writeImage();
    void readImage_data();
    void readImage();
    void failedRead_data();
    void failedRead();
    void busy_data();
    void busy();
    void noKeyboard_data();
    void noKeyboard();
    void unplugged();
    void replyNeverComes_data();
    void replyNeverComes();
    void orderAndPacing();
    void readAfterWrite();
    void notification();
    void badNotifications();
    void removal();
    void onePoolThread();
};

// Installed once for the whole run; captureDebug forwards non-debug messages to the handler saved
// here.
void tst_DeviceLink::initTestCase()
{
    previousHandler = qInstallMessageHandler(captureDebug);
}

// Each test and data row starts from the simulator's default keyboard, empty traffic and an empty
// log.
void tst_DeviceLink::init()
{
    ksim::reset();
    takeLines();
}

// The simulated keyboard must yield one table entry with the simulator's command and notification
// paths and 64-byte reports.
void tst_DeviceLink::scan()
{
    Link link;
    const QList<DeviceEntry> table = link.hid.deviceTable();
    QCOMPARE(table.size(), 1);
    QCOMPARE(table.first().cmdPath, QString::fromLatin1(ksim::kCommandPath));
    QCOMPARE(table.first().inputPath, QString::fromLatin1(ksim::kNotifyPath));
    QCOMPARE(table.first().reportLength, 64);

    // A description whose ids do not parse must not turn into "any device".
    DevInfo broken;
    // Only usage pages, usages and report length are set; the ids keep whatever a default DevInfo
    // holds.
    broken.usagePage = 0xff01;
    broken.usage = 0x0001;
    broken.usagePage2 = 0xff02;
    broken.usage2 = 0x0001;
    broken.reportLength = 64;
    // Replaces the table from the constructor's scan; the description must match nothing, so both
    // paths come back empty.
    link.hid.setDeviceList({broken});
    QVERIFY(link.cmdPath().isEmpty());
    QVERIFY(link.inputPath().isEmpty());
}

// Each row gives the write call, the expected feature report, how many block bytes go out as
// 64-byte output reports, and the least time the call must block.
void tst_DeviceLink::writeImage_data()
{
    QTest::addColumn<WriteCall>("call");
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<int>("block");
    QTest::addColumn<int>("pauseMs");

    // fromHex skips characters that are not hex digits, so the spaces in the images only group
    // bytes.
    auto row = [](const char *name, WriteCall call, const char *hex, int block, int pause) {
        QTest::newRow(name) << call << QByteArray::fromHex(hex) << block << pause;
    };
    // The arguments 1, 2, 3 appear right after the command byte 02, giving 00 02 01 02 03 00
    // before the fixed tail; the call blocks at least 8 ms.
    row("02H", [](Hid_Thread &h, uchar *) { h.hid_02H_SetKeyboardoption(1, 2, 3); },
        "000201020300 55aa00", 0, 8);
    row("04H", [](Hid_Thread &h, uchar *) { h.hid_04H_SetButtonSensitivity(9); },
        "000409000000 55aa00", 0, 0);
    row("08H", [](Hid_Thread &h, uchar *) { h.hid_08H_SetLEDType(1, 2, 3, 4, 5, 6, 7); },
        "000801020304050607", 0, 0);
    row("09H", [](Hid_Thread &h, uchar *) { h.hid_09H_StopMacroSending(); },
        "0009aaccee0055aa00", 0, 0);
    // A block of 128 means two output reports of 64 bytes each, following the feature report.
    row("0CH", [](Hid_Thread &h, uchar *b) { h.hid_0CH_SetKeyMatrix_1(b); },
        "000c0000000055aa00", 128, 8);
    row("0DH", [](Hid_Thread &h, uchar *b) { h.hid_0DH_SetKeyMatrix_2(b); },
        "000d0000000055aa00", 128, 8);
    row("0FH", [](Hid_Thread &h, uchar *) { h.hid_0FH_SetISPBootLoader(); },
        "000f5aa53cc30ff066", 0, 0);
    row("10H", [](Hid_Thread &h, uchar *b) { h.hid_10H_SetMacroKey(5, b); },
        "001000050000 55aa00", 128, 8);
    row("12H", [](Hid_Thread &h, uchar *b) { h.hid_12H_SetUserPicture(2, 1, b); },
        "001200020100 55aa00", 128, 8);
    row("13H", [](Hid_Thread &h, uchar *) { h.hid_13H_SetRecoveryData(); },
        "0013ff1f0000 55aa00", 0, 0);
    row("1CH", [](Hid_Thread &h, uchar *b) { h.hid_1CH_SetKeyMatrix_1(b); },
        "001c00000000 55aa00", 128, 8);
    row("1DH", [](Hid_Thread &h, uchar *b) { h.hid_1DH_SetKeyMatrix_2(b); },
        "001d00000000 55aa00", 128, 8);
    row("21H", [](Hid_Thread &h, uchar *) { h.hid_21H_SetCurrentProfile(4); },
        "002104000000 55aa00", 0, 0);
    // 30H sends a 64-byte block, so one output report, and blocks at least 50 ms.
    row("30H", [](Hid_Thread &h, uchar *b) { h.hid_30H_SetSevenColor(b); },
        "003000000000 55aa00", 64, 50);
}

void tst_DeviceLink::writeImage()
{
    QFETCH(WriteCall, call);
    QFETCH(QByteArray, request);
    QFETCH(int, block);
    QFETCH(int, pauseMs);

    Link link;
    // Seed 1 keeps the payload from being all zeros; 128 bytes cover the largest block in the
    // table.
    QByteArray data = pattern(128, 1);
    QElapsedTimer slot;
    slot.start();
    call(link.hid, ptr(data));
    // The call itself must block for its pause, even though the transfer goes on after it returns.
    QVERIFY2(slot.elapsed() >= pauseMs, "the slot returned before its pause");
    // The caller may reuse its buffer at once: the bytes were copied.
    const QByteArray original = data;
    // Overwrites the caller's buffer before the transfer is awaited; had the task kept reading
    // this buffer, the payload would show FF bytes.
    data.fill('\xFF');
    // Waits for the background transfer, so the traffic log is complete before it is inspected.
    link.hid.finishTransfer();

    const QList<ksim::Record> features = sent(ksim::Kind::Feature);
    // Every write command sends exactly one feature report.
    QCOMPARE(features.size(), 1);
    QCOMPARE(bytes(features.first().bytes), request);

    const QList<ksim::Record> outputs = sent(ksim::Kind::Output);
    // block/64 output reports: 128 gives 2, 64 gives 1, 0 gives none.
    QCOMPARE(outputs.size(), block / 64);
    QByteArray payload;
    for (const ksim::Record &r : outputs) {
        // Each output report is 65 bytes, a leading report id of 0 and then 64 data bytes; mid(1)
        // drops the id before joining.
        QCOMPARE(int(r.bytes.size()), 65);
        QCOMPARE(int(r.bytes.front()), 0);
        payload += bytes(r.bytes).mid(1);
    }
    // The joined payloads equal the first block bytes of the caller's data as it was at the call.
    QCOMPARE(payload, original.left(block));
    // No device handle stays open and a successful write logs nothing.
    QCOMPARE(ksim::openHandles(), 0);
    QVERIFY(takeLines().isEmpty());
}

// Each row gives a simulator preset, the read call, the expected feature report, how many input
// reports the keyboard sends back, and the expected output bytes.
void tst_DeviceLink::readImage_data()
{
    QTest::addColumn<Preset>("preset");
    QTest::addColumn<ReadCall>("call");
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<int>("inputReports");
    QTest::addColumn<QByteArray>("result");

    const QByteArray blockA = pattern(128, 7);
    const QByteArray blockB = pattern(128, 99);
    // Copies dst.size() bytes, so src must be at least as long as the target field; the key matrix
    // gets 256 bytes, blockA then blockB.
    auto fill = [](auto &dst, const QByteArray &src) {
        std::memcpy(dst.data(), src.constData(), dst.size());
    };

    // Version 0x0123 and mode 3 come back as 01 23 03, the high byte of the version first.
    QTest::newRow("80H") << Preset([](ksim::State &s) {
        s.firmwareVersion = 0x0123;
        s.layoutMode = 3;
    }) << ReadCall([](Hid_Thread &h, QByteArray &) {
        ushort version = 0;
        uchar mode = 0;
        h.hid_80H_GetFWVersion(version, mode);
        return bs({char(version >> 8), char(version & 0xFF), char(mode)});
    }) << QByteArray::fromHex("0080000000 0055aa00") << 0 << QByteArray::fromHex("012303");

    QTest::newRow("82H") << Preset([](ksim::State &s) { s.options = {1, 2, 3}; })
                         << ReadCall([](Hid_Thread &h, QByteArray &) {
                                // Starting at 9 makes an output the call failed to write show up
                                // as 09.
                                uchar b1 = 9, b2 = 9, b3 = 9;
                                h.hid_82H_GetKeyboardoption(b1, b2, b3);
                                return bs({char(b1), char(b2), char(b3)});
                            })
                         << QByteArray::fromHex("0082000000 0055aa00") << 0
                         << QByteArray::fromHex("010203");

    QTest::newRow("84H") << Preset([](ksim::State &s) { s.sensitivity = 6; })
                         << ReadCall([](Hid_Thread &h, QByteArray &) {
                                uchar s = 0;
                                h.hid_84H_GetButtonSensitivity(s);
                                return bs({char(s)});
                            })
                         << QByteArray::fromHex("0084000000 0055aa00") << 0
                         << QByteArray::fromHex("06");

    // Profile 2 is active, so the record must come from that profile; 0xFF checks the full byte
    // range, and the trailing 01 is the returned true.
    QTest::newRow("88H") << Preset([](ksim::State &s) {
        s.activeProfile = 2;
        s.profiles[2].ledType = {1, 2, 3, 4, 5, 6, 0xFF};
    }) << ReadCall([](Hid_Thread &h, QByteArray &) {
        uchar v[7] = {};
        const bool ok = h.hid_88H_GetLEDType(v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
        return QByteArray(reinterpret_cast<const char *>(v), 7) + bs({ok});
    }) << QByteArray::fromHex("0088000000 0055aa00") << 0
       << QByteArray::fromHex("010203040506ff01");

    // 8CH returns the first 128 bytes of the matrix in two input reports, so it yields blockA; 8DH
    // below yields blockB from the same matrix.
    QTest::newRow("8CH") << Preset([=](ksim::State &s) {
        fill(s.profiles[0].keyMatrix, blockA + blockB);
    }) << ReadCall([](Hid_Thread &h, QByteArray &b) {
        h.hid_8CH_GetKeyMatrix_1(ptr(b));
        return b;
    }) << QByteArray::fromHex("008c000000 0055aa00") << 2 << blockA;

    QTest::newRow("8DH") << Preset([=](ksim::State &s) {
        fill(s.profiles[0].keyMatrix, blockA + blockB);
    }) << ReadCall([](Hid_Thread &h, QByteArray &b) {
        h.hid_8DH_GetKeyMatrix_2(ptr(b));
        return b;
    }) << QByteArray::fromHex("008d000000 0055aa00") << 2 << blockB;

    // The slot number 5 appears in the request and selects macroSlots[5].
    QTest::newRow("90H") << Preset([=](ksim::State &s) { fill(s.macroSlots[5], blockA); })
                         << ReadCall([](Hid_Thread &h, QByteArray &b) {
                                h.hid_90H_GetMacroKey(5, ptr(b));
                                return b;
                            })
                         << QByteArray::fromHex("0090000500 0055aa00") << 2 << blockA;

    // With profile 1 active, picture [2][1] of that profile is read; both indexes appear in the
    // request.
    QTest::newRow("92H") << Preset([=](ksim::State &s) {
        s.activeProfile = 1;
        fill(s.profiles[1].pictures[2][1], blockB);
    }) << ReadCall([](Hid_Thread &h, QByteArray &b) {
        h.hid_92H_GetUserPicture(2, 1, ptr(b));
        return b;
    }) << QByteArray::fromHex("0092000201 0055aa00") << 2 << blockB;

    QTest::newRow("A1H") << Preset([](ksim::State &s) { s.activeProfile = 4; })
                         << ReadCall([](Hid_Thread &h, QByteArray &) {
                                uchar p = 9;
                                h.hid_A1H_GetCurrentProfile(p);
                                return bs({char(p)});
                            })
                         << QByteArray::fromHex("00a1000000 0055aa00") << 0
                         << QByteArray::fromHex("04");

    // One input report fills only the first 64 bytes; the result is those bytes, then the success
    // flag, then the untouched rest, which stays AB.
    QTest::newRow("B0H") << Preset([=](ksim::State &s) { fill(s.profiles[0].palette, blockB.left(64)); })
                         << ReadCall([](Hid_Thread &h, QByteArray &b) {
                                const bool ok = h.hid_B0H_GetSevenColor(ptr(b));
                                return b.left(64) + bs({ok}) + b.mid(64);
                            })
                         << QByteArray::fromHex("00b0000000 0055aa00") << 1
                         << blockB.left(64) + bs({1}) + QByteArray(64, '\xAB');
}

void tst_DeviceLink::readImage()
{
    QFETCH(Preset, preset);
    QFETCH(ReadCall, call);
    QFETCH(QByteArray, request);
    QFETCH(int, inputReports);
    QFETCH(QByteArray, result);

    // Changes a copy of the state and installs it before the Link exists, so the scan and the read
    // see the preset.
    ksim::State s = ksim::state();
    preset(s);
    ksim::setState(s);
    Link link;
    // Prefilled with AB so any byte the read does not write stays visible in the result.
    QByteArray block(128, '\xAB');
    QCOMPARE(call(link.hid, block), result);

    const QList<ksim::Record> features = sent(ksim::Kind::Feature);
    QCOMPARE(features.size(), 1);
    QCOMPARE(bytes(features.first().bytes), request);
    // Counts what the keyboard sent back, which shows how many 64-byte reports the read consumed.
    QCOMPARE(records(ksim::Dir::DeviceToHost, ksim::Kind::Input).size(), inputReports);
    QCOMPARE(ksim::openHandles(), 0);
    // The link is free again for the next command.
    QVERIFY(link.hid.waitReady());
}

// Every output starts at a nonzero value, so the rows show which outputs a failed read keeps and
// which it overwrites.
void tst_DeviceLink::failedRead_data()
{
    QTest::addColumn<int>("fault");   // 0 no reply, 1 error after one report, 2 short input
    QTest::addColumn<ReadCall>("call");
    QTest::addColumn<QByteArray>("result");

    // With no reply, version and mode keep 0x0777 and 2, giving 07 77 02.
    const ReadCall fw = [](Hid_Thread &h, QByteArray &) {
        ushort version = 0x0777;
        uchar mode = 2;
        h.hid_80H_GetFWVersion(version, mode);
        return bs({char(version >> 8), char(version & 0xFF), char(mode)});
    };
    const ReadCall options = [](Hid_Thread &h, QByteArray &) {
        uchar b1 = 7, b2 = 8, b3 = 9;
        h.hid_82H_GetKeyboardoption(b1, b2, b3);
        return bs({char(b1), char(b2), char(b3)});
    };
    const ReadCall led = [](Hid_Thread &h, QByteArray &) {
        uchar v[7] = {9, 8, 7, 6, 5, 4, 3};
        const bool ok = h.hid_88H_GetLEDType(v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
        return QByteArray(reinterpret_cast<const char *>(v), 7) + bs({ok});
    };
    // Starts at 6, yet the no-reply row expects 00: on failure this read yields 0 where the others
    // keep their values.
    const ReadCall profile = [](Hid_Thread &h, QByteArray &) {
        uchar p = 6;
        h.hid_A1H_GetCurrentProfile(p);
        return bs({char(p)});
    };
    // Returns the first 64 block bytes and the flag; on failure the bytes stay AB and the flag is
    // 0.
    const ReadCall palette = [](Hid_Thread &h, QByteArray &b) {
        const bool ok = h.hid_B0H_GetSevenColor(ptr(b));
        return b.left(64) + bs({ok});
    };
    const ReadCall matrix = [](Hid_Thread &h, QByteArray &b) {
        h.hid_8CH_GetKeyMatrix_1(ptr(b));
        return b;
    };

    // Matches the fill of the block that failedRead passes in.
    const QByteArray old(128, '\xAB');
    QTest::newRow("80H keeps both") << 0 << fw << QByteArray::fromHex("077702");
    QTest::newRow("82H keeps its bytes") << 0 << options << QByteArray::fromHex("070809");
    QTest::newRow("88H keeps its record") << 0 << led << QByteArray::fromHex("09080706050403 00");
    QTest::newRow("A1H yields 0") << 0 << profile << QByteArray::fromHex("00");
    QTest::newRow("B0H keeps the block") << 0 << palette << old.left(64) + bs({0});
    // The first report came, the second did not: only the first replaces old bytes.
    QTest::newRow("8CH broken after one report")
        << 1 << matrix << QByteArray(64, '\0') + old.left(64);
    // An input report cut to the length armed below does not count as success; the block keeps its
    // old bytes.
    QTest::newRow("B0H short report is no success") << 2 << palette << old.left(64) + bs({0});
}

void tst_DeviceLink::failedRead()
{
    QFETCH(int, fault);
    QFETCH(ReadCall, call);
    QFETCH(QByteArray, result);

    Link link;
    // The fault is armed after the Link has scanned, so only the read below meets it.
    if (fault == 0)
        ksim::faultNoReply(1);
    else if (fault == 1)
        ksim::faultErrorAfter(1);
    else
        ksim::faultShortInput(10);
    QByteArray block(128, '\xAB');
    // The read returns the row's expected bytes whichever fault struck, and every handle is closed
    // afterwards.
    QCOMPARE(call(link.hid, block), result);
    QCOMPARE(ksim::openHandles(), 0);
    // One line, with the command and hidapi's reason.
    const QStringList lines = takeLines();
    // Exactly one log line, naming the transfer and, after " failed: ", the reason.
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().startsWith("transfer ") && lines.first().contains(" failed: "),
             qPrintable(lines.first()));
    QVERIFY(link.hid.waitReady());
}

// Writes log "cmd Failed" with their command code and yield nothing; reads log only "cmd Failed"
// and keep their outputs, B0H also returning false.
void tst_DeviceLink::busy_data()
{
    QTest::addColumn<ReadCall>("call");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QByteArray>("result");

    QTest::newRow("0CH") << ReadCall([](Hid_Thread &h, QByteArray &b) {
        h.hid_0CH_SetKeyMatrix_1(ptr(b));
        return QByteArray();
    }) << "cmd Failed 0C" << QByteArray();
    QTest::newRow("30H") << ReadCall([](Hid_Thread &h, QByteArray &b) {
        h.hid_30H_SetSevenColor(ptr(b));
        return QByteArray();
    }) << "cmd Failed 30" << QByteArray();
    QTest::newRow("08H") << ReadCall([](Hid_Thread &h, QByteArray &) {
        h.hid_08H_SetLEDType(1, 2, 3, 4, 5, 6, 7);
        return QByteArray();
    }) << "cmd Failed 08" << QByteArray();
    QTest::newRow("88H") << ReadCall([](Hid_Thread &h, QByteArray &) {
        uchar v[7] = {9, 8, 7, 6, 5, 4, 3};
        const bool ok = h.hid_88H_GetLEDType(v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
        return QByteArray(reinterpret_cast<const char *>(v), 7) + bs({ok});
    }) << "cmd Failed" << QByteArray::fromHex("0908070605040300");
    QTest::newRow("A1H") << ReadCall([](Hid_Thread &h, QByteArray &) {
        uchar p = 6;
        h.hid_A1H_GetCurrentProfile(p);
        return bs({char(p)});
    }) << "cmd Failed" << QByteArray::fromHex("06");
    QTest::newRow("B0H") << ReadCall([](Hid_Thread &h, QByteArray &b) {
        const bool ok = h.hid_B0H_GetSevenColor(ptr(b));
        return b.left(64) + bs({ok});
    }) << "cmd Failed" << QByteArray(64, '\xAB') + bs({0});
}

void tst_DeviceLink::busy()
{
    QFETCH(ReadCall, call);
    QFETCH(QString, line);
    QFETCH(QByteArray, result);

    Link link;
    // The design's claim gives up after 255 polls 8 ms apart (about 2 s);
    // a few polls show the same failure without waiting that out.
    QCOMPARE(link.hid.claimPolls(), 255);
    // Three polls 8 ms apart give up after about 24 ms instead of about 2 s.
    link.hid.setClaimPolls(3);
    // Someone else holds the link for longer than the claim waits.
    QVERIFY(link.hid.waitReady());
    QByteArray block(128, '\xAB');
    // The call finds the link taken, gives up after its polls and leaves its outputs as the row
    // expects.
    QCOMPARE(call(link.hid, block), result);
    QCOMPARE(takeLines(), QStringList{line});
    // A command that could not claim the link sends nothing to the keyboard.
    QVERIFY(ksim::traffic().empty());
}

// Writes yield nothing; 88H and 80H keep their outputs, 88H also returning false; A1H yields 0.
void tst_DeviceLink::noKeyboard_data()
{
    QTest::addColumn<ReadCall>("call");
    QTest::addColumn<QByteArray>("result");

    QTest::newRow("02H") << ReadCall([](Hid_Thread &h, QByteArray &) {
        h.hid_02H_SetKeyboardoption(1, 2, 3);
        // Waits for any queued transfer, so the traffic check in noKeyboard also covers the write.
        h.finishTransfer();
        return QByteArray();
    }) << QByteArray();
    QTest::newRow("88H") << ReadCall([](Hid_Thread &h, QByteArray &) {
        uchar v[7] = {9, 8, 7, 6, 5, 4, 3};
        const bool ok = h.hid_88H_GetLEDType(v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
        return QByteArray(reinterpret_cast<const char *>(v), 7) + bs({ok});
    }) << QByteArray::fromHex("0908070605040300");
    QTest::newRow("80H") << ReadCall([](Hid_Thread &h, QByteArray &) {
        ushort version = 0x0777;
        uchar mode = 2;
        h.hid_80H_GetFWVersion(version, mode);
        return bs({char(version >> 8), char(version & 0xFF), char(mode)});
    }) << QByteArray::fromHex("077702");
    QTest::newRow("A1H") << ReadCall([](Hid_Thread &h, QByteArray &) {
        uchar p = 6;
        h.hid_A1H_GetCurrentProfile(p);
        return bs({char(p)});
    }) << QByteArray::fromHex("00");
}

void tst_DeviceLink::noKeyboard()
{
    QFETCH(ReadCall, call);
    QFETCH(QByteArray, result);

    // Unplugged before the Link is made, so the scan finds no keyboard and the table stays empty.
    ksim::unplug();
    Link link;
    QVERIFY(link.cmdPath().isEmpty());
    QByteArray block(128, '\xAB');
    QCOMPARE(call(link.hid, block), result);
    // Without a keyboard every command ends quietly: no log line, no traffic, and the link stays
    // free.
    QVERIFY(takeLines().isEmpty());
    QVERIFY(ksim::traffic().empty());
    QVERIFY(link.hid.waitReady());
}

void tst_DeviceLink::unplugged()
{
    Link link;
    uchar v[7] = {};
    // With the keyboard present the read succeeds.
    QVERIFY(link.hid.hid_88H_GetLEDType(v[0], v[1], v[2], v[3], v[4], v[5], v[6]));

    ksim::unplug();
    // After the unplug the read fails, and the failure also clears the table entry, so cmdPath is
    // empty.
    QVERIFY(!link.hid.hid_88H_GetLEDType(v[0], v[1], v[2], v[3], v[4], v[5], v[6]));
    QVERIFY(link.cmdPath().isEmpty());

    // Back again, but nobody has scanned: commands stop at the presence test.
    ksim::plug();
    // Drops the earlier traffic so only what the commands below send is checked.
    ksim::clearTraffic();
    QVERIFY(!link.hid.hid_88H_GetLEDType(v[0], v[1], v[2], v[3], v[4], v[5], v[6]));
    // A write stops at the same presence test; finishTransfer makes sure nothing is still queued
    // when the traffic is checked.
    link.hid.hid_04H_SetButtonSensitivity(3);
    link.hid.finishTransfer();
    QVERIFY(ksim::traffic().empty());

    // A fresh scan brings the entry back and the read succeeds again.
    link.scan();
    QVERIFY(link.hid.hid_88H_GetLEDType(v[0], v[1], v[2], v[3], v[4], v[5], v[6]));
    // Neither the unplug nor the failed commands logged anything.
    QVERIFY(takeLines().isEmpty());
}

void tst_DeviceLink::replyNeverComes_data()
{
    QTest::addColumn<int>("delayMs");   // every reply and report this late
    QTest::addColumn<int>("reportsIn"); // input reports that make it in time

    // The reply uses most of the query's time; the first report misses the rest.
    QTest::newRow("late reports") << Hid_Thread::kQueryBudgetMs * 9 / 10 << 0;
    // Each report within the per-read limit, but the query as a whole runs out.
    QTest::newRow("slow replies") << Hid_Thread::kQueryBudgetMs * 2 / 5 << 1;
}

void tst_DeviceLink::replyNeverComes()
{
    QFETCH(int, delayMs);
    QFETCH(int, reportsIn);

    // 256 distinct bytes fill the whole matrix; 8CH reads the first 128 of them.
    const QByteArray matrix = pattern(256, 21);
    ksim::State s = ksim::state();
    std::memcpy(s.profiles[0].keyMatrix.data(), matrix.constData(), 256);
    ksim::setState(s);
    Link link;
    // The delay is armed after the scan, so only the read is slowed.
    ksim::faultDelay(delayMs);

    const QByteArray old(128, '\xAB');
    QByteArray block = old;
    QElapsedTimer t;
    t.start();
    link.hid.hid_8CH_GetKeyMatrix_1(ptr(block));
    const qint64 took = t.elapsed();

    QCOMPARE(records(ksim::Dir::DeviceToHost, ksim::Kind::Input).size(), reportsIn);
    // Each report that arrived replaced 64 bytes; with one report the block is 64 matrix bytes
    // followed by 64 AB bytes.
    QCOMPARE(block, matrix.left(64 * reportsIn) + old.mid(64 * reportsIn));
    QCOMPARE(ksim::openHandles(), 0);
    // The GUI thread waits no longer than the query's budget (plus scheduling).
    QVERIFY2(took < Hid_Thread::kQueryBudgetMs + 700, qPrintable(QString::number(took)));
    // Faults are cleared before the final check that the link can be claimed again.
    ksim::clearFaults();
    QVERIFY(link.hid.waitReady());
}

void tst_DeviceLink::orderAndPacing()
{
    Link link;
    QByteArray a = pattern(128, 3);
    QByteArray b = pattern(128, 4);
    // Three 128-byte writes issued back to back, with nothing awaited between them.
    link.hid.hid_12H_SetUserPicture(2, 1, ptr(a));
    link.hid.hid_0CH_SetKeyMatrix_1(ptr(b));
    link.hid.hid_1CH_SetKeyMatrix_1(ptr(a));
    // Waits until every queued transfer is done before the traffic is read.
    link.hid.finishTransfer();

    QList<ksim::Record> host;
    for (const ksim::Record &r : ksim::traffic()) {
        if (r.dir == ksim::Dir::HostToDevice)
            host.append(r);
    }
    QString kinds;
    for (const ksim::Record &r : host)
        kinds += r.kind == ksim::Kind::Feature ? QChar(u'F') : QChar(u'o');
    QCOMPARE(kinds, QStringLiteral("FooFooFoo"));
    // The second byte of a feature report is the command code, so the three commands went out in
    // call order.
    QCOMPARE(int(host.at(0).bytes[1]), 0x12);
    QCOMPARE(int(host.at(3).bytes[1]), 0x0C);
    QCOMPARE(int(host.at(6).bytes[1]), 0x1C);

    // Every output report at least 8 ms after the previous one, and each
    // command starts only after the previous one's last report and pause.
    double lastOutput = -1e9;
    for (const ksim::Record &r : host) {
        // Every host record, feature reports included, must come at least 8 ms after the last
        // output report; only output reports move lastOutput; 1e-3 absorbs rounding of the
        // timestamps.
        QVERIFY2(r.ms - lastOutput >= 8.0 - 1e-3,
                 qPrintable(QStringLiteral("%1 ms after the previous report").arg(r.ms - lastOutput)));
        if (r.kind == ksim::Kind::Output)
            lastOutput = r.ms;
    }
}

void tst_DeviceLink::readAfterWrite()
{
    Link link;
    // 0CH returns after 8 ms while its two reports take at least 16: the read
    // has to wait for the task, not just for the slot.
    QByteArray half = pattern(128, 11);
    // Returns after its 8 ms pause while its second output report is still pending.
    link.hid.hid_0CH_SetKeyMatrix_1(ptr(half));
    QByteArray back(128, '\0');
    // Issued at once; it must return the 128 bytes just written.
    link.hid.hid_8CH_GetKeyMatrix_1(ptr(back));
    QCOMPARE(back, half);

    const QList<ksim::Record> features = sent(ksim::Kind::Feature);
    const QList<ksim::Record> outputs = sent(ksim::Kind::Output);
    // Two feature reports, one per command, and two output reports, both from 0CH, since the read
    // sends none.
    QCOMPARE(features.size(), 2);
    QCOMPARE(outputs.size(), 2);
    // The read's feature report comes at least 8 ms after the write's last output report.
    QVERIFY(features.at(1).ms >= outputs.last().ms + 8.0 - 1e-3);
}

void tst_DeviceLink::notification()
{
    Link link;
    SinkProbe probe;
    // The sink is set before the listener starts, so no report can come before it is there.
    link.hid.setLightingSink(probe.sink());
    // Starts the listener on the first table entry; the QTRY waits until it has opened its handle.
    link.hid.swichCurDevice(0);
    QTRY_VERIFY(ksim::openHandles() > 0);

    // Snapshot of the simulator's count of finished reads.
    const long reads = ksim::readsEnded();
    // Seven values arrive at the sink as a QVariantList of seven ints.
    ksim::notify({1, 2, 3, 4, 5, 6, 7});
    QTRY_COMPARE(probe.values().size(), 1);
    QCOMPARE(probe.values().first(), (QVariantList{1, 2, 3, 4, 5, 6, 7}));
    // While the keyboard says nothing the listener waits in one read: no
    // read ends, so nothing wakes the program.
    QTest::qWait(2 * ReportListener::kRetryMs);
    // Only the read that got the first report has ended, even after twice the retry interval.
    QCOMPARE(ksim::readsEnded(), reads + 1);
    // The next report is handed over once, and the first not again.
    ksim::notify({7, 6, 5, 4, 3, 2, 1});
    QTRY_COMPARE(probe.values().size(), 2);
    QCOMPARE(probe.values().last(), (QVariantList{7, 6, 5, 4, 3, 2, 1}));

    // Stopping interrupts the read that waits without end.
    link.hid.stopListener();
    // The listener is gone and its handle closed, and nothing was logged.
    QVERIFY(!link.hid.listenerRunning());
    QCOMPARE(ksim::openHandles(), 0);
    QVERIFY(takeLines().isEmpty());
}

void tst_DeviceLink::badNotifications()
{
    Link link;
    SinkProbe probe;
    link.hid.setLightingSink(probe.sink());
    // Armed before the listener starts, so the next notification arrives cut short.
    ksim::faultShortInput(8);
    link.hid.swichCurDevice(0);
    QTRY_VERIFY(ksim::openHandles() > 0);

    const long reads = ksim::readsEnded();
    ksim::notify({1, 2, 3, 4, 5, 6, 7});
    // A short report changes nothing: the read that got it has ended.
    QTRY_VERIFY(ksim::readsEnded() >= reads + 1);
    // Nothing reached the sink, nothing was logged, and the notification path stays set: a short
    // report does not count as removal.
    QVERIFY(probe.values().isEmpty());
    QVERIFY(takeLines().isEmpty());
    QCOMPARE(link.inputPath(), QString::fromLatin1(ksim::kNotifyPath));

    // With the fault cleared, the next report arrives whole; the count of 1 shows the short report
    // was never handed over.
    ksim::clearFaults();
    ksim::notify({7, 6, 5, 4, 3, 2, 1});
    QTRY_COMPARE(probe.values().size(), 1);
    QCOMPARE(probe.values().first(), (QVariantList{7, 6, 5, 4, 3, 2, 1}));
}

void tst_DeviceLink::removal()
{
    Link link;
    link.hid.swichCurDevice(0);
    QTRY_VERIFY(ksim::openHandles() > 0);

    // Unplugged while the listener waits in its read.
    ksim::unplug();
    // The listener notices, says so once and ends by itself.
    QTRY_VERIFY(!link.hid.listenerRunning());
    // Exactly one line, and the table entry is cleared.
    QCOMPARE(takeLines(), QStringList{QStringLiteral("Device removed")});
    QVERIFY(link.inputPath().isEmpty());

    // The scan after the removal starts a listener that ends at once, quietly.
    link.scan();
    link.hid.swichCurDevice(0);
    QTRY_VERIFY(!link.hid.listenerRunning());
    QVERIFY(takeLines().isEmpty());
    // Stopping a listener that already ended is allowed.
    link.hid.stopListener();
}

void tst_DeviceLink::onePoolThread()
{
    // On a one-core machine the global pool has a single thread, which the
    // listener holds for as long as the keyboard is there.
    QThreadPool *pool = QThreadPool::globalInstance();
    // The old limit is saved; the scope guard restores it even when a check fails and ends the
    // test early.
    const int before = pool->maxThreadCount();
    pool->setMaxThreadCount(1);
    auto restore = qScopeGuard([&] { pool->setMaxThreadCount(before); });

    Link link;
    // The listener now holds the pool's only thread.
    link.hid.swichCurDevice(0);
    QTRY_VERIFY(ksim::openHandles() > 0);
    // A write and a read back: 5 returning shows both commands completed while the listener held
    // the only pool thread.
    link.hid.hid_04H_SetButtonSensitivity(5);
    uchar sens = 0;
    link.hid.hid_84H_GetButtonSensitivity(sens);
    QCOMPARE(int(sens), 5);
    QVERIFY(takeLines().isEmpty());
    link.hid.stopListener();
}

// Runs the test class without a GUI application object.
QTEST_GUILESS_MAIN(tst_DeviceLink)
#include "tst_device_link.moc"
