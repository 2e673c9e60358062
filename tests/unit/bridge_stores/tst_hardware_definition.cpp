/*
 * Checks the readers of the hardware definition and key code files against text written into a
 * fresh TempModules tree for each case. The cases cover the two header numbers, the flat key list,
 * the pairing of key names with codes, and the bounds that must hold when counts or whole files
 * are damaged. Each data-driven slot writes its row's file, calls one reader on the tree root and
 * compares; an empty row stands for no file. The key list holds two totals, then six values for
 * each key.
 */
#include "HardwareDefinition.h"
#include "TempModules.h"

#include <QtTest>

class TestHardwareDefinition : public QObject
{
    Q_OBJECT
private slots:
    void header_data();
    void header();
    void layoutList_data();
    void layoutList();
    void damagedLayout();
    void keyNames_data();
    void keyNames();
    void keyNamesFromFile();
};

void TestHardwareDefinition::header_data()
{
    QTest::addColumn<QByteArray>("hwdef");   // empty: no file
    QTest::addColumn<int>("layout");
    QTest::addColumn<int>("maxProfile");

    QTest::newRow("no file") << QByteArray() << 0 << 0;
    QTest::newRow("no keys") << QByteArray("[common]\nother=1\n") << 0 << 0;
    QTest::newRow("3 profiles") << QByteArray("[common]\nkbLayoutType=3\nmaxProfile=3\n") << 3 << 3;
    // A value of 25 profiles comes back as 10.
    QTest::newRow("25 profiles -> 10") << QByteArray("[common]\nmaxProfile=25\n") << 0 << 10;
    // Only the low 8 bits are kept: 259 - 256 = 3.
    QTest::newRow("layout cut to 8 bits") << QByteArray("[common]\nkbLayoutType=259\nmaxProfile=5\n") << 3 << 5;
    // Negative and non-numeric values both read as 0.
    QTest::newRow("negative -> 0") << QByteArray("[common]\nkbLayoutType=-1\nmaxProfile=-4\n") << 0 << 0;
    QTest::newRow("not a number -> 0") << QByteArray("[common]\nkbLayoutType=x\nmaxProfile=many\n") << 0 << 0;
}

void TestHardwareDefinition::header()
{
    QFETCH(QByteArray, hwdef);
    QFETCH(int, layout);
    QFETCH(int, maxProfile);
    TempModules tree{TempModules::Contents::Empty};
    if (!hwdef.isEmpty())
        tree.write("setting/HWDef.bin", hwdef);
    const HwHeader h = readHwHeader(tree.root());
    QCOMPARE(int(h.layoutType), layout);
    QCOMPARE(int(h.maxProfile), maxProfile);
}

void TestHardwareDefinition::layoutList_data()
{
    QTest::addColumn<QByteArray>("hwdef");
    QTest::addColumn<int>("layout");
    QTest::addColumn<QVariantList>("expected");

    // With no file, the list is just the two totals, both 0.
    QTest::newRow("no file") << QByteArray() << 0 << QVariantList{0, 0};
    // Each entry becomes three ints, a string, an int and an unsigned last value, as in 41u.
    QTest::newRow("two keys")
        << QByteArray("[0]\ntotal_HW=2\ntotal_FW=128\n1=10, 20, 3, Esc, 0, 41\n2=40, 20, 3, F1, 1, 58\n")
        << 0 << QVariantList{2, 128, 10, 20, 3, "Esc", 0, 41u, 40, 20, 3, "F1", 1, 58u};
    // The layout type picks the group.
    QTest::newRow("layout 3")
        << QByteArray("[0]\ntotal_HW=1\ntotal_FW=128\n1=1, 2, 3, A, 4, 4\n"
                      "[3]\ntotal_HW=1\ntotal_FW=64\n1=5, 6, 7, B, 8, 5\n")
        << 3 << QVariantList{1, 64, 5, 6, 7, "B", 8, 5u};
    // Entry 1 is missing, so its six slots are zeros and an empty name; entry 2 has only 7 and 8,
    // and its other four values default the same way.
    QTest::newRow("missing entry and short entry read as 0")
        << QByteArray("[0]\ntotal_HW=2\ntotal_FW=128\n2=7, 8\n")
        << 0 << QVariantList{2, 128, 0, 0, 0, "", 0, 0u, 7, 8, 0, "", 0, 0u};
    // A negative key count gives no entries, yet total_FW still reads 9.
    QTest::newRow("negative total") << QByteArray("[0]\ntotal_HW=-5\ntotal_FW=9\n") << 0 << QVariantList{0, 9};
}

void TestHardwareDefinition::layoutList()
{
    QFETCH(QByteArray, hwdef);
    QFETCH(int, layout);
    QFETCH(QVariantList, expected);
    TempModules tree{TempModules::Contents::Empty};
    if (!hwdef.isEmpty())
        tree.write("setting/HWDef.bin", hwdef);
    const QVariantList got = readHwDefinition(tree.root(), quint8(layout));
    // The meta type is compared for every item, so the last value of an entry must be unsigned,
    // not only equal.
    QCOMPARE(got.size(), expected.size());
    for (int i = 0; i < got.size(); ++i) {
        QCOMPARE(got.at(i).metaType(), expected.at(i).metaType());
        QCOMPARE(got.at(i), expected.at(i));
    }
}

// A damaged count gives a bounded list, not millions of lookups.
void TestHardwareDefinition::damagedLayout()
{
    TempModules tree{TempModules::Contents::Empty};
    tree.write("setting/HWDef.bin", "[0]\ntotal_HW=2000000000\ntotal_FW=128\n1=1, 2, 3, A, 4, 4\n");
    const QVariantList list = readHwDefinition(tree.root(), 0);
    // A count of 2,000,000,000 is cut to kMaxKeyEntries entries, and the first item reports that
    // cap.
    QCOMPARE(list.size(), 2 + 6 * kMaxKeyEntries);
    QCOMPARE(list.at(0).toInt(), kMaxKeyEntries);
    // Index 5 is entry 1's name: the totals take indexes 0 and 1, and its three numbers take 2 to
    // 4.
    QCOMPARE(list.at(5).toString(), QString("A"));

    QByteArray garbage("\x00\xff\xfe[0\n=\\\n\"total_HW=3\n");
    for (int i = 0; i < 4096; ++i)
        garbage.append(char((i * 131) & 0xFF));
    tree.write("setting/HWDef.bin", garbage);
    tree.write("setting/KeyCodeDef.bin", garbage);
    // On garbage, the readers only have to return: at least the two totals, a bounded profile
    // count and a key map built without a crash.
    QVERIFY(readHwDefinition(tree.root(), 0).size() >= 2);
    QVERIFY(readHwHeader(tree.root()).maxProfile <= kMaxProfiles);
    buildKeyNameMap(tree.root());
}

void TestHardwareDefinition::keyNames_data()
{
    QTest::addColumn<QVariantList>("names");
    QTest::addColumn<QVariantList>("codes");
    QTest::addColumn<KeyNameMap>("expected");

    // Names and codes are paired by position, up to the length of the shorter list.
    QTest::newRow("5 names, 3 codes")
        << QVariantList{"A", "B", "C", "D", "E"} << QVariantList{"4", "5", "6"}
        << KeyNameMap{{"A", 4}, {"B", 5}, {"C", 6}};
    QTest::newRow("3 names, 5 codes")
        << QVariantList{"A", "B", "C"} << QVariantList{"4", "5", "6", "7", "8"}
        << KeyNameMap{{"A", 4}, {"B", 5}, {"C", 6}};
    QTest::newRow("repeat: the later wins")
        << QVariantList{"A", "ENTER", "A"} << QVariantList{"4", "40", "30"}
        << KeyNameMap{{"A", 30}, {"ENTER", 40}};
    QTest::newRow("case-sensitive names")
        << QVariantList{"a", "A"} << QVariantList{"1", "2"} << KeyNameMap{{"a", 1}, {"A", 2}};
    // 496 is 0x1F0, so its low 8 bits give 0xF0; a code that is not a number gives 0.
    QTest::newRow("low 8 bits, bad number 0")
        << QVariantList{"MS-L", "X"} << QVariantList{"496", "junk"} << KeyNameMap{{"MS-L", 0xF0}, {"X", 0}};
    QTest::newRow("empty") << QVariantList{} << QVariantList{"4"} << KeyNameMap{};
}

void TestHardwareDefinition::keyNames()
{
    QFETCH(QVariantList, names);
    QFETCH(QVariantList, codes);
    QFETCH(KeyNameMap, expected);
    QCOMPARE(keyNameMapFrom(names, codes), expected);
}

void TestHardwareDefinition::keyNamesFromFile()
{
    TempModules tree{TempModules::Contents::Empty};
    QVERIFY(buildKeyNameMap(tree.root()).isEmpty());
    QVERIFY(readUsbStr(tree.root()).isEmpty());

    // One-item lists come back from the file as plain strings.
    tree.write("setting/KeyCodeDef.bin", "[common]\nusbStr=A\nusbCode=4\n");
    QCOMPARE(buildKeyNameMap(tree.root()), (KeyNameMap{{"A", 4}}));

    tree.write("setting/KeyCodeDef.bin",
               "[common]\nusbStr=A, B, \xe6\x95\xb8, D, E\nusbCode=4, 5, 6\n");
    QCOMPARE(readUsbStr(tree.root()), (QVariantList{"A", "B", QString::fromUtf8("\xe6\x95\xb8"), "D", "E"}));
    // Codes come back as strings, the way QSettings reads list items.
    QCOMPARE(readUsbCode(tree.root()), (QVariantList{"4", "5", "6"}));
    QCOMPARE(buildKeyNameMap(tree.root()),
             (KeyNameMap{{"A", 4}, {"B", 5}, {QString::fromUtf8("\xe6\x95\xb8"), 6}}));
}

QTEST_GUILESS_MAIN(TestHardwareDefinition)
#include "tst_hardware_definition.moc"
