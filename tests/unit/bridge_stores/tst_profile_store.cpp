/*
 * Checks ProfileStore against real files in a temporary modules tree. It covers how many
 * setting/pN.bin profiles the store opens, replacing a profile from another file (import, or reset
 * from pD.bin), exporting one, and reading and writing lighting, key, combo and picture values.
 * Each test builds its own empty tree with TempModules and writes INI text into it. It then reads
 * results back through the store, or through tree.restart, which opens a fresh QSettings and so
 * sees only what reached disk. Tests that replace a profile run deferred deletions before reading
 * files back.
 */
#include "HardwareDefinition.h"
#include "ProfileStore.h"
#include "TempModules.h"

#include <QCoreApplication>
#include <QtTest>

namespace {
// The reset source, written as pD.bin: a seven-value ledType, a 21-value color list and one combo
// entry, whose fields the tests read back as texts.
const QByteArray kDefaultProfile =
    "[color]\nledType=1, 7, 2, 0, 3, 0, 0\n"
    "color=255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 0, 0, 255, 255, 255, 0, 255, 255, 255, 255\n"
    "[combokey]\n5=4, 225\n";
// A user profile that differs from the default in every key the tests compare, so after a copy the
// values show which file won.
const QByteArray kUserProfile = "[color]\nledType=9, 9, 9, 9, 9, 9, 9\n[combokey]\n5=1, 1\n";

// Runs pending deleteLater deletions, then other queued events, so any settings object scheduled
// for deletion is gone before the test reads files. A QSettings writes its unsaved changes when
// destroyed, so a retired object still holding edits would show up in the later checks.
void dropDeferred()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}
} // namespace

class TestProfileStore : public QObject
{
    Q_OBJECT
private slots:
    void opensFiles_data();
    void opensFiles();
    void replace_data();
    void replace();
    void failedReplaceKeepsEverything_data();
    void failedReplaceKeepsEverything();
    void exportCopy();
    void exportFailureKeepsDest();
    void defaultValue();
    void keydefine_data();
    void keydefine();
    void comboTable();
    void keysAsARestartReadsThem();
};

void TestProfileStore::opensFiles_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("opened");
    QTest::newRow("none") << 0 << 0;
    QTest::newRow("three") << 3 << 3;
    QTest::newRow("ten") << 10 << 10;
    // Requests above 10 profiles are capped at 10, and a negative count (next row) opens none.
    QTest::newRow("25 -> 10") << 25 << 10;
    QTest::newRow("negative") << -1 << 0;
}

void TestProfileStore::opensFiles()
{
    QFETCH(int, count);
    QFETCH(int, opened);
    TempModules tree{TempModules::Contents::Empty};
    // The store is built before any profile file exists, yet it still names setting/p1.bin onward,
    // which the loop below checks by absolute path.
    ProfileStore store(tree.root(), count);
    QCOMPARE(store.count(), opened);
    for (int i = 0; i < opened; ++i)
        QCOMPARE(store.at(i)->fileName(), QFileInfo(tree.path(QStringLiteral("setting/p%1.bin").arg(i + 1))).absoluteFilePath());

    // An index past the list (no files, or a keyboard reporting more profiles)
    // reaches no settings object.
    QVERIFY(!store.at(opened));
    QVERIFY(!store.at(-1));
    // Selecting an index with no settings object leaves current() null instead of pointing at
    // another profile.
    store.setCurrentIndex(quint8(opened));
    QVERIFY(!store.current());
    // Replace and export on that index fail and create nothing: neither the next profile file nor
    // the export target appears.
    QVERIFY(!store.replaceFrom(opened, tree.path("setting/pD.bin")));
    QVERIFY(!store.exportTo(opened, tree.path("out.pf")));
    QVERIFY(!tree.exists(QStringLiteral("setting/p%1.bin").arg(opened + 1)));
    QVERIFY(!QFile::exists(tree.path("out.pf")));
}

// Import (a chosen .pf) and reset (pD.bin) are the same replacement.
void TestProfileStore::replace_data()
{
    QTest::addColumn<bool>("fileExisted");
    QTest::newRow("over a profile file") << true;
    QTest::newRow("profile never written") << false;
}

void TestProfileStore::replace()
{
    QFETCH(bool, fileExisted);
    TempModules tree{TempModules::Contents::Empty};
    // pD.bin is only the source here; at the end the test checks that replacing from it left it
    // unchanged.
    tree.write("setting/pD.bin", kDefaultProfile);
    if (fileExisted)
        tree.write("setting/p2.bin", kUserProfile);
    ProfileStore store(tree.root(), 3);
    store.setCurrentIndex(1);

    // A change the old object has not written yet must not reach the new file.
    store.current()->setValue("color/ledType", QVariantList{5, 5, 5, 5, 5, 5, 5});
    // Both edits stay unwritten in the old object. After the replace, the ledType edit must give
    // way to the source's values and stale/key must vanish, in memory and on disk.
    store.current()->setValue("stale/key", 1);

    QVERIFY(store.replaceFrom(1, tree.path("setting/pD.bin")));
    // Destroys whatever the replacement retired before the file is compared, so an old object that
    // flushed on destruction would fail the comparisons below.
    dropDeferred();

    QCOMPARE(tree.read("setting/p2.bin"), kDefaultProfile);
    QCOMPARE(store.current()->value("color/ledType").toStringList(),
             (QStringList{"1", "7", "2", "0", "3", "0", "0"}));
    QCOMPARE(store.current()->value("color/color").toStringList().size(), 21);
    QVERIFY(!store.current()->contains("stale/key"));
    // tree.restart reads the file fresh from disk, so this checks what was written, not the
    // store's cached values.
    QVERIFY(!tree.restart("setting/p2.bin")->contains("stale/key"));

    // Writes go to the new file; the other slots are untouched.
    store.current()->setValue("color/ledType", QVariantList{2, 2, 2, 2, 2, 2, 2});
    store.current()->sync();
    QCOMPARE(tree.restart("setting/p2.bin")->value("color/ledType").toStringList().first(), QString("2"));
    QCOMPARE(tree.restart("setting/p2.bin")->value("combokey/5").toStringList(), (QStringList{"4", "225"}));
    // Only slot 2 was replaced: p1.bin, never written, still does not exist, and the source is
    // byte-for-byte intact.
    QVERIFY(!tree.exists("setting/p1.bin"));
    QCOMPARE(tree.read("setting/pD.bin"), kDefaultProfile);
}

// A missing or unreadable source loses nothing: the file and the object stay.
void TestProfileStore::failedReplaceKeepsEverything_data()
{
    QTest::addColumn<QString>("source");
    QTest::newRow("missing") << "gone.pf";
    QTest::newRow("a folder") << "setting";
    QTest::newRow("empty name") << "";
}

void TestProfileStore::failedReplaceKeepsEverything()
{
    QFETCH(QString, source);
    TempModules tree{TempModules::Contents::Empty};
    tree.write("setting/p1.bin", kUserProfile);
    ProfileStore store(tree.root(), 1);
    // Kept to compare pointers: a failed replace must leave this very object in place, with its
    // unwritten edit.
    QSettings *before = store.at(0);
    before->setValue("color/color", QVariantList{1, 2, 3});

    // An empty name is passed as a null QString rather than as a path inside the tree.
    QVERIFY(!store.replaceFrom(0, source.isEmpty() ? QString() : tree.path(source)));
    dropDeferred();
    QVERIFY(store.at(0) == before);
    QCOMPARE(store.at(0)->value("combokey/5").toStringList(), (QStringList{"1", "1"}));
    QCOMPARE(store.at(0)->value("color/color").toList().size(), 3);
    // Syncing after the failure still writes the kept edit next to the file's own combo entry.
    store.at(0)->sync();
    const auto file = tree.restart("setting/p1.bin");
    QCOMPARE(file->value("combokey/5").toStringList(), (QStringList{"1", "1"}));
    QCOMPARE(file->value("color/color").toStringList(), (QStringList{"1", "2", "3"}));
}

void TestProfileStore::exportCopy()
{
    TempModules tree{TempModules::Contents::Empty};
    tree.write("setting/p1.bin", kUserProfile);
    // The old export is longer than p1.bin, so the byte comparison below passes only if exporting
    // truncates the target instead of writing over its start.
    tree.write("old.pf", "previous export, longer than the profile file itself ......................");
    ProfileStore store(tree.root(), 2);

    // The export holds what was set last, written or not.
    store.at(0)->setValue("color/color", QVariantList{4, 5, 6});
    QVERIFY(store.exportTo(0, tree.path("old.pf")));
    const auto exported = tree.restart("old.pf");
    QCOMPARE(exported->value("combokey/5").toStringList(), (QStringList{"1", "1"}));
    QCOMPARE(exported->value("color/color").toStringList(), (QStringList{"4", "5", "6"}));
    // Equal bytes mean p1.bin on disk now also holds the unsynced color, so exporting writes the
    // profile file before copying it.
    QCOMPARE(tree.read("old.pf"), tree.read("setting/p1.bin"));

    // Exported and imported again into another slot.
    QVERIFY(store.replaceFrom(1, tree.path("old.pf")));
    // Importing the export into slot 2 makes p2.bin identical to p1.bin.
    QCOMPARE(tree.read("setting/p2.bin"), tree.read("setting/p1.bin"));
}

void TestProfileStore::exportFailureKeepsDest()
{
    TempModules tree{TempModules::Contents::Empty};
    tree.write("keep.pf", "[color]\nledType=1\n");
    ProfileStore store(tree.root(), 2);
    // p2.bin was never written: nothing to copy, and the chosen file stays.
    QVERIFY(!store.exportTo(1, tree.path("keep.pf")));
    QCOMPARE(tree.read("keep.pf"), QByteArray("[color]\nledType=1\n"));
    // An unwritable place fails without a trace.
    tree.write("setting/p1.bin", kUserProfile);
    // p1.bin exists by now, so the failure comes from the missing target folder alone.
    QVERIFY(!store.exportTo(0, tree.path("no/such/folder/x.pf")));
}

void TestProfileStore::defaultValue()
{
    TempModules tree{TempModules::Contents::Empty};
    ProfileStore store(tree.root(), 1);
    // With no pD.bin yet, every default is an invalid QVariant. The file written next is picked up
    // by the same store without rebuilding it.
    QVERIFY(!store.defaultValue("color/color").isValid());
    tree.write("setting/pD.bin", kDefaultProfile);
    QCOMPARE(store.defaultValue("color/color").toStringList().size(), 21);
    QCOMPARE(store.defaultValue("color/ledType").toStringList().at(1), QString("7"));
    QVERIFY(!store.defaultValue("color/none").isValid());
}

void TestProfileStore::keydefine_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<QVariant>("matrixId");
    QTest::addColumn<QVariantList>("expected");

    QTest::newRow("layout 0, slot 7") << 0 << QVariant(7) << QVariantList{"4", "0"};
    // 7.0 as a double and "7" as text (next row) find the same slot key as the integer 7.
    QTest::newRow("slot as text and double") << 0 << QVariant(7.0) << QVariantList{"4", "0"};
    QTest::newRow("layout 3") << 3 << QVariant("7") << QVariantList{"226", "48"};
    // An absent slot and an absent keydefineN group both give an empty list.
    QTest::newRow("missing slot") << 0 << QVariant(8) << QVariantList{};
    QTest::newRow("missing layout") << 1 << QVariant(7) << QVariantList{};
}

void TestProfileStore::keydefine()
{
    QFETCH(int, layout);
    QFETCH(QVariant, matrixId);
    QFETCH(QVariantList, expected);
    TempModules tree{TempModules::Contents::Empty};
    tree.write("setting/p1.bin", "[keydefine0]\n7=4, 0\n[keydefine3]\n7=226, 48\n");
    ProfileStore store(tree.root(), 1);
    QCOMPARE(store.keyDefine(quint8(layout), matrixId), expected);
    // Index 1 has no file, so even keys found in profile 1 come back empty.
    store.setCurrentIndex(1); // no file for this profile
    QCOMPARE(store.keyDefine(quint8(layout), matrixId), QVariantList{});
}

void TestProfileStore::comboTable()
{
    TempModules tree{TempModules::Contents::Empty};
    tree.write("setting/p1.bin", "[combokey]\n0=1, 2\n5=4, 225\n6=9\n127=255, 255\n");
    ProfileStore store(tree.root(), 1);

    ComboKeyTable table;
    // Filling with 0x55 first shows that comboKeys returns a whole new table: any entry with no
    // line in the file reads 0, not the old bytes.
    table.bytes.fill(0x55);
    table = store.comboKeys();
    QCOMPARE(comboWord(table, 5), 57604u);   // 0x04 + 256 * 0xE1
    QCOMPARE(comboWord(table, 0), 0x0201u);
    QCOMPARE(comboWord(table, 6), 9u);       // one field: the second reads as 0
    QCOMPARE(comboWord(table, 127), 0xFFFFu);
    QCOMPARE(comboWord(table, 1), 0u);       // missing entries clear what was there
    // Byte 3 is entry 1's high byte: entry k sits at bytes 2k and 2k+1, low byte first.
    QCOMPARE(table.bytes[3], quint8(0));

    // The scene passes a byte: entries past 127 are outside the table.
    for (int k : {128, 200, 255, -1})
        QCOMPARE(comboWord(table, k), 0u);

    store.setCurrentIndex(1); // no file for this profile
    table = store.comboKeys();
    for (int k = 0; k < 128; ++k)
        QCOMPARE(comboWord(table, k), 0u);
}

void TestProfileStore::keysAsARestartReadsThem()
{
    TempModules tree{TempModules::Contents::Empty};
    QVariantList picture;
    // 512 values of i % 256, so the last one, index 511, reads back as 255.
    for (int i = 0; i < 512; ++i)
        picture << i % 256;
    ComboKeyTable combos;
    // Entry 5 covers bytes 10 and 11: low byte 0xE0 (224) and high byte 0x06. So combokey/5 reads
    // "224", "6", and comboWord gives 0x06E0.
    combos.bytes[10] = 0xE0;
    combos.bytes[11] = 0x06;
    {
        ProfileStore store(tree.root(), 2);
        store.setCurrentIndex(1);
        store.setLedType({1, 2, 3, 4, 5, 6, 7});
        store.setPalette({255, 0, 128});
        store.setUserPicture(3, picture);
        store.setKeyDefines(2, {4, 0, 5});   // short: slot 1's high byte and the rest are 0
        store.setComboKeys(combos);
        // Only this sync writes the file. The store then goes out of scope before the restart
        // reads p2.bin.
        store.at(1)->sync();
    }
    // As a restarted program reads the file: texts, and lists back as lists.
    const auto file = tree.restart("setting/p2.bin");
    QCOMPARE(file->value("color/ledType").toStringList(), (QStringList{"1", "2", "3", "4", "5", "6", "7"}));
    QCOMPARE(file->value("combokey/5").toStringList(), (QStringList{"224", "6"}));
    // Slot 1 takes the third and fourth values: 5, plus the absent fourth written as 0.
    // keydefine2/127 shows that all 128 slots are written, zeros included.
    QCOMPARE(file->value("keydefine2/1").toStringList(), (QStringList{"5", "0"}));
    QCOMPARE(file->value("keydefine2/127").toStringList(), (QStringList{"0", "0"}));

    // A one-item list comes back as a plain string; the store still reads a list.
    tree.write("setting/p1.bin", "[color]\ncolor=7\nledType=1, 2, 3, 4, 5, 6, 7\n[userPicture]\n0=1\n");
    ProfileStore reread(tree.root(), 2);
    // palette and userPicture wrap the lone string as a one-item list; a picture with no entry
    // (next) is an empty list.
    QCOMPARE(reread.palette(), (QVariantList{"7"}));
    QCOMPARE(reread.ledType(), (QVariantList{"1", "2", "3", "4", "5", "6", "7"}));
    QCOMPARE(reread.userPicture(0), (QVariantList{"1"}));
    QCOMPARE(reread.userPicture(1), QVariantList{});
    reread.setCurrentIndex(1);
    // Profile 2 still holds the picture written above, with all 512 values read back.
    QCOMPARE(reread.userPicture(3).size(), 512);
    QCOMPARE(reread.userPicture(3).value(511).toInt(), 255);
    QCOMPARE(comboWord(reread.comboKeys(), 5), 0x06E0u);
}

// Runs with a QCoreApplication only, which is enough for QSettings and the deferred deletions.
QTEST_GUILESS_MAIN(TestProfileStore)
#include "tst_profile_store.moc"
