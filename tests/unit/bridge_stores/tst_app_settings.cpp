/*
 * Tests the store that keeps the program's settings as a list in setting/apConfig.bin, an INI file
 * whose [common] section holds total and one key per index. Each case builds a fresh temporary
 * modules tree. loadAfterRestart copies the saved file into a second tree and loads it with a new
 * store, so the values come from the file's text rather than from objects in this process. The
 * cases cover saving and loading, damaged totals, replacing the file from setting/apConfigD.bin
 * with resetToDefault, the window title and product names read from the same section, and whether
 * writes replace the file or rewrite it in place.
 */
#include "AppSettingsStore.h"
#include "TempModules.h"

#include <QCoreApplication>
#include <QtTest>

#include <sys/stat.h>

namespace {
// The default file has three entries under [common] with total=3, plus the name and product_name
// keys that titleAndProducts reads.
const char *const kDefault =
    "[common]\nname=Korvan Gaming Keyboard\nproduct_name=Korvan Gaming Keyboard\n"
    "total=3\n0=1\n1=1\n2=0\n";

// Builds 8 leading values, then 21 multiples of 12 (0 to 240) at indices 8 to 28, then 3 more, 32
// in all; it mixes ints, a bool and text to show how each type survives a restart.
QVariantList thirtyTwo()
{
    QVariantList list{1, 2, 0, 1, 3, true, "file:/home/u/bg.png", 0};
    for (int i = 0; i < 21; ++i)
        list << i * 12;
    list << 6 << 7 << "http://example.org/korvan";
    return list;
}

// What a restarted program loads from the file.
QVariantList loadAfterRestart(const TempModules &tree)
{
    // A separate empty tree gives the copy a different path, so nothing cached in this process for
    // the original file is reused.
    TempModules copy{TempModules::Contents::Empty};
    QFile::copy(tree.path("setting/apConfig.bin"), copy.path("setting/apConfig.bin"));
    return AppSettingsStore(copy.root()).load();
}

ino_t inode(const QString &path)
{
    struct stat st {};
    // Returns 0 when stat fails, so callers check for a non-zero value before comparing.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}
} // namespace

class TestAppSettings : public QObject
{
    Q_OBJECT
private slots:
    void saveAndLoad();
    void load_data();
    void load();
    void resetWithDefault();
    void resetWithoutDefaultKeepsTheFile();
    void titleAndProducts_data();
    void titleAndProducts();
    void writesReplaceTheFile();
};

void TestAppSettings::saveAndLoad()
{
    TempModules tree{TempModules::Contents::Empty};
    AppSettingsStore store(tree.root());
    // An empty tree has no apConfig.bin, and load gives an empty list.
    QVERIFY(store.load().isEmpty());

    const QVariantList list = thirtyTwo();
    store.save(list);
    const QVariantList loaded = loadAfterRestart(tree);
    QCOMPARE(loaded.size(), 32);
    // After a restart numbers come back as their decimal text.
    QCOMPARE(loaded.at(4), QVariant("3"));
    QCOMPARE(loaded.at(5), QVariant("true"));
    QCOMPARE(loaded.at(6), QVariant("file:/home/u/bg.png"));
    // Index 28 holds the 21st multiple, 20 * 12 = 240.
    QCOMPARE(loaded.at(28), QVariant("240"));
    QCOMPARE(loaded.at(31), QVariant("http://example.org/korvan"));

    store.save(list.mid(0, 5));
    QCOMPARE(loadAfterRestart(tree).size(), 5);
    // The live store and a restarted one both see 5 entries, even though keys 5 to 31 remain in
    // the file.
    QCOMPARE(store.load().size(), 5);
    // The longer list's keys stay in the file, unread.
    const auto file = tree.restart("setting/apConfig.bin");
    QCOMPARE(file->value("common/total").toString(), QString("5"));
    QCOMPARE(file->value("common/31").toString(), QString("http://example.org/korvan"));
}

void TestAppSettings::load_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QVariantList>("expected");

    QTest::newRow("no file") << QByteArray() << QVariantList{};
    // Without total no entries are read, even though keys 0 and 1 exist.
    QTest::newRow("no total") << QByteArray("[common]\n0=1\n1=2\n") << QVariantList{};
    // The gap at key 1 is filled with the integer 0, while the present entries keep their text.
    QTest::newRow("entry 1 missing") << QByteArray("[common]\ntotal=3\n0=a\n2=c\n")
                                     << QVariantList{"a", 0, "c"};
    QTest::newRow("negative total") << QByteArray("[common]\ntotal=-2\n0=a\n") << QVariantList{};
    // total is capped at kMaxEntries, so the result is "a" followed by kMaxEntries - 1 zeros
    // instead of two thousand million entries.
    QTest::newRow("damaged total is capped")
        << QByteArray("[common]\ntotal=2000000000\n0=a\n")
        << (QVariantList{"a"} + QVariantList(AppSettingsStore::kMaxEntries - 1, 0));
    QTest::newRow("total not a number") << QByteArray("[common]\ntotal=x\n0=a\n") << QVariantList{};
}

void TestAppSettings::load()
{
    QFETCH(QByteArray, file);
    QFETCH(QVariantList, expected);
    TempModules tree{TempModules::Contents::Empty};
    if (!file.isEmpty())
        tree.write("setting/apConfig.bin", file);
    const QVariantList got = AppSettingsStore(tree.root()).load();
    QCOMPARE(got, expected);
    // The fill value for a missing entry must be an int, not the text "0"; rows with a second
    // entry check its type.
    if (!got.isEmpty() && expected.size() > 1)
        QCOMPARE(got.at(1).metaType().id(), int(QMetaType::Int));
}

void TestAppSettings::resetWithDefault()
{
    TempModules tree{TempModules::Contents::Empty};
    tree.write("setting/apConfigD.bin", kDefault);
    AppSettingsStore store(tree.root());
    store.save(thirtyTwo());
    // Unsynced state of the old object must not reach the new file.
    store.settings()->setValue("common/stale", 1);
    store.settings()->setValue("common/total", 99);

    QVERIFY(store.resetToDefault());
    // Runs pending deferred deletions, so an old settings object released with deleteLater is
    // destroyed here. QSettings writes unsaved changes on destruction, which is how stale values
    // could reach the new file.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();

    // The replaced file holds exactly the default file's bytes.
    QCOMPARE(tree.read("setting/apConfig.bin"), tree.read("setting/apConfigD.bin"));
    // Values read back from text come out as strings, "1" and not 1.
    QCOMPARE(store.load(), (QVariantList{"1", "1", "0"}));
    QCOMPARE(loadAfterRestart(tree), (QVariantList{"1", "1", "0"}));
    QVERIFY(!tree.restart("setting/apConfig.bin")->contains("common/stale"));

    // The new object is the one the store writes through.
    store.save({7});
    QCOMPARE(loadAfterRestart(tree), QVariantList{"7"});
    // Saving through the new object leaves the default file untouched.
    QCOMPARE(tree.read("setting/apConfigD.bin"), QByteArray(kDefault));
}

// Without a default file the old settings stay, file and object.
void TestAppSettings::resetWithoutDefaultKeepsTheFile()
{
    TempModules tree{TempModules::Contents::Empty};
    AppSettingsStore store(tree.root());
    store.save({1, 2, 3});
    QSettings *before = store.settings();
    const QByteArray file = tree.read("setting/apConfig.bin");

    QVERIFY(!store.resetToDefault());
    // The store keeps the same settings object, not just the same content.
    QVERIFY(store.settings() == before);
    QCOMPARE(tree.read("setting/apConfig.bin"), file);
    QCOMPARE(loadAfterRestart(tree), (QVariantList{"1", "2", "3"}));

    // An unreadable default (a folder here) is no better.
    QDir().mkpath(tree.path("setting/apConfigD.bin"));
    QVERIFY(!store.resetToDefault());
    QCOMPARE(tree.read("setting/apConfig.bin"), file);
}

void TestAppSettings::titleAndProducts_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("products");

    QTest::newRow("no file") << QByteArray() << "" << QStringList{};
    QTest::newRow("one product") << QByteArray(kDefault) << "Korvan Gaming Keyboard"
                                 << QStringList{"Korvan Gaming Keyboard"};
    // The quoted name holds UTF-8 text, and product_name is split at its comma into two names with
    // the space dropped.
    QTest::newRow("two products, utf-8")
        << QByteArray("[common]\nname=\"K\xc3\xb6rvan\"\nproduct_name=Korvan K1, Korvan K2\n")
        << QString::fromUtf8("K\xc3\xb6rvan") << QStringList{"Korvan K1", "Korvan K2"};
    // An unquoted comma makes QSettings read a list, yet the title still comes back as one string.
    QTest::newRow("unquoted comma in the title")
        << QByteArray("[common]\nname=Korvan, Inc.\n") << "Korvan, Inc." << QStringList{};
}

void TestAppSettings::titleAndProducts()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, title);
    QFETCH(QStringList, products);
    TempModules tree{TempModules::Contents::Empty};
    if (!file.isEmpty())
        tree.write("setting/apConfig.bin", file);
    AppSettingsStore store(tree.root());
    QCOMPARE(store.windowTitle(), title);
    QCOMPARE(store.productNames(), products);
}

// QSettings writes a new file and renames it over the old one (never truncates
// the old one in place): a crash mid-write leaves the previous settings.
void TestAppSettings::writesReplaceTheFile()
{
    TempModules tree{TempModules::Contents::Empty};
    tree.write("setting/apConfig.bin", "[common]\ntotal=1\n0=1\n");
    // Records the inode number before saving; a different number afterwards shows that a new file
    // took the path.
    const ino_t before = inode(tree.path("setting/apConfig.bin"));
    QVERIFY(before != 0);
    AppSettingsStore store(tree.root());
    store.save({2});
    const ino_t after = inode(tree.path("setting/apConfig.bin"));
    QVERIFY(after != 0);
    QVERIFY(after != before);
    // Atomic sync is the QSettings default, and this check fails if the store turns it off.
    QVERIFY(store.settings()->isAtomicSyncRequired());
}

QTEST_GUILESS_MAIN(TestAppSettings)
#include "tst_app_settings.moc"
