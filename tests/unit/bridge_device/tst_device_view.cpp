// The view's device and macro operations against the simulated keyboard, over
// a temporary modules tree: what reaches the keyboard and what reaches the files.
#include "DevInfo.h"
#include "DeviceBytes.h"
#include "Hid_Thread.h"
#include "korvan_sim.h"
#include "ProfileStore.h"
#include "ProfileWriter.h"
#include "ScriptedDialogs.h"
#include "TempModules.h"
#include "UnsentAreas.h"
#include "myQQuickView.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

#include <memory>

namespace {

// Copies a simulator byte vector into a QByteArray of the same length so it can be compared with
// expected bytes. An empty vector gives an empty array.
QByteArray bytes(const std::vector<uint8_t> &v)
{
    return QByteArray(reinterpret_cast<const char *>(v.data()), qsizetype(v.size()));
}

// Same conversion for fixed-size simulator fields; the length comes from the type, so a 7-byte LED
// record always yields 7 bytes.
template<size_t N>
QByteArray bytes(const std::array<uint8_t, N> &a)
{
    return QByteArray(reinterpret_cast<const char *>(a.data()), qsizetype(N));
}

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// Growing fills with zeros and a smaller size truncates. For example, padded(hex("3F02"), 64) is
// 3F 02 followed by 62 zero bytes, which is how a short block is expected on the wire.
QByteArray padded(QByteArray b, int size)
{
    b.resize(size, '\0');
    return b;
}

// Wraps plain ints in the QVariantList form the view's scene-facing setters take.
QVariantList ints(const QList<int> &values)
{
    QVariantList list;
    for (int v : values)
        list << v;
    return list;
}

// A QVariant that holds no list, such as the invalid value of a key missing from a file, gives an
// empty list rather than failing.
QList<int> toInts(const QVariant &v)
{
    QList<int> out;
    for (const QVariant &e : v.toList())
        out << e.toInt();
    return out;
}

// Builds the text of a macro file: a config group with the given index, total set to the number of
// lines, the repeat count and did=-1. The macro group appears only when there are lines, each
// quoted under keys 0, 1, and so on. For example, macroFile(2, {"A    [Down]"}) holds index=2,
// total=1, repeat=1 and 0="A    [Down]".
QByteArray macroFile(int index, const QStringList &lines = {}, int repeat = 1)
{
    QByteArray text = "[config]\nindex=" + QByteArray::number(index) + "\ntotal="
                      + QByteArray::number(lines.size()) + "\nrepeat=" + QByteArray::number(repeat)
                      + "\ndid=-1\n";
    if (!lines.isEmpty())
        text += "\n[macro]\n";
    for (int i = 0; i < lines.size(); ++i)
        text += QByteArray::number(i) + "=\"" + lines.at(i).toUtf8() + "\"\n";
    return text;
}

// A modules tree, the view over it and a link that found the simulated
// keyboard. The report listener is not started: nothing here needs it.
struct Rig {
    // Starts empty, so the constructor writes the only setting and language files these tests rely
    // on.
    TempModules tree{TempModules::Contents::Empty};
    std::unique_ptr<Hid_Thread> hid;
    std::unique_ptr<myQQuickView> view;
    ScriptedDialogs *dialogs = nullptr;

    Rig()
    {
        // kbLayoutType=3 selects the keydefine3 group used by the key matrix test, and
        // maxProfile=3 means there are three profile files.
        write("setting/HWDef.bin", "[common]\nkbLayoutType=3\nmaxProfile=3\n");
        // Only A, B and Left Shift have codes (4, 5 and 225), so a macro line naming any other
        // key, such as Q, has no code to encode.
        write("setting/KeyCodeDef.bin", "[common]\nusbStr=A, B, Left Shift\nusbCode=4, 5, 225\n");
        // The language section whose entries 0 and 1 become the title and text of the too-long
        // macro warning.
        write("i18n/lang_031225.ini", "[msg]\n0=Macro too long\n1=Only its first part is kept.\n"
                                      "2=Picture\n3=Cannot open\n");
        // The simulator is reset before the link is built, so the scan below sees a freshly
        // plugged keyboard with default state.
        ksim::reset();
        hid = std::make_unique<Hid_Thread>();
        // Gives the link the known device list from the resource file. This is what makes it find
        // the simulated keyboard.
        hid->setDeviceList(readDevInfoList(QStringLiteral(":/DevInfo.ini"), {}));
        view = std::make_unique<myQQuickView>(nullptr, tree.root());
        // The Rig keeps this raw pointer so tests can read the warnings and dialog calls it
        // recorded.
        dialogs = new ScriptedDialogs;
        view->setDialogs(dialogs);
        view->worker = hid.get();
        // Loads key names from KeyCodeDef.bin; the view must already have its tree root, so this
        // comes after construction.
        view->rebuildKeyNames();
        // Loads the language file whose suffix matches this code, lang_031225.ini.
        view->getGlobalStrings(QStringLiteral("031225"));
        // The setup above may have talked to the keyboard. Clearing leaves each test only its own
        // transfers.
        ksim::clearTraffic();
    }
    // The view goes first because it holds a raw pointer to the link in worker.
    ~Rig()
    {
        view.reset();
        hid.reset();
    }

    QString path(const QString &relative) const { return tree.path(relative); }
    void write(const QString &relative, const QByteArray &content) const { tree.write(relative, content); }
    QByteArray read(const QString &relative) const { return tree.read(relative); }

    // Waits until every writing transfer has ended.
    void settle() { hid->finishTransfer(); }
    // Plugged in again, and found by a scan as the program's device watch does.
    void replug()
    {
        // Plugging alone does not reconnect the link; setting the device list again is the scan
        // that finds the keyboard.
        ksim::plug();
        hid->setDeviceList(readDevInfoList(QStringLiteral(":/DevInfo.ini"), {}));
    }

    // The command bytes the keyboard received, in order.
    QList<int> commands()
    {
        // Transfers may still be in flight on the link, so it waits for them before reading the
        // record, otherwise trailing commands would be missing.
        settle();
        QList<int> out;
        for (const ksim::Record &r : ksim::traffic()) {
            // Byte 0 of a feature report is the report id and byte 1 the command. Reports of one
            // byte or less carry no command and are skipped.
            if (r.dir == ksim::Dir::HostToDevice && r.kind == ksim::Kind::Feature && r.bytes.size() > 1)
                out << r.bytes[1];
        }
        return out;
    }
    // Feature reports of one command as sent (9 bytes with the report id).
    QList<QByteArray> requests(int command)
    {
        settle();
        QList<QByteArray> out;
        for (const ksim::Record &r : ksim::traffic()) {
            if (r.dir == ksim::Dir::HostToDevice && r.kind == ksim::Kind::Feature && r.bytes.size() > 1
                && r.bytes[1] == command)
                out << bytes(r.bytes);
        }
        return out;
    }
    // All output-report payloads, joined.
    QByteArray sentData()
    {
        settle();
        QByteArray out;
        for (const ksim::Record &r : ksim::traffic()) {
            // Output reports carry the data blocks that follow a command. Dropping the report id
            // and joining them gives the whole block, for example 64 bytes for a palette.
            if (r.dir == ksim::Dir::HostToDevice && r.kind == ksim::Kind::Output)
                out += bytes(r.bytes).mid(1);
        }
        return out;
    }

    // Forgets what the keyboard received so far, once it has all arrived.
    void clearTraffic()
    {
        // Waiting first keeps a late transfer of the previous step from showing up in the next
        // step's record.
        settle();
        ksim::clearTraffic();
    }

    // The keyboard's state once every transfer has ended.
    ksim::State state()
    {
        settle();
        return ksim::state();
    }

    // The value as a restarted program reads it from the file.
    QVariant onDisk(const QString &relative, const QString &key)
    {
        // Pending writes of the open profile are flushed first, so a fresh reader of the file sees
        // them.
        if (QSettings *p = view->profileStore()->current())
            p->sync();
        return tree.restart(relative)->value(key);
    }
    QStringList keysOnDisk(const QString &relative, const QString &group)
    {
        if (QSettings *p = view->profileStore()->current())
            p->sync();
        // A new reader over the file, as a restarted program would open it; the caller owns it.
        const auto file = tree.restart(relative);
        file->beginGroup(group);
        // Lists the stored entries of the group, for example 128 combokey entries once a table is
        // saved.
        return file->childKeys();
    }
};

// 128 keys with four values each, 512 in all. Key k holds k%2, 255-k, k and 2k, so key 10 is 0,
// 245, 10, 20. Once sent, that key becomes plane bytes 0, 61, 2, 5.
QVariantList picture()
{
    QVariantList list;
    for (int k = 0; k < 128; ++k)
        list << (k % 2) << (255 - k) << k << (2 * k);
    return list;
}

} // namespace

// Each slot builds its own Rig, so no simulator or file state carries from one test to the next.
class TestDeviceView : public QObject
{
    Q_OBJECT
private slots:
    void palette();
    void userPicture();
    void comboKeys();
    void keyMatrix();
    void keyboardMode();
    void appliedWhileUnpluggedIsSentOnTheNextConnection();
    void unsentRecordFollowsWhatReachedTheKeyboard();
    void undoPutsTheFileAndTheKeyboardBack();
    void lighting();
    void syncLedStoresTheKeyboardsRecord();
    void profileAcrossAReplug();
    void currentProfile();
    void gettersWithoutTraffic();
    void firmwareVersion_data();
    void firmwareVersion();
    void noKeyboardObject();
    void macroSentToSlot();
    void saveMacroSendsLowSlots_data();
    void saveMacroSendsLowSlots();
    void tooLongMacroWarnsOnce();
    void macroNamesAndConfig();
    void importExport();
};

// Twenty-one colours are sent as one 0x30 command with a 64-byte output block. Each value is
// divided by 4 on the wire while the file keeps the values as given. For example, 255, 0 and 128
// become 3F 00 20, and 200 becomes 50.
void TestDeviceView::palette()
{
    Rig rig;
    QVariantList colors = ints({255, 0, 128});
    for (int i = 3; i < 21; ++i)
        colors << i * 10;
    rig.view->ui_30H_SetColor(colors);
    QCOMPARE(rig.commands(), QList<int>{0x30});
    // The expected block is built the same way the values are scaled: the first three bytes
    // written out, the rest as i*10/4.
    QByteArray block = hex("3F0020");
    for (int i = 3; i < 21; ++i)
        block += char((i * 10) / 4);
    QCOMPARE(rig.sentData(), padded(block, 64));
    QCOMPARE(bytes(rig.state().profiles[0].palette), padded(block, 64));
    QCOMPARE(toInts(rig.onDisk("setting/p1.bin", "color/color")), toInts(colors));
    QCOMPARE(rig.view->ui_B0H_GetColor(), colors);

    // A short list is stored as given and sent with zeros for the rest.
    rig.clearTraffic();
    // Two values: 255/4 = 0x3F and 8/4 = 2, then zeros up to 64 bytes, while the file holds
    // exactly 255, 8.
    rig.view->ui_30H_SetColor(ints({255, 8}));
    QCOMPARE(rig.sentData(), padded(hex("3F02"), 64));
    QCOMPARE(toInts(rig.onDisk("setting/p1.bin", "color/color")), (QList<int>{255, 8}));
}

// With 255 as the second argument the picture is only stored, with no traffic. With 0 it is also
// sent as four 0x12 requests, one per plane.
void TestDeviceView::userPicture()
{
    Rig rig;
    const QVariantList pic = picture();
    // Picture 2 goes to p1.bin because profile 0, the first profile, is current.
    rig.view->ui_12H_SetUserPicture(2, 255, pic);
    QCOMPARE(rig.commands(), QList<int>{});
    QCOMPARE(toInts(rig.onDisk("setting/p1.bin", "userPicture/2")), toInts(pic));
    QCOMPARE(rig.view->ui_92H_GetUserPicture(2), pic);

    rig.view->ui_12H_SetUserPicture(2, 0, pic);
    const QList<QByteArray> sent = rig.requests(0x12);
    QCOMPARE(sent.size(), 4);
    for (int p = 0; p < 4; ++p) {
        // Each request carries the picture number at byte 3 and the plane number at byte 4. The
        // trailing bytes are the same in all four.
        QCOMPARE(sent.at(p), hex("00120002") + char(p) + hex("0055AA00"));
        QByteArray plane;
        for (int k = 0; k < 128; ++k)
            plane += char(p == 0 ? pic.at(4 * k).toInt() : pic.at(4 * k + p).toInt() / 4);
        QCOMPARE(bytes(rig.state().profiles[0].pictures[2][size_t(p)]), plane);
    }

    // A short picture never reads past its end: the missing keys go out as zeros.
    rig.clearTraffic();
    // One key's four values: plane 1 gets 255/4 = 0x3F for key 0 and zeros for the other 127 keys.
    rig.view->ui_12H_SetUserPicture(1, 0, ints({1, 255, 128, 4}));
    QCOMPARE(rig.requests(0x12).size(), 4);
    QCOMPARE(bytes(rig.state().profiles[0].pictures[1][1]), padded(hex("3F"), 128));
    // ...and, not being 512 values, reads back as 512 zeros.
    QCOMPARE(rig.view->ui_92H_GetUserPicture(1), QVariantList(512, 0));
}

// Entries set without saving stay in the view only: no command and no file entries until a save.
void TestDeviceView::comboKeys()
{
    Rig rig;
    rig.view->ui_AAAAH_SetComboKeyMatrix(5, 0xE0, 0x06, false);
    rig.view->ui_AAAAH_SetComboKeyMatrix(128, 1, 2, false);   // beyond the table: ignored
    // Index 255 leaves no trace in the table either; only entry 5 appears after the save.
    rig.view->ui_AAAAH_SetComboKeyMatrix(255, 3, 4, false);
    QCOMPARE(rig.commands(), QList<int>{});
    QVERIFY(rig.keysOnDisk("setting/p1.bin", "combokey").isEmpty());

    // Saving sends 0x1C then 0x1D with the whole 256-byte table as output data and writes every
    // entry to the file. The codes given with the save itself are not used.
    rig.view->ui_AAAAH_SetComboKeyMatrix(9, 9, 9, true);   // codes unused when saving
    QCOMPARE(rig.commands(), (QList<int>{0x1C, 0x1D}));
    QByteArray table(256, '\0');
    // Two bytes per entry, so entry 5 occupies bytes 10 and 11.
    table[10] = char(0xE0);
    table[11] = 0x06;
    QCOMPARE(bytes(rig.state().profiles[0].comboTable), table);
    QCOMPARE(rig.sentData(), table);
    QCOMPARE(rig.keysOnDisk("setting/p1.bin", "combokey").size(), 128);
    QCOMPARE(toInts(rig.onDisk("setting/p1.bin", "combokey/5")), (QList<int>{0xE0, 0x06}));
    // Entries never set are still written, as 0, 0, which is why the group has 128 keys.
    QCOMPARE(toInts(rig.onDisk("setting/p1.bin", "combokey/127")), (QList<int>{0, 0}));
}

// 256 values form 128 pairs, sent as 0x0C then 0x0D and stored per pair. Even positions hold i/2
// and odd ones 0x40, so pair 7 is 7, 0x40.
void TestDeviceView::keyMatrix()
{
    Rig rig;
    QVariantList src;
    for (int i = 0; i < 256; ++i)
        src << (i % 2 ? 0x40 : i / 2);
    rig.view->ui_0C0DH_SetKeyMatrix(src);
    QCOMPARE(rig.commands(), (QList<int>{0x0C, 0x0D}));
    QByteArray matrix;
    for (const QVariant &v : src)
        matrix += char(v.toInt());
    QCOMPARE(bytes(rig.state().profiles[0].keyMatrix), matrix);
    // The group follows the layout type (3 from HWDef.bin, no sync yet).
    QCOMPARE(toInts(rig.onDisk("setting/p1.bin", "keydefine3/7")), (QList<int>{7, 0x40}));
    QCOMPARE(rig.keysOnDisk("setting/p1.bin", "keydefine3").size(), 128);
    QCOMPARE(toInts(rig.view->ui_8C8DH_GetKeyMatrix()), toInts(src));

    // Short list: the missing slots are stored and sent as zeros.
    rig.view->ui_0C0DH_SetKeyMatrix(ints({4, 0, 5}));
    // Values 4, 0, 5 fill pair 0 as (4, 0) and pair 1 as (5, 0); every later byte is zero.
    QCOMPARE(bytes(rig.state().profiles[0].keyMatrix), padded(hex("040005"), 256));
    QCOMPARE(toInts(rig.onDisk("setting/p1.bin", "keydefine3/1")), (QList<int>{5, 0}));
    QCOMPARE(toInts(rig.onDisk("setting/p1.bin", "keydefine3/127")), (QList<int>{0, 0}));
}

// Applied while the keyboard was away: stored, recorded beside the profiles
// (a restarted program reads the record), and sent as one operation on the
// next connection, after which the record is gone.
void TestDeviceView::appliedWhileUnpluggedIsSentOnTheNextConnection()
{
    // With the keyboard away, each sent area is recorded as owed to the profile it was applied on.
    Rig rig;
    ksim::unplug();
    QVariantList keys;
    for (int i = 0; i < 256; ++i)
        keys << (i % 2 ? 0x40 : i / 2);
    rig.view->ui_0C0DH_SetKeyMatrix(keys);
    rig.view->ui_08H_SetLEDType(5, 4, 3, 2, 1, 0, 7);
    rig.view->ui_12H_SetUserPicture(2, 0, picture());
    // Picture 3 is only stored, so it does not appear in the record and is never sent.
    rig.view->ui_12H_SetUserPicture(3, 255, picture());   // only stored: nothing to send
    const QMap<int, QStringList> owed{{0, {"keys3", "lighting", "picture2"}}};
    // QTRY_COMPARE is used because the record is updated after the failed delivery, not at the
    // moment of the call.
    QTRY_COMPARE(rig.view->unsentAreas()->all(), owed);
    // The file names profile index 0 as p1, the same numbering as p1.bin.
    QVERIFY(rig.read("setting/unsent.bin").contains("p1=keys3, lighting, picture2\n"));
    {
        // A separate view over the same tree reads the record back from the file alone.
        myQQuickView restarted(nullptr, rig.tree.root());
        QCOMPARE(restarted.unsentAreas()->all(), owed);
    }

    rig.replug();
    rig.clearTraffic();
    // The link already rescanned in replug; sendUnsent replays every owed area for its profile.
    rig.view->sendUnsent();
    // The keyboard is on the profile they belong to: no switch; the areas in
    // the order an apply sends them.
    QCOMPARE(rig.commands(), (QList<int>{0x12, 0x12, 0x12, 0x12, 0x08, 0x0C, 0x0D}));
    // The keyboard ends with the matrix, the lighting record and all four planes of picture 2.
    const ksim::State state = rig.state();
    QByteArray matrix;
    for (const QVariant &v : keys)
        matrix += char(v.toInt());
    QCOMPARE(bytes(state.profiles[0].keyMatrix), matrix);
    QCOMPARE(toInts(rig.view->ui_88H_GetLEDType()), (QList<int>{5, 4, 3, 2, 1, 0, 7}));
    const PicturePlanes planes = picturePlanes(picture());
    for (int p = 0; p < 4; ++p)
        QCOMPARE(bytes(state.profiles[0].pictures[2][size_t(p)]), bytes(planes[size_t(p)]));
    // The stored-only picture 3 stays zero on the keyboard.
    QCOMPARE(bytes(state.profiles[0].pictures[3][0]), QByteArray(128, '\0'));
    QTRY_VERIFY(rig.view->unsentAreas()->isEmpty());
    // Once nothing is owed the record file is removed, not left empty.
    QVERIFY(!QFile::exists(rig.path("setting/unsent.bin")));
}

// Only what failed is owed; a replay that fails keeps it; each profile's
// areas go to that profile and the program's current one is active after.
void TestDeviceView::unsentRecordFollowsWhatReachedTheKeyboard()
{
    Rig rig;
    rig.view->ui_30H_SetColor(ints({1, 2, 3}));
    // An apply that reached the keyboard records nothing.
    QTest::qWait(100);   // the delivery check has run
    QVERIFY(rig.view->unsentAreas()->isEmpty());
    QVERIFY(!QFile::exists(rig.path("setting/unsent.bin")));

    ksim::unplug();
    rig.view->ui_08H_SetLEDType(9, 8, 7, 6, 5, 4, 3);
    // The profile switch itself is not delivered, but later applies belong to profile 1, so the
    // palette is owed to 1 and the lighting to 0.
    rig.view->ui_21H_SetCurrentProfile(1);
    rig.view->ui_30H_SetColor(ints({4, 5, 6}));
    const QMap<int, QStringList> owed{{0, {"lighting"}}, {1, {"palette"}}};
    QTRY_COMPARE(rig.view->unsentAreas()->all(), owed);
    // A replay while still unplugged fails, so both areas stay owed.
    rig.view->sendUnsent();   // still unplugged: kept
    QTest::qWait(100);
    QCOMPARE(rig.view->unsentAreas()->all(), owed);

    // Applied again once plugged: delivered, so no longer owed.
    rig.replug();
    // Applying the palette again while connected clears what profile 1 owed; the lighting of
    // profile 0 stays owed.
    rig.view->ui_30H_SetColor(ints({4, 5, 6}));
    QTRY_COMPARE(rig.view->unsentAreas()->all(), (QMap<int, QStringList>{{0, {"lighting"}}}));

    rig.clearTraffic();
    rig.view->sendUnsent();
    // The replay switches to profile 0 for the lighting, then back to profile 1, the program's
    // current one. Byte 2 of each 0x21 request is the profile.
    QCOMPARE(rig.requests(0x21), (QList<QByteArray>{hex("00210000000055AA00"), hex("00210100000055AA00")}));
    QCOMPARE(rig.commands(), (QList<int>{0x21, 0x08, 0x21}));
    const ksim::State state = rig.state();
    QCOMPARE(state.profiles[0].ledType, (std::array<uint8_t, 7>{9, 8, 7, 6, 5, 4, 3}));
    // The keyboard ends on profile 1 even though the replayed data belonged to profile 0.
    QCOMPARE(int(state.activeProfile), 1);
    QTRY_VERIFY(rig.view->unsentAreas()->isEmpty());
}

// A reset and the applies that follow it in one click are one step: taken
// back, the profile file and the keyboard hold what they held before.
void TestDeviceView::undoPutsTheFileAndTheKeyboardBack()
{
    Rig rig;
    // This file holds the same colour and lighting values the later click applies after the reset.
    rig.write("setting/pD.bin", "[color]\ncolor=9, 9, 9\nledType=1, 1, 1, 1, 1, 1, 1\n");
    // ProfileWriter::finished fires once per click. Three applies in a row count as one, as the
    // first QTRY_COMPARE expects 1.
    QSignalSpy clicks(&rig.view->profileWriter(), &ProfileWriter::finished);
    // Nothing done yet: Ctrl+Z says so and touches nothing.
    QSignalSpy results(rig.view.get(), &myQQuickView::resultText);
    const QByteArray untouched = rig.read("setting/p1.bin");
    // Undo with no history returns false, emits one resultText and neither writes the file nor
    // talks to the keyboard.
    QVERIFY(!rig.view->undoLastChange());
    QCOMPARE(results.count(), 1);
    QCOMPARE(results.takeFirst().at(0).toString(), QString("Nothing to undo."));
    QCOMPARE(rig.read("setting/p1.bin"), untouched);
    QCOMPARE(rig.commands(), QList<int>());

    rig.view->ui_30H_SetColor(ints({1, 2, 3}));
    rig.view->ui_08H_SetLEDType(5, 4, 3, 2, 1, 0, 7);
    rig.view->ui_12H_SetUserPicture(1, 0, picture());
    QTRY_COMPARE(clicks.count(), 1);
    // Flushes the open profile so the bytes read from disk are what undo must restore.
    rig.view->profileStore()->current()->sync();
    const QByteArray fileBefore = rig.read("setting/p1.bin");
    const ksim::ProfileState keyboardBefore = rig.state().profiles[0];

    // The reset and the two applies right after it form the second click.
    rig.view->resetProfile(0);
    rig.view->ui_30H_SetColor(ints({9, 9, 9}));
    rig.view->ui_08H_SetLEDType(1, 1, 1, 1, 1, 1, 1);
    QTRY_COMPARE(clicks.count(), 2);
    // The file really changed, so the comparison after undo proves a restore.
    QVERIFY(rig.read("setting/p1.bin") != fileBefore);

    rig.clearTraffic();
    QSignalSpy restored(rig.view.get(), &myQQuickView::profileRestored);
    QVERIFY(rig.view->undoLastChange());
    QCOMPARE(restored.count(), 1);
    // Only what differs goes out: palette, the picture the reset dropped and lighting.
    QCOMPARE(rig.commands(), (QList<int>{0x30, 0x12, 0x12, 0x12, 0x12, 0x08}));
    // The file comes back byte for byte, not just value for value.
    QCOMPARE(rig.read("setting/p1.bin"), fileBefore);
    const ksim::ProfileState keyboardAfter = rig.state().profiles[0];
    QCOMPARE(keyboardAfter.ledType, keyboardBefore.ledType);
    QCOMPARE(keyboardAfter.palette, keyboardBefore.palette);
    QCOMPARE(keyboardAfter.pictures, keyboardBefore.pictures);
    QCOMPARE(toInts(rig.view->ui_B0H_GetColor()).mid(0, 3), (QList<int>{1, 2, 3}));
    // The restore is itself a write, so finished fires a third time.
    QTRY_COMPARE(clicks.count(), 3);
    QVERIFY(rig.view->canUndo());   // the first click is still there to take back
    QCOMPARE(results.count(), 0);
    // Undoing the first click as well leaves no history, so canUndo is false and a further undo
    // reports "Nothing to undo." again.
    QVERIFY(rig.view->undoLastChange());
    QTRY_COMPARE(clicks.count(), 4);
    QVERIFY(!rig.view->canUndo());
    QVERIFY(!rig.view->undoLastChange());
    QCOMPARE(results.takeLast().at(0).toString(), QString("Nothing to undo."));
}

void TestDeviceView::keyboardMode()
{
    Rig rig;
    // Sets the two other fields of the option record directly on the link, so the view's mode
    // change must keep them.
    rig.hid->hid_02H_SetKeyboardoption(0, 7, 9);
    rig.settle();
    rig.clearTraffic();
    rig.view->ui_02H_SetKeyboardMode(1);
    // Changing the mode reads the record with 0x82 first, then writes 0x02 with mode 1 and the
    // existing 07 and 09.
    QCOMPARE(rig.commands(), (QList<int>{0x82, 0x02}));
    QCOMPARE(rig.requests(0x02).value(0), hex("00020107090055AA00"));
    QCOMPARE(rig.view->ui_82H_GetKeyboardMode(), QVariant(1));
}

void TestDeviceView::lighting()
{
    Rig rig;
    rig.view->ui_08H_SetLEDType(1, 2, 3, 4, 5, 6, 7);
    // Lighting needs no data phase: the seven values travel inside the 0x08 feature report itself.
    QCOMPARE(rig.requests(0x08), QList<QByteArray>{hex("000801020304050607")});
    QCOMPARE(toInts(rig.onDisk("setting/p1.bin", "color/ledType")), (QList<int>{1, 2, 3, 4, 5, 6, 7}));
    QCOMPARE(toInts(rig.view->ui_88H_GetLEDType()), (QList<int>{1, 2, 3, 4, 5, 6, 7}));
}

void TestDeviceView::syncLedStoresTheKeyboardsRecord()
{
    Rig rig;
    // The keyboard is set up on profile 1 with its own LED record, different from any file.
    ksim::State s = ksim::state();
    s.activeProfile = 1;
    s.profiles[1].ledType = {3, 200, 4, 1, 9, 0, 255};
    ksim::setState(s);
    rig.view->ui_21H_SetCurrentProfile(1);
    rig.clearTraffic();
    // syncLed reads 0x88 from the keyboard and stores the answer in the profile file of the
    // program's current profile, p2.bin for index 1.
    rig.view->syncLed();
    QCOMPARE(rig.commands(), QList<int>{0x88});
    QCOMPARE(toInts(rig.onDisk("setting/p2.bin", "color/ledType")), (QList<int>{3, 200, 4, 1, 9, 0, 255}));
    QCOMPARE(toInts(rig.view->ui_88H_GetLEDType()), (QList<int>{3, 200, 4, 1, 9, 0, 255}));

    // A failed read stores nothing.
    ksim::unplug();
    // With the keyboard away the read fails and the file keeps the previous values. p1.bin never
    // received a LED record.
    rig.view->syncLed();
    QCOMPARE(toInts(rig.onDisk("setting/p2.bin", "color/ledType")), (QList<int>{3, 200, 4, 1, 9, 0, 255}));
    QVERIFY(!rig.onDisk("setting/p1.bin", "color/ledType").isValid());
}

// The keyboard away: the profile shown stays, a switch made meanwhile goes
// out on the next connection, and otherwise the keyboard's own is taken.
void TestDeviceView::profileAcrossAReplug()
{
    Rig rig;
    rig.view->ui_21H_SetCurrentProfile(2);
    // Waits for the switch to finish so it is not counted in later traffic.
    QTRY_VERIFY(!rig.view->applyInProgress());
    ksim::unplug();
    // A sync with the keyboard away keeps profile 2 as shown.
    rig.view->syncFW();
    QCOMPARE(rig.view->ui_A1H_GetCurrentProfile(), QVariant(2));

    rig.view->ui_21H_SetCurrentProfile(1);   // not taken: the keyboard is away
    QTRY_VERIFY(!rig.view->applyInProgress());
    rig.replug();
    rig.clearTraffic();
    rig.view->syncFW();
    QTRY_VERIFY(!rig.view->applyInProgress());
    // The switch made while away goes out once, with profile 1, on the first sync after the
    // replug.
    QCOMPARE(rig.requests(0x21), QList<QByteArray>{hex("00210100000055AA00")});
    QCOMPARE(int(rig.state().activeProfile), 1);
    QCOMPARE(rig.view->ui_A1H_GetCurrentProfile(), QVariant(1));

    // Changed on the keyboard itself: the window takes the keyboard's.
    ksim::State keyboard = rig.state();
    // The keyboard's own profile changes without the program sending anything.
    keyboard.activeProfile = 0;
    ksim::setState(keyboard);
    rig.clearTraffic();
    rig.view->syncFW();
    // No switch was pending, so sync takes the keyboard's profile and sends no 0x21.
    QCOMPARE(rig.requests(0x21), QList<QByteArray>{});
    QCOMPARE(rig.view->ui_A1H_GetCurrentProfile(), QVariant(0));
}

void TestDeviceView::currentProfile()
{
    Rig rig;
    rig.view->ui_21H_SetCurrentProfile(2);
    // Profile index 2 goes to the keyboard at byte 2 and selects the file p3.bin.
    QCOMPARE(rig.requests(0x21), QList<QByteArray>{hex("00210200000055AA00")});
    QCOMPARE(int(rig.state().activeProfile), 2);
    QCOMPARE(rig.view->ui_A1H_GetCurrentProfile(), QVariant(2));
    rig.view->ui_30H_SetColor(ints({4, 4, 4}));
    QCOMPARE(toInts(rig.onDisk("setting/p3.bin", "color/color")), (QList<int>{4, 4, 4}));
    QVERIFY(!rig.onDisk("setting/p1.bin", "color/color").isValid());

    // A profile without a file: nothing stored, so nothing sent (it could be
    // neither kept nor owed), and read as missing.
    rig.view->ui_21H_SetCurrentProfile(7);
    // Index 7 is accepted as current even though only three profile files exist.
    QCOMPARE(rig.view->ui_A1H_GetCurrentProfile(), QVariant(7));
    const QStringList before = QDir(rig.path("setting")).entryList(QDir::Files);
    rig.clearTraffic();
    rig.view->ui_30H_SetColor(ints({8, 8, 8}));
    rig.view->ui_08H_SetLEDType(1, 1, 1, 1, 1, 1, 1);
    rig.view->ui_12H_SetUserPicture(0, 255, picture());
    rig.view->ui_AAAAH_SetComboKeyMatrix(0, 0, 0, true);
    rig.view->ui_0C0DH_SetKeyMatrix(ints({1}));
    // No setter sends anything for this profile and no file is created.
    QCOMPARE(rig.commands(), QList<int>{});
    QCOMPARE(QDir(rig.path("setting")).entryList(QDir::Files), before);
    QCOMPARE(rig.view->ui_B0H_GetColor(), QVariantList());
    QCOMPARE(rig.view->ui_88H_GetLEDType(), QVariantList());
    // Getters give empty lists, and the picture gives 512 zeros.
    QCOMPARE(rig.view->ui_92H_GetUserPicture(0), QVariantList(512, 0));
}

void TestDeviceView::gettersWithoutTraffic()
{
    Rig rig;
    // The report rate setter neither stores nor sends here, so the getter still gives 0.
    rig.view->ui_01H_SetReportRate(4);   // the only device is number 0: not stored
    QCOMPARE(rig.view->ui_81H_GetReportRate(), QVariant(0));
    // Before any sync the mode reads 3, the kbLayoutType from HWDef.bin. syncFW replaces it with
    // the keyboard's value, 0 in the reset simulator.
    QCOMPARE(rig.view->ui_80H_GetHWMode(), QVariant(3));
    QCOMPARE(rig.view->ui_A1H_GetCurrentProfile(), QVariant(0));
    QCOMPARE(rig.view->ui_88H_GetLEDType(), QVariantList());
    QCOMPARE(rig.view->ui_B0H_GetColor(), QVariantList());
    // A picture never stored reads as 512 zeros.
    QCOMPARE(rig.view->ui_92H_GetUserPicture(4), QVariantList(512, 0));
    QCOMPARE(rig.commands(), QList<int>{});
    QVERIFY(!rig.onDisk("setting/p1.bin", "sensor/reportRate_T9").isValid());

    rig.view->syncFW();
    QCOMPARE(rig.view->ui_80H_GetHWMode(), QVariant(0));
}

// The version shows as high byte and low byte in two-digit hex with a dot, so 0x010A gives
// "01.0A". A version of 0 gives "unknown".
void TestDeviceView::firmwareVersion_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<QString>("text");
    QTest::newRow("0x0123") << 0x0123 << "01.23";
    QTest::newRow("0x010A") << 0x010A << "01.0A";
    QTest::newRow("0") << 0 << "unknown";
}

void TestDeviceView::firmwareVersion()
{
    QFETCH(int, version);
    QFETCH(QString, text);
    Rig rig;
    ksim::State s = ksim::state();
    s.firmwareVersion = uint16_t(version);
    ksim::setState(s);
    QCOMPARE(rig.view->ui_80H_GetFWVersion(), text);
    // The getter asks the keyboard with 0x80 each time rather than using a value kept from setup.
    QCOMPARE(rig.commands(), QList<int>{0x80});
}

void TestDeviceView::noKeyboardObject()
{
    Rig rig;
    // With no link object, setters still store and getters fall back to defaults, and nothing
    // reaches the keyboard.
    rig.view->worker = nullptr;
    rig.view->ui_30H_SetColor(ints({40, 40, 40}));
    rig.view->ui_02H_SetKeyboardMode(1);
    rig.view->ui_AAAAH_SetComboKeyMatrix(0, 0, 0, true);
    rig.view->ui_10H_SetMacroKey(0, QStringLiteral("none"));
    rig.view->ui_13H_SetRecoveryData();
    QCOMPARE(rig.view->ui_80H_GetFWVersion(), QStringLiteral("unknown"));
    QCOMPARE(rig.view->ui_82H_GetKeyboardMode(), QVariant(0));
    QCOMPARE(rig.view->ui_84H_GetButtonSensitivity(), QVariant(0));
    QCOMPARE(rig.view->ui_8C8DH_GetKeyMatrix(), QVariantList(256, 0));
    QCOMPARE(rig.commands(), QList<int>{});
    // Only the palette is stored here; the file receives it despite the missing link.
    QCOMPARE(toInts(rig.onDisk("setting/p1.bin", "color/color")), (QList<int>{40, 40, 40}));
}

void TestDeviceView::macroSentToSlot()
{
    Rig rig;
    rig.write("macro/m.bin", macroFile(-1, {"A    [Down]", "100   [Delay]", "A      [Up]"}));
    // The macro file's own index is -1, yet the slot given to the call, 3, is what the request
    // carries at byte 3.
    rig.view->ui_10H_SetMacroKey(3, QStringLiteral("m"));
    QCOMPARE(rig.requests(0x10), QList<QByteArray>{hex("00100003000055AA00")});
    // The encoded macro fills the start of a 128-byte block padded with zeros, which the keyboard
    // keeps in slot 3.
    const QByteArray block = padded(hex("01000401007F0A0004810000"), 128);
    QCOMPARE(rig.sentData(), block);
    QCOMPARE(bytes(rig.state().macroSlots[3]), block);
    QVERIFY(rig.dialogs->warnings.isEmpty());

    // An unknown key is dropped each time and never joins the key names.
    const QStringList unknown{"Q    [Down]"};
    // The unknown key is left out and the same four bytes come back on a second call. That shows
    // nothing about Q was added between calls.
    QCOMPARE(rig.view->macroIncode(unknown, 1), (QList<uchar>{0, 1, 0, 0}));
    QCOMPARE(rig.view->macroIncode(unknown, 1), (QList<uchar>{0, 1, 0, 0}));
    QVERIFY(!rig.view->keyNames().contains(QStringLiteral("Q")));
}

void TestDeviceView::saveMacroSendsLowSlots_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("sent");
    // Slots 0 to 16 are sent when the file is saved; 17 and the unset -1 are only stored.
    QTest::newRow("0") << 0 << true;
    QTest::newRow("16") << 16 << true;
    QTest::newRow("17") << 17 << false;
    QTest::newRow("-1") << -1 << false;
}

void TestDeviceView::saveMacroSendsLowSlots()
{
    QFETCH(int, index);
    QFETCH(bool, sent);
    Rig rig;
    // A file with no lines and repeat 2; saving replaces its lines.
    rig.write("macro/m.bin", macroFile(index, {}, 2));
    const QStringList lines{"B    [Down]", "B      [Up]"};
    QCOMPARE(rig.view->saveMacroIni(QStringLiteral("m"), lines), QVariant(true));
    QCOMPARE(rig.view->loadMacroIni(QStringLiteral("m")), lines);
    if (sent) {
        // Byte 3 of the 0x10 request is the slot, taken from the index in the file.
        QCOMPARE(rig.requests(0x10).value(0).at(3), char(index));
        QCOMPARE(bytes(rig.state().macroSlots[size_t(index)]), padded(hex("0200050105810000"), 128));
    } else {
        QCOMPARE(rig.commands(), QList<int>{});
    }

    // No file: false, nothing stored, nothing sent.
    rig.clearTraffic();
    // Saving never creates a missing macro file.
    QCOMPARE(rig.view->saveMacroIni(QStringLiteral("gone"), lines), QVariant(false));
    QVERIFY(!QFile::exists(rig.path("macro/gone.bin")));
    QCOMPARE(rig.commands(), QList<int>{});
}

void TestDeviceView::tooLongMacroWarnsOnce()
{
    Rig rig;
    // 63 key steps: 2 + 126 + 2 = 130 bytes of code.
    QStringList lines;
    // Alternating down and up lines give 63 steps of 2 bytes each, plus 2 leading and 2 trailing
    // bytes, for 130 in all.
    for (int i = 0; i < 63; ++i)
        lines << (i % 2 ? "A      [Up]" : "A    [Down]");
    rig.write("macro/long.bin", macroFile(-1, lines));
    const QList<uchar> code = rig.view->macroIncode(lines, 1);
    QCOMPARE(code.size(), 130);

    rig.view->ui_10H_SetMacroKey(5, QStringLiteral("long"));
    // The warning is shown once, with language entries 0 and 1 as title and text.
    QCOMPARE(rig.dialogs->warnings.size(), 1);
    QCOMPARE(rig.dialogs->warnings.at(0).first, QStringLiteral("Macro too long"));
    QCOMPARE(rig.dialogs->warnings.at(0).second, QStringLiteral("Only its first part is kept."));
    QByteArray block;
    for (int i = 0; i < 128; ++i)
        block += char(code.at(i ^ 1));
    QCOMPARE(rig.sentData(), block);
    QCOMPARE(bytes(rig.state().macroSlots[5]), block);
}

void TestDeviceView::macroNamesAndConfig()
{
    Rig rig;
    // New macros get the next free number, three digits wide.
    QCOMPARE(rig.view->createMacroIni(), QVariant(QStringLiteral("Macro. 001")));
    QCOMPARE(rig.view->createMacroIni(), QVariant(QStringLiteral("Macro. 002")));
    rig.view->renameMacroIniFile(QStringLiteral("Macro. 002"), QStringLiteral("mine"));
    // A target name that leaves the macro folder is refused and the file stays mine.bin.
    rig.view->renameMacroIniFile(QStringLiteral("mine"), QStringLiteral("../setting/mine"));
    QCOMPARE(rig.view->getMacroIniNames(), (QStringList{"Macro. 001.bin", "mine.bin"}));
    QVERIFY(!QFile::exists(rig.path("setting/mine.bin")));

    // Three values go in but loading gives the first and last back, index 4 and repeat 6.
    rig.view->setMacroIniConfig(QStringLiteral("mine"), ints({4, 1, 6}));
    QCOMPARE(rig.view->loadMacroIniConfig(QStringLiteral("mine")), ints({4, 6}));
    QCOMPARE(rig.view->getMacroRepeat(QStringLiteral("mine")), QVariant(6));
    // did is written as 0 when a link object is present and stays -1 without one.
    QCOMPARE(rig.tree.restart("macro/mine.bin")->value("config/did").toInt(), 0);
    rig.view->worker = nullptr;
    rig.view->setMacroIniConfig(QStringLiteral("mine"), ints({4, 1, 6}));
    QCOMPARE(rig.tree.restart("macro/mine.bin")->value("config/did").toInt(), -1);

    QCOMPARE(rig.view->deleteMacroIni(QStringLiteral("mine")), QVariant(true));
    // A second delete finds no file and returns false. Afterwards the config reads empty and the
    // repeat falls back to 1.
    QCOMPARE(rig.view->deleteMacroIni(QStringLiteral("mine")), QVariant(false));
    QCOMPARE(rig.view->loadMacroIniConfig(QStringLiteral("mine")), QVariantList());
    QCOMPARE(rig.view->getMacroRepeat(QStringLiteral("mine")), QVariant(1));
}

void TestDeviceView::importExport()
{
    Rig rig;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The first dialog opens in Documents when that folder exists, otherwise in the home folder.
    const QString first = QFileInfo(documents).isDir() ? documents : QDir::homePath();
    const QByteArray mine = macroFile(2, {"A    [Down]"});
    rig.write("macro/m.bin", mine);

    // Cancelled: nothing changes.
    rig.view->loadMacroIniFromFile(QStringLiteral("m"));
    // No answer is scripted yet, so both the import and the export are cancelled and the macro
    // file stays as it was.
    rig.view->saveMacroIniToFile(QStringLiteral("m"));
    QCOMPARE(rig.dialogs->calls.size(), 2);
    QCOMPARE(rig.dialogs->calls.at(0).kind, QStringLiteral("open"));
    QCOMPARE(rig.dialogs->calls.at(0).caption, QStringLiteral("Import into m"));
    QCOMPARE(rig.dialogs->calls.at(0).dir, first);
    QCOMPARE(rig.dialogs->calls.at(1).kind, QStringLiteral("save"));
    QCOMPARE(rig.dialogs->calls.at(1).caption, QStringLiteral("Export m"));
    // The export dialog proposes the macro's name with the .mc extension in that folder.
    QCOMPARE(rig.dialogs->calls.at(1).dir, first + QStringLiteral("/m.mc"));
    for (const ScriptedDialogs::Call &c : rig.dialogs->calls)
        QCOMPARE(c.filter, QStringLiteral("Macro(*.mc)"));
    QCOMPARE(rig.read("macro/m.bin"), mine);

    // Export onto a file the user chose to overwrite.
    const QString out = rig.tree.base() + QStringLiteral("/out.mc");
    QFile old(out);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("an older export");
    old.close();
    // This answer is given to every later dialog until it is replaced.
    rig.dialogs->standing = out;
    rig.view->saveMacroIniToFile(QStringLiteral("m"));
    QVERIFY(old.open(QIODevice::ReadOnly));
    // The export overwrites the older file with the macro file's exact bytes.
    QCOMPARE(old.readAll(), mine);
    old.close();

    // Import from a file that cannot be read keeps the macro.
    rig.dialogs->standing = rig.tree.base() + QStringLiteral("/missing.mc");
    rig.view->loadMacroIniFromFile(QStringLiteral("m"));
    // An import whose source cannot be opened leaves the macro untouched.
    QCOMPARE(rig.read("macro/m.bin"), mine);

    // Import replaces it.
    const QByteArray theirs = macroFile(7, {"B    [Down]", "B      [Up]"}, 3);
    QVERIFY(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
    old.write(theirs);
    old.close();
    rig.dialogs->standing = out;
    rig.view->loadMacroIniFromFile(QStringLiteral("m"));
    QCOMPARE(rig.read("macro/m.bin"), theirs);
    // The imported file replaces the macro whole, so its index 7 and repeat 3 become the config.
    QCOMPARE(rig.view->loadMacroIniConfig(QStringLiteral("m")), ints({7, 3}));
    // Where the files went, the next dialog starts.
    QCOMPARE(rig.dialogs->calls.last().dir, rig.tree.base());

    // A name that is no macro of the folder never opens a dialog.
    const int calls = rig.dialogs->calls.size();
    // Both a path out of the macro folder and a macro without a file are refused before any dialog
    // opens.
    rig.view->loadMacroIniFromFile(QStringLiteral("../setting/HWDef"));
    rig.view->saveMacroIniToFile(QStringLiteral("../setting/HWDef"));
    rig.view->saveMacroIniToFile(QStringLiteral("missing"));
    QCOMPARE(rig.dialogs->calls.size(), calls);
}

// Creates the application the view and timers need, then runs every slot of TestDeviceView in
// declaration order.
QTEST_MAIN(TestDeviceView)
#include "tst_device_view.moc"
