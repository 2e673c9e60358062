// The formats the scene reads: hardware list, key codes, lighting record,
// settings list; each by a table of good and damaged inputs.
#include <QtTest>

#include "HardwareList.h"
#include "KeyCode.h"
#include "LightingRecord.h"
#include "SettingsList.h"

namespace {
// Stands in for the view: keeps what ui_08H_SetLEDType was given.
class LedSink : public QObject
{
    Q_OBJECT
public:
    // Arguments of each call as ints, in call order: type, brightness, speed, direction, color,
    // bl0, bl1. The lighting tests compare this list whole.
    QList<QList<int>> calls;
public slots:
    void ui_08H_SetLEDType(uchar type, uchar brightness, uchar speed, uchar direction, uchar color, uchar bl0,
                           uchar bl1)
    {
        calls.append({type, brightness, speed, direction, color, bl0, bl1});
    }
};

// Builds one key's six entries in the order the hardware list holds them after its two-entry
// header. The test reads the shape back as "keyType".
QVariantList key(int x, int y, int shape, const QString &name, int matrix, int code)
{
    return {x, y, shape, name, matrix, code};
}
} // namespace

class TestFormats : public QObject
{
    Q_OBJECT
private slots:
    void hardwareKeys_data();
    void hardwareKeys();
    void hardwareSlots_data();
    void hardwareSlots();

    void keyCodePair_data();
    void keyCodePair();
    void keyCodeFields();

    void lightingRead_data();
    void lightingRead();
    void lightingBackBits_data();
    void lightingBackBits();
    void lightingWriteBackPart_data();
    void lightingWriteBackPart();
    void lightingWriteKeyPart();

    void settingsDecode_data();
    void settingsDecode();
    void settingsRoundTrip();
};

// ---- hardware list ----

void TestFormats::hardwareKeys_data()
{
    QTest::addColumn<QVariantList>("hw");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QList<int>>("matrices");

    // The header is the key count and then the slot count, and each key follows as six entries, so
    // the first key's matrix sits at index 2 + 4.
    const QVariantList two = QVariantList{2, 128} + key(10, 20, 1, "Esc", 0, 0x29) + key(40, 20, 1, "F1", 1, 0x3A);
    QTest::newRow("two keys") << two << -1 << QStringList{"Esc", "F1"} << QList<int>{0, 1};
    QTest::newRow("limit") << two << 1 << QStringList{"Esc"} << QList<int>{0};
    // Dropping the last entry leaves F1 with five of its six entries, and that incomplete key is
    // left out rather than read short.
    QVariantList cut = two;
    cut.removeLast();
    QTest::newRow("last key cut short") << cut << -1 << QStringList{"Esc"} << QList<int>{0};
    QVariantList more = two;
    // A count of 9 over two keys still gives only two, because keys stop where the entries do.
    more[0] = 9;
    QTest::newRow("count beyond entries") << more << -1 << QStringList{"Esc", "F1"} << QList<int>{0, 1};
    // A count given as text is read as its number, so "1" keeps one key, while "many" and -3 give
    // none.
    QVariantList asText = two;
    asText[0] = "1";
    QTest::newRow("count as text") << asText << -1 << QStringList{"Esc"} << QList<int>{0};
    QVariantList garbage = two;
    garbage[0] = "many";
    QTest::newRow("count not a number") << garbage << -1 << QStringList{} << QList<int>{};
    QVariantList negative = two;
    negative[0] = -3;
    QTest::newRow("negative count") << negative << -1 << QStringList{} << QList<int>{};
    // Index 6 is Esc's matrix: a non-number there gives -1 for that key alone, and F1 is still
    // read.
    QVariantList badSlot = two;
    badSlot[2 + 4] = "x";
    QTest::newRow("slot not a number is no slot") << badSlot << -1 << QStringList{"Esc", "F1"} << QList<int>{-1, 1};
    // Empty or header-only input gives no keys.
    QTest::newRow("empty") << QVariantList{} << -1 << QStringList{} << QList<int>{};
    QTest::newRow("header only") << QVariantList{5} << -1 << QStringList{} << QList<int>{};
}

void TestFormats::hardwareKeys()
{
    QFETCH(QVariantList, hw);
    QFETCH(int, limit);
    QFETCH(QStringList, names);
    QFETCH(QList<int>, matrices);

    HardwareList list;
    // A limit of -1 sets no cap, and a limit of 1 keeps only the first key.
    const QVariantList keys = list.keys(hw, limit);
    QStringList gotNames;
    QList<int> gotMatrices;
    for (const QVariant &k : keys) {
        gotNames << k.toMap().value("name").toString();
        gotMatrices << k.toMap().value("matrix").toInt();
    }
    QCOMPARE(gotNames, names);
    QCOMPARE(gotMatrices, matrices);
    // The first key kept is always Esc from `two`, so its position, shape and code are checked in
    // every row that keeps it.
    if (!keys.isEmpty()) {
        const QVariantMap first = keys.first().toMap();
        QCOMPARE(first.value("x").toInt(), 10);
        QCOMPARE(first.value("y").toInt(), 20);
        QCOMPARE(first.value("keyType").toInt(), 1);
        QCOMPARE(first.value("code").toInt(), 0x29);
    }
}

void TestFormats::hardwareSlots_data()
{
    QTest::addColumn<QVariantList>("hw");
    QTest::addColumn<int>("count");
    // The slot count is the second header entry. Text is read as a number, a non-number or a
    // negative value gives 0, a huge value is clamped to kMaxSlots, and a list without that entry
    // gives 0.
    QTest::newRow("named") << QVariantList{0, 128} << 128;
    QTest::newRow("as text") << QVariantList{0, "96"} << 96;
    QTest::newRow("not a number") << QVariantList{0, "lots"} << 0;
    QTest::newRow("negative") << QVariantList{0, -1} << 0;
    QTest::newRow("damaged huge") << QVariantList{0, 1000000000} << HardwareList::kMaxSlots;
    QTest::newRow("too short") << QVariantList{3} << 0;
}

void TestFormats::hardwareSlots()
{
    QFETCH(QVariantList, hw);
    QFETCH(int, count);
    QCOMPARE(HardwareList().slotCount(hw), count);
}

// ---- key codes ----

void TestFormats::keyCodePair_data()
{
    QTest::addColumn<QVariant>("pair");
    QTest::addColumn<int>("code");
    // The pair is low byte then high byte, so {0xB5, 0x30} gives 0x30B5, and the text {"181",
    // "48"} gives the same.
    QTest::newRow("standard") << QVariant(QVariantList{0x04, 0x00}) << 0x0004;
    QTest::newRow("media") << QVariant(QVariantList{0xB5, 0x30}) << 0x30B5;
    QTest::newRow("as text after restart") << QVariant(QVariantList{"181", "48"}) << 0x30B5;
    // Only the low eight bits of each entry count: 0x1FF gives 0xFF and 0x141 gives 0x41, so the
    // result is 0x41FF.
    QTest::newRow("bytes out of range keep their low bits") << QVariant(QVariantList{0x1FF, 0x141}) << 0x41FF;
    // A single entry is the low byte with a high byte of 0; empty, non-numeric or non-list input
    // gives 0.
    QTest::newRow("one byte") << QVariant(QVariantList{7}) << 7;
    QTest::newRow("empty") << QVariant(QVariantList{}) << 0;
    QTest::newRow("not numbers") << QVariant(QVariantList{"a", "b"}) << 0;
    QTest::newRow("not a list") << QVariant(42) << 0;
}

void TestFormats::keyCodePair()
{
    QFETCH(QVariant, pair);
    QFETCH(int, code);
    QCOMPARE(KeyCode::fromPair(pair), code);
    // Back to bytes, low first, as the key matrix is sent.
    QCOMPARE(KeyCode::toBytes({code}), (QVariantList{code & 0xFF, code >> 8}));
}

void TestFormats::keyCodeFields()
{
    // The expected 0x4205 puts 0x42 in the high byte, where macroMode reads 2. Only the low byte
    // of 0x105 is kept as the slot, which macroSlot reads back as 5.
    const int macro = KeyCode::macro(2, 0x105);
    QCOMPARE(macro, 0x4205);
    QCOMPARE(KeyCode::kind(macro), int(KeyCode::Macro));
    QCOMPARE(KeyCode::macroMode(macro), 2);
    QCOMPARE(KeyCode::macroSlot(macro), 5);
    QCOMPARE(KeyCode::kind(0x30E2), int(KeyCode::Media));
    QCOMPARE(KeyCode::usage(0x30E2), 0xE2);
    QVERIFY(KeyCode::isStandard(0x2C));
    QVERIFY(!KeyCode::isStandard(0x30E2));
    // word keeps the low 16 bits, so 0x14205 becomes 0x4205.
    QCOMPARE(KeyCode::word(0x14205), 0x4205);
    // A word holding two key bytes gives them as partners, low byte first: 0xE1E0 gives 0xE0 then
    // 0xE1.
    QCOMPARE(KeyCode::comboPartners(0xE1E0), (QVariantList{0xE0, 0xE1}));
    // Each code becomes two bytes, low first. An entry that is not a number becomes 0, 0, so later
    // codes keep their positions.
    QCOMPARE(KeyCode::toBytes({0x4205, "garbage", 0x30E2}), (QVariantList{0x05, 0x42, 0, 0, 0xE2, 0x30}));
}

// ---- lighting record ----

void TestFormats::lightingRead_data()
{
    QTest::addColumn<QVariant>("record");
    QTest::addColumn<bool>("hasKeyPart");
    QTest::addColumn<bool>("complete");
    QTest::addColumn<QVariantList>("bytes");
    // Seven bytes make a whole record: the first five are the key part and the last two, bl0 and
    // bl1, are the second group.
    QTest::newRow("whole") << QVariant(QVariantList{0x33, 60, 2, 1, 7, 0x45, 0x5B}) << true << true
                           << QVariantList{0x33, 60, 2, 1, 7, 0x45, 0x5B};
    QTest::newRow("as text") << QVariant(QVariantList{"1", "45", "3", "0", "2", "0", "12"}) << true << true
                             << QVariantList{1, 45, 3, 0, 2, 0, 12};
    // Entries after the seventh are dropped.
    QTest::newRow("longer keeps seven") << QVariant(QVariantList{1, 2, 3, 4, 5, 6, 7, 8}) << true << true
                                        << QVariantList{1, 2, 3, 4, 5, 6, 7};
    // Five or six entries give the key part only, so bytes() holds just five and read returns
    // false because the record is not complete.
    QTest::newRow("key part only") << QVariant(QVariantList{1, 2, 3, 4, 5, 6}) << true << false
                                   << QVariantList{1, 2, 3, 4, 5};
    // Fewer than five entries give no part at all and an empty bytes().
    QTest::newRow("too short") << QVariant(QVariantList{1, 2, 3, 4}) << false << false << QVariantList{};
    // Entries that are not numbers, empty text included, are read as 0 and do not fail the record.
    QTest::newRow("not numbers read as 0") << QVariant(QVariantList{"x", 2, "", 4, 5, "y", 7}) << true << true
                                           << QVariantList{0, 2, 0, 4, 5, 0, 7};
    // A string that holds the numbers is not a list and is not parsed.
    QTest::newRow("not a list") << QVariant(QStringLiteral("1,2,3,4,5,6,7")) << false << false << QVariantList{};
}

void TestFormats::lightingRead()
{
    QFETCH(QVariant, record);
    QFETCH(bool, hasKeyPart);
    QFETCH(bool, complete);
    QFETCH(QVariantList, bytes);
    LightingRecord r;
    // What was read before never leaks into a shorter record.
    r.read(QVariantList{9, 9, 9, 9, 9, 9, 9});
    // read returns the same value that complete() reports afterwards.
    QCOMPARE(r.read(record), complete);
    QCOMPARE(r.hasKeyPart(), hasKeyPart);
    QCOMPARE(r.complete(), complete);
    QCOMPARE(r.bytes(), bytes);
}

void TestFormats::lightingBackBits_data()
{
    QTest::addColumn<int>("bl0");
    QTest::addColumn<int>("bl1");
    QTest::addColumn<QList<int>>("fields");   // effect, brightness, speed step, colour, direction
    // bl0 keeps the effect in its low five bits and the brightness in its top three, so 0xE3 gives
    // 3 and 7 and 0x1F gives 31 and 0. In bl1 the low three bits are the speed step counted down
    // from 8, bits 3 to 5 the colour and bit 6 the direction. So 0x7F gives step 8 - 7 = 1, colour
    // 7 and direction 1, and low bits of 0 read as step 0.
    QTest::newRow("zero") << 0 << 0 << QList<int>{0, 0, 0, 0, 0};
    QTest::newRow("effect 3, level 7") << 0xE3 << 0x04 << QList<int>{3, 7, 4, 0, 0};
    QTest::newRow("fastest, loop, right") << 0x02 << 0x7F << QList<int>{2, 0, 1, 7, 1};
    // 0xC3 has bits 7 and 6 set and low bits 3, so direction reads 1 and speed reads 8 - 3 = 5.
    QTest::newRow("direction none sets bit 7 too") << 0x01 << 0xC3 << QList<int>{1, 0, 5, 0, 1};
    QTest::newRow("effect beyond the list") << 0x1F << 0x38 << QList<int>{31, 0, 0, 7, 0};
}

void TestFormats::lightingBackBits()
{
    QFETCH(int, bl0);
    QFETCH(int, bl1);
    QFETCH(QList<int>, fields);
    LightingRecord r;
    QVERIFY(r.read(QVariantList{0, 0, 0, 0, 0, bl0, bl1}));
    QCOMPARE((QList<int>{r.backEffect(), r.backBrightness(), r.backSpeed(), r.backColour(), r.backDirection()}),
             fields);
}

void TestFormats::lightingWriteBackPart_data()
{
    QTest::addColumn<QList<int>>("controls");   // effect, brightness, speed step, colour, direction
    QTest::addColumn<int>("bl0");
    QTest::addColumn<int>("bl1");
    // Writing reverses the reading. Effect 0 and brightness 7 give bl0 0xE0, and speed 4, colour 7
    // and direction 0 give bl1 (7 << 3) | (8 - 4) = 0x3C.
    QTest::newRow("defaults") << QList<int>{0, 7, 4, 7, 0} << 0xE0 << 0x3C;
    QTest::newRow("yo-yo off, slowest") << QList<int>{3, 0, 1, 0, 1} << 0x03 << 0x47;
    // Direction -1 sets bits 7 and 6, so with colour 5 and speed 2 bl1 is 0x80 | 0x40 | 0x28 | 6 =
    // 0xEE.
    QTest::newRow("no direction sends both top bits") << QList<int>{2, 3, 2, 5, -1} << 0x62 << 0xEE;
    // Step 0 would be 8 - 0 = 8, which does not fit in three bits and goes out as 0, so bl1 holds
    // only the colour, 0x08.
    QTest::newRow("speed step 0 wraps to 0") << QList<int>{1, 1, 0, 1, 0} << 0x21 << 0x08;
}

void TestFormats::lightingWriteBackPart()
{
    QFETCH(QList<int>, controls);
    QFETCH(int, bl0);
    QFETCH(int, bl1);
    LedSink sink;
    LightingRecord r;
    r.setTarget(&sink);
    // The back bytes are read as 0xFF, so the expected values prove both bytes are rebuilt from
    // the controls and not merged with what was read.
    r.read(QVariantList{0x05, 45, 2, 1, 3, 0xFF, 0xFF});
    QVERIFY(r.writeBackPart(controls[0], controls[1], controls[2], controls[3], controls[4]));
    // The key part goes out as read; only the second group changes.
    QCOMPARE(sink.calls, (QList<QList<int>>{{0x05, 45, 2, 1, 3, bl0, bl1}}));
    // What it sends reads back as the controls (direction "none" as 1).
    QCOMPARE(r.backEffect(), controls[0]);
    QCOMPARE(r.backBrightness(), controls[1]);
    QCOMPARE(r.backSpeed(), controls[2]);
    QCOMPARE(r.backColour(), controls[3]);
    // Both -1 and 1 go out with bit 6 set and read back as direction 1.
    QCOMPARE(r.backDirection(), controls[4] == 0 ? 0 : 1);
}

void TestFormats::lightingWriteKeyPart()
{
    LedSink sink;
    LightingRecord r;
    r.setTarget(&sink);

    // A record without the second group is never made up.
    r.read(QVariantList{1, 2, 3, 4, 5});
    // With only the key part read, writeKeyPart refuses and sends nothing.
    QVERIFY(!r.writeKeyPart(0x33, 60, 1, 0, 7));
    QVERIFY(sink.calls.isEmpty());
    // The key part alone is enough for the second group's page.
    QVERIFY(r.writeBackPart(0, 7, 4, 7, 0));
    // The back part is built whole from its controls, so the missing back bytes are not needed.
    QCOMPARE(sink.calls.last(), (QList<int>{1, 2, 3, 4, 5, 0xE0, 0x3C}));

    r.read(QVariantList{1, 2, 3, 4, 5, 0x62, 0xEE});
    // The key part is replaced from the arguments, the back bytes read earlier go out unchanged,
    // and bytes() afterwards matches what was sent.
    QVERIFY(r.writeKeyPart(0x33, 60, 1, 0, 7));
    QCOMPARE(sink.calls.last(), (QList<int>{0x33, 60, 1, 0, 7, 0x62, 0xEE}));
    QCOMPARE(r.bytes(), (QVariantList{0x33, 60, 1, 0, 7, 0x62, 0xEE}));

    // Nothing to send to.
    r.setTarget(nullptr);
    // Without a target a write returns false, and the sink stays at its two earlier calls.
    QVERIFY(!r.writeKeyPart(1, 1, 1, 1, 1));
    QCOMPARE(sink.calls.size(), 2);
}

// ---- settings list ----

namespace {
// The stored list as it comes back after a restart, every entry as text. It has eight leading
// entries, then 21 swatches (swatch 20 is 200 at index 28), then swatch index, brightness and url:
// 32 entries in all.
QVariantList storedList()
{
    QVariantList list{"1", "2", "0", "1", "3", "true", "file:/tmp/bg.png", "1"};
    for (int i = 0; i < 21; ++i)
        list << QString::number(i * 10);
    list << "4" << "5" << "http://example.org";
    return list;
}

// The panel's current values, used wherever a stored entry is missing or unreadable. Its swatches
// run from 100 to 120.
QVariantMap panel()
{
    QVariantList swatches;
    for (int i = 0; i < 21; ++i)
        swatches << 100 + i;
    return {{"skin", 1}, {"sizeIndex", 0}, {"swatches", swatches}, {"swatchIndex", 2}, {"brightness", 6},
            {"url", "kept"}};
}
} // namespace

void TestFormats::settingsDecode_data()
{
    QTest::addColumn<QVariantList>("list");
    QTest::addColumn<QVariantMap>("expected");   // the fields checked

    // Index 0 is not among the checked fields. Skin at index 1 through sizeIndex at index 7 are
    // read as numbers or booleans from their text.
    QTest::newRow("after a restart, as text")
        << storedList()
        << QVariantMap{{"skin", 2}, {"sound", 0}, {"animation", 1}, {"language", 3}, {"customBackground", true},
                       {"backgroundUrl", "file:/tmp/bg.png"}, {"sizeIndex", 1}, {"swatchIndex", 4},
                       {"brightness", 5}, {"url", "http://example.org"}, {"swatch20", 200}};

    QVariantList damaged = storedList();
    // A skin that is not a number falls back to the panel's 1, and an empty sound becomes -1.
    damaged[1] = "skin";        // not a number: the panel's skin
    damaged[2] = "";            // unset
    // "1" turns the custom background on, but with an empty url it is turned off again and the url
    // stays empty.
    damaged[5] = "1";
    damaged[6] = "";            // on without a picture: off
    damaged[7] = "2px";         // leading digits, as the panel always read them
    // Index 28 is swatch 20, and its 999 is clamped to 255.
    damaged[8 + 20] = "999";    // out of range: clamped
    // A swatch index of 12 is expected back as 6, and a brightness of -4 as 0.
    damaged[29] = "12";
    damaged[30] = "-4";
    QTest::newRow("damaged")
        << damaged
        << QVariantMap{{"skin", 1}, {"sound", -1}, {"customBackground", false}, {"backgroundUrl", ""},
                       {"sizeIndex", 2}, {"swatch20", 255}, {"swatchIndex", 6}, {"brightness", 0}};

    QVariantList zeroSkin = storedList();
    zeroSkin[1] = "0";
    // A skin of "0" is raised to 1.
    QTest::newRow("skin never below 1") << zeroSkin << QVariantMap{{"skin", 1}};

    // A two-entry list still reads its skin as 2. Entries it lacks give -1, "" or false, or else
    // the panel's sizeIndex, swatches, swatchIndex, brightness and url.
    QTest::newRow("short list keeps the panel's values")
        << QVariantList{1, 2}
        << QVariantMap{{"skin", 2}, {"sound", -1}, {"language", -1}, {"backgroundUrl", ""},
                       {"customBackground", false}, {"sizeIndex", 0}, {"swatch20", 120}, {"swatchIndex", 2},
                       {"brightness", 6}, {"url", "kept"}};
}

void TestFormats::settingsDecode()
{
    QFETCH(QVariantList, list);
    QFETCH(QVariantMap, expected);
    const QVariantMap fields = SettingsList().decode(list, panel());
    // Every decode, even of a short list, yields all 21 swatches.
    QCOMPARE(fields.value("swatches").toList().size(), 21);
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        // "swatch20" is not a key of the result; it stands for the twenty-first swatch in the
        // list.
        const QVariant got = it.key() == "swatch20" ? fields.value("swatches").toList().value(20)
                                                    : fields.value(it.key());
        // QVERIFY2 names the failing field and the value got, which one compare of the whole map
        // would not.
        QVERIFY2(got == it.value(), qPrintable(it.key() + ": " + got.toString()));
    }
}

void TestFormats::settingsRoundTrip()
{
    SettingsList settings;
    // An empty list decodes to an empty map, not to the panel's values.
    QVERIFY(settings.decode(QVariantList{}, panel()).isEmpty());

    const QVariantMap fields = settings.decode(storedList(), panel());
    const QVariantList list = settings.encode(fields);
    QCOMPARE(list.size(), SettingsList::kSize);
    // encode writes numbers and booleans as such, not as text: index 0 is 1 and index 5 is true.
    QCOMPARE(list.at(0), QVariant(1));
    QCOMPARE(list.at(5), QVariant(true));
    QCOMPARE(list.at(6), QVariant("file:/tmp/bg.png"));
    QCOMPARE(list.at(28), QVariant(200));
    QCOMPARE(list.at(31), QVariant("http://example.org"));
    // What is written reads back the same.
    QCOMPARE(settings.decode(list, panel()), fields);
}

QTEST_GUILESS_MAIN(TestFormats)
#include "tst_formats.moc"
