// The simulated keyboard at the hidapi level, linked in-process.

#include <korvan_sim.h>

#include <hidapi.h>

#include <QByteArray>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Strips the spaces, then decodes with QByteArray::fromHex, so "00 82 01" gives three bytes.
Bytes hex(const char *s)
{
    const QByteArray b = QByteArray::fromHex(QByteArray(s).replace(' ', ""));
    return Bytes(b.begin(), b.end());
}

// Renders bytes in the same spaced uppercase hex as the test tables, so failed QCOMPAREs print
// readable reports.
QByteArray q(const Bytes &b) { return QByteArray(reinterpret_cast<const char *>(b.data()), int(b.size())).toHex(' ').toUpper(); }

// Puts p2, p3 and p4 at bytes 2, 3 and 4, after report id 0 and the command. The fixed bytes 6 and
// 7 follow, and the last byte is 0.
Bytes request(uint8_t cmd, uint8_t p2 = 0, uint8_t p3 = 0, uint8_t p4 = 0)
{
    return {0x00, cmd, p2, p3, p4, 0x00, 0x55, 0xAA, 0x00};
}

// Byte i is first + 7*i modulo 256, so the two halves of a 128-byte block differ. With first 0x0C,
// byte 64 is 0x0C + 448 = 0x1CC, stored as 0xCC.
Bytes pattern(size_t n, uint8_t first)
{
    Bytes b(n);
    for (size_t i = 0; i < n; ++i)
        b[i] = uint8_t(first + i * 7);
    return b;
}

// The program's way of talking: the command interface is opened for every
// single hidapi call and closed right after.
struct Host {
    // Each call opens a fresh handle in blocking mode; the command interface is the default.
    static hid_device *open(const char *path = ksim::kCommandPath)
    {
        hid_device *h = hid_open_path(path);
        if (h)
            hid_set_nonblocking(h, 0);
        return h;
    }
    // Passes through hidapi's result: 9 when the whole request went out, -1 when opening or
    // sending fails.
    static int send(const Bytes &req)
    {
        hid_device *h = open();
        if (!h)
            return -1;
        const int r = hid_send_feature_report(h, req.data(), req.size());
        hid_close(h);
        return r;
    }
    // The reply is reset to nine zeros before the open, so a failed call leaves zeros behind.
    static int get(Bytes &reply)
    {
        reply.assign(9, 0);
        hid_device *h = open();
        if (!h)
            return -1;
        const int r = hid_get_feature_report(h, reply.data(), 9);
        hid_close(h);
        return r;
    }
    // Gives an empty vector on any failure, which then fails the callers' size-9 checks or string
    // comparisons.
    static Bytes query(const Bytes &req)
    {
        Bytes reply;
        if (send(req) != 9 || get(reply) != 9)
            return {};
        return reply;
    }
    // Prepends report id 0 to the 64-byte payload, making the 65-byte output report; success
    // returns 65.
    static int writeReport(const uint8_t *payload64)
    {
        uint8_t out[65] = {0};
        std::memcpy(out + 1, payload64, 64);
        hid_device *h = open();
        if (!h)
            return -1;
        const int r = hid_write(h, out, sizeof out);
        hid_close(h);
        return r;
    }
    // Copies only the r bytes actually read. On a timeout (0) or an error, into is left untouched.
    static int readReport(uint8_t *into, int timeoutMs = 2000)
    {
        uint8_t in[65] = {0};
        hid_device *h = open();
        if (!h)
            return -1;
        const int r = hid_read_timeout(h, in, sizeof in, timeoutMs);
        hid_close(h);
        if (r > 0)
            std::memcpy(into, in, size_t(r));
        return r;
    }
    // Sends the request, then one output report per 64 bytes, and stops at the first report that
    // does not go out whole.
    static bool writeBlock(const Bytes &req, const Bytes &block)
    {
        if (send(req) != 9)
            return false;
        for (size_t off = 0; off < block.size(); off += 64)
            if (writeReport(block.data() + off) != 65)
                return false;
        return true;
    }
    // Sends the request and fetches its feature reply, which is discarded. It then reads n/64
    // input reports and needs exactly 64 bytes from each.
    static bool readBlock(const Bytes &req, size_t n, Bytes &out)
    {
        out.assign(n, 0);
        Bytes reply;
        if (send(req) != 9 || get(reply) != 9)
            return false;
        for (size_t off = 0; off < n; off += 64)
            if (readReport(out.data() + off) != 64)
                return false;
        return true;
    }
};

// Keeps the simulator's log order, filtered to a single kind.
std::vector<ksim::Record> recordsOf(ksim::Kind kind)
{
    std::vector<ksim::Record> out;
    for (const ksim::Record &r : ksim::traffic())
        if (r.kind == kind)
            out.push_back(r);
    return out;
}

} // namespace

class TstSimHidapi : public QObject
{
    Q_OBJECT
private slots:
    // QtTest runs init before every test function and every data row, so each starts from a reset
    // simulator.
    void init() { ksim::reset(); }

    void enumeration_data();
    void enumeration();
    void openByIdsAndStrings();
    void scalarRoundTrip_data();
    void scalarRoundTrip();
    void blockRoundTrip_data();
    void blockRoundTrip();
    void unfinishedTransfersAreDropped();
    void perProfileState();
    void outOfRangeParametersAreIgnored_data();
    void outOfRangeParametersAreIgnored();
    void recoveryAndMacroStop();
    void notificationWakesListener();
    void notificationTimesOut();
    void faultNoReply();
    void faultDelay();
    void faultShortInput();
    void faultOpenError();
    void faultErrorAfter_data();
    void faultErrorAfter();
    void unplugAndPlug();
    void bootLoaderLeaves();
    void malformedCallsAreRejected();
    void trafficRecord();
    void concurrentHostThreads();
};

// Ids of 0 act as wildcards. Every row that matches the keyboard expects its two interfaces.
void TstSimHidapi::enumeration_data()
{
    QTest::addColumn<int>("vid");
    QTest::addColumn<int>("pid");
    QTest::addColumn<int>("count");
    QTest::newRow("any device") << 0 << 0 << 2;
    QTest::newRow("vendor and product") << 0x04d9 << 0xa1cd << 2;
    QTest::newRow("vendor only") << 0x04d9 << 0 << 2;
    QTest::newRow("other vendor") << 0x1234 << 0 << 0;
    QTest::newRow("other product") << 0x04d9 << 0x1111 << 0;
}

void TstSimHidapi::enumeration()
{
    QFETCH(int, vid);
    QFETCH(int, pid);
    QFETCH(int, count);
    hid_device_info *all = hid_enumerate(ushort(vid), ushort(pid));
    std::vector<hid_device_info *> list;
    for (hid_device_info *d = all; d; d = d->next)
        list.push_back(d);
    QCOMPARE(int(list.size()), count);
    // The command interface is listed first with interface number 0, the notification interface
    // second with 1.
    if (count) {
        QCOMPARE(QString(list[0]->path), QString(ksim::kCommandPath));
        QCOMPARE(QString(list[1]->path), QString(ksim::kNotifyPath));
        QVERIFY(QString(list[0]->path) != QString(list[1]->path));
        QCOMPARE(list[0]->usage_page, ushort(0xff01));
        QCOMPARE(list[1]->usage_page, ushort(0xff02));
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(list[i]->vendor_id, ushort(0x04d9));
            QCOMPARE(list[i]->product_id, ushort(0xa1cd));
            QCOMPARE(list[i]->usage, ushort(0x0001));
            QCOMPARE(list[i]->interface_number, i);
            QCOMPARE(list[i]->bus_type, HID_API_BUS_USB);
            QCOMPARE(QString::fromWCharArray(list[i]->product_string), QString("Korvan Gaming Keyboard"));
            QVERIFY(list[i]->serial_number && list[i]->manufacturer_string);
        }
    }
    hid_free_enumeration(all);
}

void TstSimHidapi::openByIdsAndStrings()
{
    // With a null serial number, hid_open takes the first matching entry.
    hid_device *h = hid_open(0x04d9, 0xa1cd, nullptr);
    QVERIFY(h);
    wchar_t text[64];
    QCOMPARE(hid_get_product_string(h, text, 64), 0);
    QCOMPARE(QString::fromWCharArray(text), QString("Korvan Gaming Keyboard"));
    // With room for 7 characters, six fit and the seventh is the terminator.
    QCOMPARE(hid_get_product_string(h, text, 7), 0);   // cut to fit, terminated
    QCOMPARE(QString::fromWCharArray(text), QString("Korvan"));
    QCOMPARE(hid_get_manufacturer_string(h, text, 64), 0);
    QCOMPARE(hid_get_serial_number_string(h, text, 64), 0);
    // Indexed strings are not supported and return -1.
    QCOMPARE(hid_get_indexed_string(h, 1, text, 64), -1);
    hid_device_info *info = hid_get_device_info(h);
    QVERIFY(info);
    QCOMPARE(info->usage_page, ushort(0xff01));   // hid_open takes the first entry
    // openHandles counts the simulator's live handles, so the close below must bring it back to 0.
    QCOMPARE(ksim::openHandles(), 1);
    hid_close(h);
    QCOMPARE(ksim::openHandles(), 0);
    QVERIFY(!hid_open(0x1234, 0x5678, nullptr));
    QCOMPARE(hid_version()->minor, HID_API_VERSION_MINOR);
    QCOMPARE(QString(hid_version_str()), QString(HID_API_VERSION_STR));
    QCOMPARE(hid_init(), 0);
    QCOMPARE(hid_exit(), 0);
}

// Each row may write first, then sends a read request and expects the given reply. Stored
// parameters come back in the bytes after the command.
void TstSimHidapi::scalarRoundTrip_data()
{
    QTest::addColumn<QByteArray>("write");   // empty: nothing written first
    QTest::addColumn<QByteArray>("read");
    QTest::addColumn<QByteArray>("reply");
    QTest::newRow("options 02/82") << QByteArray("00 02 01 02 03 00 55 AA 00")
                                   << QByteArray("00 82 00 00 00 00 55 AA 00")
                                   << QByteArray("00 82 01 02 03 00 55 AA 00");
    QTest::newRow("sensitivity 04/84") << QByteArray("00 04 07 00 00 00 55 AA 00")
                                       << QByteArray("00 84 00 00 00 00 55 AA 00")
                                       << QByteArray("00 84 07 00 00 00 55 AA 00");
    QTest::newRow("lighting 08/88") << QByteArray("00 08 01 02 03 04 05 06 07")
                                    << QByteArray("00 88 00 00 00 00 55 AA 00")
                                    << QByteArray("00 88 01 02 03 04 05 06 07");
    QTest::newRow("profile 21/A1") << QByteArray("00 21 05 00 00 00 55 AA 00")
                                   << QByteArray("00 A1 00 00 00 00 55 AA 00")
                                   << QByteArray("00 A1 05 00 00 00 55 AA 00");
    // With nothing written first, the reply reflects the state after reset.
    QTest::newRow("firmware 80, factory") << QByteArray()
                                          << QByteArray("00 80 00 00 00 00 55 AA 00")
                                          << QByteArray("00 80 01 23 06 00 55 AA 00");
    // An unrecognised command, and a writing command answered without a reading form, come back
    // byte for byte.
    QTest::newRow("unknown command echoed") << QByteArray()
                                            << QByteArray("00 77 11 22 33 44 55 66 77")
                                            << QByteArray("00 77 11 22 33 44 55 66 77");
    QTest::newRow("writing command echoed") << QByteArray()
                                            << QByteArray("00 09 AA CC EE 00 55 AA 00")
                                            << QByteArray("00 09 AA CC EE 00 55 AA 00");
}

void TstSimHidapi::scalarRoundTrip()
{
    QFETCH(QByteArray, write);
    QFETCH(QByteArray, read);
    QFETCH(QByteArray, reply);
    if (!write.isEmpty())
        QCOMPARE(Host::send(hex(write)), 9);
    // query sends the request and then fetches its reply. The extra get below checks that the held
    // reply stays until the next request. Feature traffic leaves no Output or Input records.
    QCOMPARE(q(Host::query(hex(read))), reply);
    // A second read of the same request gives the same reply.
    Bytes again;
    QCOMPARE(Host::get(again), 9);
    QCOMPARE(q(again), reply);
    QVERIFY(recordsOf(ksim::Kind::Output).empty());
    QVERIFY(recordsOf(ksim::Kind::Input).empty());
}

// Each reading command is its writing command plus 0x80. p3 picks the macro slot or picture and p4
// the colour plane; size is the data phase in bytes.
void TstSimHidapi::blockRoundTrip_data()
{
    QTest::addColumn<int>("writeCmd");
    QTest::addColumn<int>("readCmd");   // 0: no reading command, checked in the state
    QTest::addColumn<int>("p3");
    QTest::addColumn<int>("p4");
    QTest::addColumn<int>("size");
    QTest::newRow("key matrix 1 0C/8C") << 0x0C << 0x8C << 0 << 0 << 128;
    QTest::newRow("key matrix 2 0D/8D") << 0x0D << 0x8D << 0 << 0 << 128;
    QTest::newRow("macro slot 5 10/90") << 0x10 << 0x90 << 5 << 0 << 128;
    QTest::newRow("picture 2 plane 1 12/92") << 0x12 << 0x92 << 2 << 1 << 128;
    QTest::newRow("palette 30/B0") << 0x30 << 0xB0 << 0 << 0 << 64;
    QTest::newRow("combination 1 1C") << 0x1C << 0 << 0 << 0 << 128;
    QTest::newRow("combination 2 1D") << 0x1D << 0 << 0 << 0 << 128;
}

void TstSimHidapi::blockRoundTrip()
{
    QFETCH(int, writeCmd);
    QFETCH(int, readCmd);
    QFETCH(int, p3);
    QFETCH(int, p4);
    QFETCH(int, size);
    // The pattern is seeded with the command, so each row writes different bytes.
    const Bytes block = pattern(size_t(size), uint8_t(writeCmd));
    QVERIFY(Host::writeBlock(request(uint8_t(writeCmd), 0, uint8_t(p3), uint8_t(p4)), block));

    // One Output record for each 64-byte report, holding all 65 bytes sent, report id included.
    const auto outs = recordsOf(ksim::Kind::Output);
    QCOMPARE(int(outs.size()), size / 64);
    for (size_t i = 0; i < outs.size(); ++i) {
        QCOMPARE(int(outs[i].bytes.size()), 65);
        QCOMPARE(outs[i].bytes[0], uint8_t(0));
        QCOMPARE(q(Bytes(outs[i].bytes.begin() + 1, outs[i].bytes.end())),
                 q(Bytes(block.begin() + long(i) * 64, block.begin() + long(i + 1) * 64)));
    }

    // After reset, profile 0 is active. 0x0C and 0x0D fill the first and second 128 bytes of the
    // key matrix, and 0x1C and 0x1D do the same for the combination table.
    const ksim::State s = ksim::state();
    const ksim::ProfileState &p = s.profiles[0];
    Bytes stored;
    switch (writeCmd) {
    case 0x0C: stored.assign(p.keyMatrix.begin(), p.keyMatrix.begin() + 128); break;
    case 0x0D: stored.assign(p.keyMatrix.begin() + 128, p.keyMatrix.end()); break;
    case 0x10: stored.assign(s.macroSlots[5].begin(), s.macroSlots[5].end()); break;
    case 0x12: stored.assign(p.pictures[2][1].begin(), p.pictures[2][1].end()); break;
    case 0x30: stored.assign(p.palette.begin(), p.palette.end()); break;
    case 0x1C: stored.assign(p.comboTable.begin(), p.comboTable.begin() + 128); break;
    case 0x1D: stored.assign(p.comboTable.begin() + 128, p.comboTable.end()); break;
    }
    QCOMPARE(q(stored), q(block));
    if (!readCmd)
        return;

    // The log is cleared so the Input records counted below come only from this read.
    ksim::clearTraffic();
    Bytes back;
    QVERIFY(Host::readBlock(request(uint8_t(readCmd), 0, uint8_t(p3), uint8_t(p4)), size_t(size), back));
    QCOMPARE(q(back), q(block));
    const auto ins = recordsOf(ksim::Kind::Input);
    QCOMPARE(int(ins.size()), size / 64);
    QCOMPARE(int(ins[0].bytes.size()), 64);
    // Comparing the first byte of the first Input record with block[0] proves the halves arrive in
    // order.
    QCOMPARE(ins[0].bytes[0], block[0]);   // bytes 0..63 come first
    // The block is delivered once: nothing further is pending.
    uint8_t extra[64];
    // A zero-timeout read returns 0 when nothing is queued.
    QCOMPARE(Host::readReport(extra, 0), 0);
}

void TstSimHidapi::unfinishedTransfersAreDropped()
{
    // Half a key-matrix block, then a new request: the half is not stored.
    QVERIFY(Host::send(request(0x0C)) == 9);
    const Bytes block = pattern(128, 1);
    // Only the first of the two reports is sent before a different request replaces the transfer.
    QCOMPARE(Host::writeReport(block.data()), 65);
    // The lighting reply shows the active profile's seven bytes, all zero here, which also
    // overwrite the request's fixed tail.
    QCOMPARE(q(Host::query(request(0x88))), QByteArray("00 88 00 00 00 00 00 00 00"));
    QCOMPARE(Host::writeReport(block.data() + 64), 65);   // no data phase: ignored
    const ksim::State s = ksim::state();
    QCOMPARE(q(Bytes(s.profiles[0].keyMatrix.begin(), s.profiles[0].keyMatrix.end())),
             q(Bytes(256, 0)));

    // A block read abandoned after one report: the next request drops the rest.
    QVERIFY(Host::query(request(0x8C)).size() == 9);
    uint8_t in[64];
    QCOMPARE(Host::readReport(in), 64);
    // A new request after one of two input reports has been taken leaves no second report queued.
    QVERIFY(Host::query(request(0x84)).size() == 9);
    QCOMPARE(Host::readReport(in, 0), 0);
}

void TstSimHidapi::perProfileState()
{
    // Writes lighting, palette, key matrix, macro slot 2 and options while profile 0 is active. It
    // then checks what a switch to profile 3 shows, and what switching back restores.
    const Bytes palette0 = pattern(64, 3), keys0 = pattern(128, 9), macro = pattern(128, 40);
    QCOMPARE(Host::send(hex("00 08 01 02 03 04 05 06 07")), 9);
    QVERIFY(Host::writeBlock(request(0x30), palette0));
    QVERIFY(Host::writeBlock(request(0x0C), keys0));
    QVERIFY(Host::writeBlock(request(0x10, 0, 2), macro));
    QCOMPARE(Host::send(hex("00 02 04 05 06 00 55 AA 00")), 9);

    // Command 0x21 selects the active profile from byte 2.
    QCOMPARE(Host::send(request(0x21, 3)), 9);
    Bytes got;
    QCOMPARE(q(Host::query(request(0x88))), QByteArray("00 88 00 00 00 00 00 00 00"));
    QVERIFY(Host::readBlock(request(0xB0), 64, got));
    QCOMPARE(q(got), q(Bytes(64, 0)));
    QVERIFY(Host::readBlock(request(0x8C), 128, got));
    QCOMPARE(q(got), q(Bytes(128, 0)));
    // Macro slots and options belong to the keyboard, not to a profile.
    QVERIFY(Host::readBlock(request(0x90, 0, 2), 128, got));
    QCOMPARE(q(got), q(macro));
    QCOMPARE(q(Host::query(request(0x82))), QByteArray("00 82 04 05 06 00 55 AA 00"));

    // This lighting goes to profile 3, which is still active, and must not show up in profile 0.
    QCOMPARE(Host::send(hex("00 08 09 09 09 09 09 09 09")), 9);
    QCOMPARE(Host::send(request(0x21, 0)), 9);
    QCOMPARE(q(Host::query(request(0x88))), QByteArray("00 88 01 02 03 04 05 06 07"));
    QVERIFY(Host::readBlock(request(0xB0), 64, got));
    QCOMPARE(q(got), q(palette0));
    QVERIFY(Host::readBlock(request(0x8C), 128, got));
    QCOMPARE(q(got), q(keys0));
    const ksim::State s = ksim::state();
    QCOMPARE(s.activeProfile, uint8_t(0));
    // The lighting written while profile 3 was active stayed with profile 3.
    QCOMPARE(s.profiles[3].ledType[0], uint8_t(9));
}

void TstSimHidapi::outOfRangeParametersAreIgnored_data()
{
    // Each row has one parameter past its range: the profile index in byte 2, or the slot, picture
    // or plane in bytes 3 and 4.
    QTest::addColumn<QByteArray>("req");
    QTest::addColumn<bool>("block");
    QTest::newRow("profile 10") << QByteArray("00 21 0A 00 00 00 55 AA 00") << false;
    QTest::newRow("profile 255") << QByteArray("00 21 FF 00 00 00 55 AA 00") << false;
    QTest::newRow("macro slot 32") << QByteArray("00 10 00 20 00 00 55 AA 00") << true;
    QTest::newRow("picture 8") << QByteArray("00 12 00 08 00 00 55 AA 00") << true;
    QTest::newRow("colour plane 4") << QByteArray("00 12 00 00 04 00 55 AA 00") << true;
}

void TstSimHidapi::outOfRangeParametersAreIgnored()
{
    QFETCH(QByteArray, req);
    QFETCH(bool, block);
    // Profile 4 is selected first, so an ignored profile switch shows as activeProfile staying 4.
    QCOMPARE(Host::send(request(0x21, 4)), 9);
    const ksim::State before = ksim::state();
    if (block)
        QVERIFY(Host::writeBlock(hex(req), pattern(128, 1)));
    else
        QCOMPARE(Host::send(hex(req)), 9);
    const ksim::State after = ksim::state();
    QCOMPARE(after.activeProfile, uint8_t(4));
    // Profiles are compared byte for byte; macro slots are compared with the container's
    // operator==.
    QVERIFY(std::memcmp(&before.profiles, &after.profiles, sizeof before.profiles) == 0);
    QVERIFY(before.macroSlots == after.macroSlots);
    if (block) {
        // Reading that slot or picture gives a zero block, not stale memory.
        Bytes r = hex(req);
        // Adding 0x80 turns the writing command into its reading counterpart, with the same
        // parameters.
        r[1] = uint8_t(r[1] + 0x80);
        Bytes got;
        QVERIFY(Host::readBlock(r, 128, got));
        QCOMPARE(q(got), q(Bytes(128, 0)));
    }
}

void TstSimHidapi::recoveryAndMacroStop()
{
    ksim::State preset;
    // Non-default values, so the reset below can be told apart from values that survive it.
    preset.firmwareVersion = 0x0207;
    preset.layoutMode = 1;
    preset.activeProfile = 2;
    preset.sensitivity = 9;
    preset.profiles[2].ledType = {1, 1, 1, 1, 1, 1, 1};
    preset.macroSlots[0][0] = 0x55;
    ksim::setState(preset);
    // Bytes 2 and 3 of the reply carry firmwareVersion, high byte first: 0x0207 gives 02 07.
    QCOMPARE(q(Host::query(request(0x80))), QByteArray("00 80 02 07 02 00 55 AA 00"));

    // Two 09 requests and one 13 request follow. Afterwards macroStops reads 2 and recoveries
    // reads 1.
    QCOMPARE(Host::send(hex("00 09 AA CC EE 00 55 AA 00")), 9);
    QCOMPARE(Host::send(hex("00 09 AA CC EE 00 55 AA 00")), 9);
    QCOMPARE(Host::send(hex("00 13 FF 1F 00 00 55 AA 00")), 9);
    const ksim::State s = ksim::state();
    QCOMPARE(s.macroStops, 2);
    QCOMPARE(s.recoveries, 1);
    QCOMPARE(s.activeProfile, uint8_t(0));
    QCOMPARE(s.sensitivity, uint8_t(0));
    QCOMPARE(s.profiles[2].ledType[0], uint8_t(0));
    QCOMPARE(s.macroSlots[0][0], uint8_t(0));
    // The recovery clears the profiles, sensitivity and macro slots, but leaves firmwareVersion
    // and layoutMode as preset.
    QCOMPARE(s.firmwareVersion, uint16_t(0x0207));   // the firmware stays
    QCOMPARE(s.layoutMode, uint8_t(1));
}

void TstSimHidapi::notificationWakesListener()
{
    QCOMPARE(Host::send(request(0x21, 4)), 9);
    // -2 means the thread has not finished, -3 that the open failed.
    std::atomic<int> got{-2};
    uint8_t buf[12] = {0};
    std::thread listener([&] {
        hid_device *h = hid_open_path(ksim::kNotifyPath);
        got = h ? hid_read_timeout(h, buf, 12, 10000) : -3;
        hid_close(h);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));   // let it block, if it can
    ksim::notify({1, 2, 3, 4, 5, 6, 7});
    listener.join();
    QCOMPARE(int(got), 12);
    // Each byte takes three characters in q()'s output, so mid(12) starts at byte 4. Bytes 4..10
    // are the seven values and byte 11 is 0.
    QCOMPARE(q(Bytes(buf, buf + 12)).mid(12), QByteArray("01 02 03 04 05 06 07 00"));
    QCOMPARE(buf[0], uint8_t(0x88));

    // It is now the active profile's lighting record, and only that one's.
    QCOMPARE(q(Host::query(request(0x88))), QByteArray("00 88 01 02 03 04 05 06 07"));
    // Profile 4 was active, so profile 0's lighting is still zero.
    QCOMPARE(ksim::state().profiles[0].ledType[0], uint8_t(0));
    const auto n = recordsOf(ksim::Kind::Notify);
    QCOMPARE(int(n.size()), 1);
    QCOMPARE(n[0].dir, ksim::Dir::DeviceToHost);
    QCOMPARE(int(n[0].bytes.size()), 12);
    // The command interface never sees it.
    uint8_t in[64];
    // The notification is kept off the command interface's input queue.
    QCOMPARE(Host::readReport(in, 0), 0);
}

void TstSimHidapi::notificationTimesOut()
{
    hid_device *h = hid_open_path(ksim::kNotifyPath);
    QVERIFY(h);
    uint8_t buf[12];
    // An empty queue gives 0 after the timeout, and 0 at once in non-blocking mode.
    QCOMPARE(hid_read_timeout(h, buf, 12, 20), 0);
    QCOMPARE(hid_set_nonblocking(h, 1), 0);
    QCOMPARE(hid_read(h, buf, 12), 0);
    // Sent while nobody listened: kept for the next read.
    ksim::notify({7, 6, 5, 4, 3, 2, 1});
    hid_close(h);
    h = hid_open_path(ksim::kNotifyPath);
    QCOMPARE(hid_read_timeout(h, buf, 12, 0), 12);
    // buf[4] is the first of the seven notified bytes.
    QCOMPARE(buf[4], uint8_t(7));
    hid_close(h);
}

void TstSimHidapi::faultNoReply()
{
    // The next two feature gets fail and the third succeeds. Only the successful one is logged as
    // a device-to-host feature record.
    ksim::faultNoReply(2);
    QCOMPARE(Host::send(request(0xA1)), 9);
    Bytes reply;
    QCOMPARE(Host::get(reply), -1);
    QCOMPARE(Host::get(reply), -1);
    QCOMPARE(Host::get(reply), 9);
    QCOMPARE(q(reply), QByteArray("00 A1 00 00 00 00 55 AA 00"));
    int replies = 0;
    for (const ksim::Record &r : recordsOf(ksim::Kind::Feature))
        replies += r.dir == ksim::Dir::DeviceToHost;
    QCOMPARE(replies, 1);

    // A block query without its reply delivers no block.
    ksim::faultNoReply(1);
    // The reply to a block request is dropped, and no input report is queued either.
    QCOMPARE(Host::send(request(0xB0)), 9);
    QCOMPARE(Host::get(reply), -1);
    uint8_t in[64];
    QCOMPARE(Host::readReport(in, 0), 0);
}

void TstSimHidapi::faultDelay()
{
    using namespace std::chrono;
    constexpr int kDelay = 1000;
    // Delays each reply and each input report by kDelay ms.
    ksim::faultDelay(kDelay);
    QCOMPARE(Host::send(request(0xB0)), 9);

    // The reply is late, and the model stays usable meanwhile.
    std::atomic<bool> replied{false};
    std::atomic<int> result{0};
    const auto t0 = steady_clock::now();
    std::thread reader([&] {
        Bytes reply;
        result = Host::get(reply);
        replied = true;
    });
    std::this_thread::sleep_for(milliseconds(20));
    hid_device_info *all = hid_enumerate(0, 0);
    QVERIFY(all);
    hid_free_enumeration(all);
    (void)ksim::state();
    QVERIFY(!replied);   // other calls did not wait for the late reply
    reader.join();
    QCOMPARE(int(result), 9);
    // The get did not return until the full delay had passed since t0.
    QVERIFY(steady_clock::now() - t0 >= milliseconds(kDelay));

    // Each input report is late too: a short wait sees nothing yet.
    uint8_t in[64];
    const auto t1 = steady_clock::now();
    QCOMPARE(Host::readReport(in, 10), 0);
    // The 10 ms read gives up first; the 5000 ms read then gets the report. The check allows 50 ms
    // of slack.
    QCOMPARE(Host::readReport(in, 5000), 64);
    QVERIFY(steady_clock::now() - t1 >= milliseconds(kDelay - 50));

    // Unplugging during a late reply fails the call at once.
    QCOMPARE(Host::send(request(0x88)), 9);
    std::thread unplugger([] {
        std::this_thread::sleep_for(milliseconds(50));
        ksim::unplug();
    });
    Bytes reply;
    QCOMPARE(Host::get(reply), -1);
    unplugger.join();
}

void TstSimHidapi::faultShortInput()
{
    // Cuts each input and notification report to 10 bytes, and the log records the cut length.
    ksim::faultShortInput(10);
    Bytes reply;
    QVERIFY(Host::query(request(0x8C)).size() == 9);
    uint8_t in[64];
    QCOMPARE(Host::readReport(in), 10);

    ksim::notify({1, 2, 3, 4, 5, 6, 7});
    hid_device *h = hid_open_path(ksim::kNotifyPath);
    uint8_t buf[12];
    QCOMPARE(hid_read_timeout(h, buf, 12, 1000), 10);
    hid_close(h);
    const auto n = recordsOf(ksim::Kind::Notify);
    QCOMPARE(int(n.back().bytes.size()), 10);

    // With the fault cleared, input reports are back to 64 bytes.
    ksim::clearFaults();
    QVERIFY(Host::query(request(0xB0)).size() == 9);
    QCOMPARE(Host::readReport(in), 64);
}

void TstSimHidapi::faultOpenError()
{
    // Opens of both interfaces fail until clearFaults, while enumeration still lists the device.
    ksim::faultOpenError(true);
    QVERIFY(!hid_open_path(ksim::kCommandPath));
    QVERIFY(!hid_open_path(ksim::kNotifyPath));
    // hid_error(nullptr) gives the library-wide error text, which must not be empty.
    QVERIFY(hid_error(nullptr) && std::wcslen(hid_error(nullptr)) > 0);
    // Still listed: the keyboard is there, it just cannot be opened.
    hid_device_info *all = hid_enumerate(0x04d9, 0xa1cd);
    QVERIFY(all);
    hid_free_enumeration(all);
    ksim::clearFaults();
    hid_device *h = hid_open_path(ksim::kCommandPath);
    QVERIFY(h);
    hid_close(h);
}

void TstSimHidapi::faultErrorAfter_data()
{
    QTest::addColumn<bool>("writing");
    // after is the number of reports in the data phase that succeed before one fails.
    QTest::addColumn<int>("after");
    QTest::newRow("write fails at first report") << true << 0;
    QTest::newRow("write fails at second report") << true << 1;
    QTest::newRow("read fails at first report") << false << 0;
    QTest::newRow("read fails at second report") << false << 1;
}

void TstSimHidapi::faultErrorAfter()
{
    QFETCH(bool, writing);
    QFETCH(int, after);
    const Bytes block = pattern(128, 5);
    // For the read rows, a block is stored first so there is something to read back.
    if (!writing)
        QVERIFY(Host::writeBlock(request(0x0C), block));
    ksim::faultErrorAfter(after);

    uint8_t in[64];
    QVERIFY(Host::send(request(writing ? 0x0C : 0x8C)) == 9);
    if (!writing) {
        Bytes reply;
        QCOMPARE(Host::get(reply), 9);
    }
    for (int i = 0; i < 2; ++i) {
        const int r = writing ? Host::writeReport(pattern(64, 99).data()) : Host::readReport(in);
        // A report with an index below after succeeds (65 written or 64 read) and the next returns
        // -1. With after 1, the first succeeds and the second fails.
        QCOMPARE(r, i < after ? (writing ? 65 : 64) : -1);
        if (r < 0)
            break;
    }
    // A failed write stores nothing; a failed read drops the rest of the block.
    const auto keys = ksim::state().profiles[0].keyMatrix;
    QCOMPARE(q(Bytes(keys.begin(), keys.begin() + 128)), q(writing ? Bytes(128, 0) : block));
    if (!writing)
        QCOMPARE(Host::readReport(in, 0), 0);

    // One data phase only: the next transfer goes through.
    Bytes back;
    // The fault covers one data phase only, so a full write and read-back now succeed.
    QVERIFY(Host::writeBlock(request(0x0C), pattern(128, 77)));
    QVERIFY(Host::readBlock(request(0x8C), 128, back));
    QCOMPARE(q(back), q(pattern(128, 77)));
}

void TstSimHidapi::unplugAndPlug()
{
    // A reply is made to be waiting, so the replug below can show it was dropped.
    QCOMPARE(Host::send(request(0x80)), 9);
    hid_device *old = Host::open();
    QVERIFY(old);

    // A read waiting on the notification interface fails when the keyboard goes.
    std::atomic<int> waited{1};
    std::thread listener([&] {
        hid_device *h = hid_open_path(ksim::kNotifyPath);
        // A blocking hid_read on the notification interface returns -1 once the device is
        // unplugged.
        waited = h ? hid_read(h, std::array<uint8_t, 12>().data(), 12) : -3;
        hid_close(h);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ksim::unplug();
    listener.join();
    QCOMPARE(int(waited), -1);

    QVERIFY(!ksim::plugged());
    // Enumeration returns null while unplugged, and new opens fail.
    QVERIFY(!hid_enumerate(0, 0));
    QVERIFY(!hid_open_path(ksim::kCommandPath));
    QCOMPARE(hid_send_feature_report(old, request(0x88).data(), 9), -1);
    // A notification while unplugged leaves the lighting state unchanged.
    ksim::notify({1, 1, 1, 1, 1, 1, 1});   // nobody there to tell
    QCOMPARE(ksim::state().profiles[0].ledType[0], uint8_t(0));

    ksim::plug();
    QVERIFY(ksim::plugged());
    Bytes reply;   // powered up afresh: no reply held from before
    QCOMPARE(Host::get(reply), 9);
    // The reply is all zeros, because nothing was requested since the replug.
    QCOMPARE(q(reply), QByteArray("00 00 00 00 00 00 00 00 00"));
    // A handle from before the removal stays dead, as a real hidraw file does.
    QCOMPARE(hid_send_feature_report(old, request(0x88).data(), 9), -1);
    QVERIFY(std::wcslen(hid_error(old)) > 0);
    hid_close(old);
    // The firmware reply after the replug matches the one after reset.
    QCOMPARE(q(Host::query(request(0x80))), QByteArray("00 80 01 23 06 00 55 AA 00"));
}

void TstSimHidapi::bootLoaderLeaves()
{
    // Command 0x0F takes the keyboard into the boot loader: it is unplugged and no longer listed.
    // plug() brings it back out.
    QCOMPARE(Host::send(hex("00 0F 11 22 33 44 55 66 77")), 9);
    QVERIFY(!ksim::plugged());
    QVERIFY(ksim::state().inBootLoader);
    QVERIFY(!hid_enumerate(0x04d9, 0xa1cd));
    ksim::plug();
    QVERIFY(!ksim::state().inBootLoader);
    QVERIFY(Host::query(request(0x80)).size() == 9);
}

void TstSimHidapi::malformedCallsAreRejected()
{
    // buf has room for the longest report, 65 bytes.
    uint8_t buf[65] = {0};
    wchar_t text[8];
    // No handle, or one already closed.
    hid_device *stale = Host::open();
    hid_close(stale);
    // A null handle and a closed one must both fail every call, while still giving non-null error
    // text.
    for (hid_device *bad : {static_cast<hid_device *>(nullptr), stale}) {
        QCOMPARE(hid_send_feature_report(bad, request(0x88).data(), 9), -1);
        QCOMPARE(hid_get_feature_report(bad, buf, 9), -1);
        QCOMPARE(hid_write(bad, buf, 65), -1);
        QCOMPARE(hid_read(bad, buf, 64), -1);
        QCOMPARE(hid_read_timeout(bad, buf, 64, 0), -1);
        QCOMPARE(hid_get_input_report(bad, buf, 65), -1);
        QCOMPARE(hid_set_nonblocking(bad, 1), -1);
        QCOMPARE(hid_get_product_string(bad, text, 8), -1);
        QVERIFY(!hid_get_device_info(bad));
        QVERIFY(hid_error(bad) != nullptr);
    }
    hid_close(nullptr);
    hid_close(stale);   // closing twice is harmless
    hid_free_enumeration(nullptr);
    QVERIFY(!hid_open_path(nullptr));
    // A real hidraw path is not one of the simulator's and cannot be opened.
    QVERIFY(!hid_open_path("/dev/hidraw0"));

    hid_device *h = Host::open();
    Bytes r = request(0x21, 3);
    // Feature reports must be exactly 9 bytes with a non-null buffer and report id 0; output
    // reports must be 65 bytes.
    QCOMPARE(hid_send_feature_report(h, r.data(), 8), -1);    // short
    QCOMPARE(hid_send_feature_report(h, r.data(), 0), -1);
    QCOMPARE(hid_send_feature_report(h, nullptr, 9), -1);
    r[0] = 1;                                                // no such report id
    QCOMPARE(hid_send_feature_report(h, r.data(), 9), -1);
    QCOMPARE(hid_write(h, buf, 64), -1);                     // output reports are 65 bytes
    QCOMPARE(hid_write(h, nullptr, 65), -1);
    QCOMPARE(hid_read_timeout(h, nullptr, 64, 0), -1);
    QCOMPARE(hid_get_product_string(h, nullptr, 8), -1);
    QCOMPARE(hid_get_product_string(h, text, 0), -1);
    QCOMPARE(hid_get_input_report(h, buf, 65), -1);          // nothing pending
    // None of the rejected calls changed the state or left traffic records.
    QCOMPARE(ksim::state().activeProfile, uint8_t(0));       // none of it reached the keyboard
    QVERIFY(ksim::traffic().empty());
    hid_close(h);

    // The notification interface carries no feature or output reports.
    hid_device *n = hid_open_path(ksim::kNotifyPath);
    QCOMPARE(hid_send_feature_report(n, request(0x21, 3).data(), 9), -1);
    QCOMPARE(hid_get_feature_report(n, buf, 9), -1);
    QCOMPARE(hid_write(n, buf, 65), -1);
    hid_close(n);
    QCOMPARE(ksim::openHandles(), 0);

    // A short feature buffer gets the start of the reply.
    QCOMPARE(Host::send(request(0x80)), 9);
    h = Host::open();
    std::memset(buf, 0, sizeof buf);
    // A 4-byte buffer receives the first four bytes of the reply, and buf[4] stays zero.
    QCOMPARE(hid_get_feature_report(h, buf, 4), 4);
    QCOMPARE(q(Bytes(buf, buf + 5)), QByteArray("00 80 01 23 00"));
    // hid_get_input_report takes a pending input report, with its report id.
    QCOMPARE(hid_send_feature_report(h, request(0xB0).data(), 9), 9);
    QCOMPARE(hid_get_feature_report(h, buf, 9), 9);
    // The input report queued by the B0 request is returned as 65 bytes, with report id 0 in
    // buf[0].
    QCOMPARE(hid_get_input_report(h, buf, 65), 65);
    QCOMPARE(buf[0], uint8_t(0));
    hid_close(h);
}

void TstSimHidapi::trafficRecord()
{
    // Expected log: the palette write (feature and one output), the B0 query (feature out, then
    // feature reply), one input report, and one notification.
    QVERIFY(Host::writeBlock(request(0x30), pattern(64, 0)));
    QVERIFY(Host::query(request(0xB0)).size() == 9);
    uint8_t in[64];
    QCOMPARE(Host::readReport(in), 64);
    ksim::notify({1, 2, 3, 4, 5, 6, 7});
    hid_device *h = hid_open_path(ksim::kNotifyPath);
    uint8_t buf[12];
    QCOMPARE(hid_read_timeout(h, buf, 12, 1000), 12);
    hid_close(h);

    using K = ksim::Kind;
    using D = ksim::Dir;
    const std::vector<std::pair<D, K>> expected = {
        {D::HostToDevice, K::Feature}, {D::HostToDevice, K::Output},
        {D::HostToDevice, K::Feature}, {D::DeviceToHost, K::Feature},
        {D::DeviceToHost, K::Input}, {D::DeviceToHost, K::Notify}};
    const auto t = ksim::traffic();
    QCOMPARE(int(t.size()), int(expected.size()));
    // Indexed by int(kind), so the Kind values run Feature, Output, Input, Notify as 0..3.
    const int sizes[] = {9, 65, 64, 12};
    for (size_t i = 0; i < t.size(); ++i) {
        QCOMPARE(t[i].dir, expected[i].first);
        QCOMPARE(t[i].kind, expected[i].second);
        QCOMPARE(int(t[i].bytes.size()), sizes[int(t[i].kind)]);
        QVERIFY(t[i].ms >= 0);
        if (i)
            QVERIFY(t[i].ms >= t[i - 1].ms);
    }
    // The device's reply to B0 repeats the request.
    QCOMPARE(q(t[3].bytes), QByteArray("00 B0 00 00 00 00 55 AA 00"));

    ksim::Record r;
    // formatRecord prints 12.7 ms as 12, with the direction and kind in lowercase words and the
    // bytes in uppercase hex.
    r.ms = 12.7;
    r.dir = ksim::Dir::DeviceToHost;
    r.kind = ksim::Kind::Feature;
    r.bytes = hex("00 80 01 23 06 00 55 aa 00");
    QCOMPARE(QString::fromStdString(ksim::formatRecord(r)),
             QString("12 device-to-host feature 00 80 01 23 06 00 55 AA 00"));

    ksim::clearTraffic();
    QVERIFY(ksim::traffic().empty());
}

void TstSimHidapi::concurrentHostThreads()
{
    // As in the program: one thread runs transfers, a listener waits on the
    // notification interface, and the keyboard reports lighting changes meanwhile.
    constexpr int kRounds = 40;
    std::atomic<bool> stop{false};
    // Written only by the listener thread and read only after the join.
    std::vector<int> seen;
    std::thread listener([&] {
        while (!stop) {
            hid_device *h = hid_open_path(ksim::kNotifyPath);
            if (!h)
                return;
            uint8_t buf[12];
            // buf[4] is the first lighting byte, which carries the round number.
            if (hid_read_timeout(h, buf, 12, 50) == 12)
                seen.push_back(buf[4]);
            hid_close(h);
        }
    });
    std::atomic<int> mismatches{0};
    std::thread transfers([&] {
        for (int i = 0; i < kRounds; ++i) {
            const Bytes keys = pattern(128, uint8_t(i));
            Bytes back;
            if (!Host::writeBlock(request(0x0C), keys) || !Host::readBlock(request(0x8C), 128, back)
                || back != keys)
                ++mismatches;
        }
    });
    for (int i = 0; i < kRounds; ++i) {
        ksim::notify({uint8_t(i), 0, 0, 0, 0, 0, 0});
        (void)ksim::state();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    transfers.join();
    // Wait for the listener to drain what is queued, then stop it.
    for (int i = 0; i < 200 && int(recordsOf(ksim::Kind::Notify).size()) < kRounds; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    stop = true;
    listener.join();
    QCOMPARE(int(mismatches), 0);
    // Every notification arrived exactly once and in order, every block read back matched, and no
    // handle was left open.
    QCOMPARE(int(seen.size()), kRounds);
    for (int i = 0; i < kRounds; ++i)
        QCOMPARE(seen[size_t(i)], i);
    QCOMPARE(ksim::openHandles(), 0);
}

QTEST_GUILESS_MAIN(TstSimHidapi)
#include "tst_sim_hidapi.moc"
