// Run-time files as a crash, a full disk or a hand edit leave them: damaged
// files are kept before anything is written over them, oversized files and
// values read as their defaults without costing memory, and what a killed
// save left behind is cleared at start.
#include "AppSettingsStore.h"
#include "HardwareDefinition.h"
#include "LanguagePacks.h"
#include "MacroStore.h"
#include "ProfileStore.h"
#include "TempModules.h"
#include "myQQuickView.h"

#include <QLockFile>
#include <QProcess>
#include <QtTest>

#include <sys/resource.h>

namespace {

// The Qt message handler is a plain function with no context pointer, so captured lines go to this
// global list, which LogCapture clears when it is built.
QStringList g_log;
void collect(QtMsgType, const QMessageLogContext &, const QString &text) { g_log << text; }

struct LogCapture {
    QtMessageHandler previous;
    LogCapture() : previous(qInstallMessageHandler(collect)) { g_log.clear(); }
    ~LogCapture() { qInstallMessageHandler(previous); }
    // A line counts only when it holds both strings, so a file name and the word logged about it
    // must appear in the same message.
    bool mentions(const QString &a, const QString &b = QString()) const
    {
        for (const QString &line : g_log)
            if (line.contains(a) && line.contains(b))
                return true;
        return false;
    }
};

// The kinds of damage found on disks: each makes QSettings either fail or
// read garbage keys that its next write would escape into the file.
QByteArray damage(const QString &kind)
{
    if (kind == "binary") {
        QByteArray b;
        for (int i = 0; i < 4096; ++i)
            b.append(char((i * 131 + 7) & 0xFF));
        return b;
    }
    if (kind == "not ini")
        return "[color\nledType 1 2 3\n\x01\x02 garbage line\n";
    if (kind == "not utf-8")
        return "[color]\nledType=1, 2, 3\n\xff\xfe\xc3=\x80\x80\n";
    // 3 * 1024 * 1024 = 3,145,728 digits in one value; the first test expects the rewritten file
    // to be under 200 bytes, so none of it may carry over.
    if (kind == "runaway size")
        return "[color]\nledType=" + QByteArray(3 * 1024 * 1024, '7') + "\n";
    return {};
}

// ru_maxrss is the process's peak resident size, in kilobytes on Linux; as a peak it never falls,
// so a difference of two readings shows only growth above the highest earlier point.
long maxRssKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// A list value of n numbers: about 2 bytes each, so 10 MB hold five million.
QByteArray longList(const QByteArray &key, int n)
{
    QByteArray line = key + "=";
    // The list is 2n - 1 bytes plus the key, so reserving 2n + 64 avoids regrowth; for n = 3 the
    // line is key=1,1,1 and a newline.
    line.reserve(2 * n + 64);
    for (int i = 0; i < n; ++i)
        line.append(i ? ",1" : "1");
    return line + "\n";
}

} // namespace

// Each slot builds its own TempModules tree, so no case sees files that another case left.
class TestDamagedFiles : public QObject
{
    Q_OBJECT
private slots:
    // Twelve rows: each of the three store files crossed with each of the four kinds of damage.
    void damagedFileIsKeptBeforeTheFirstWrite_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("kind");
        for (const char *file : {"setting/p1.bin", "setting/apConfig.bin", "macro/Macro. 001.bin"})
            for (const char *kind : {"binary", "not ini", "not utf-8", "runaway size"})
                QTest::addRow("%s, %s", file, kind) << QString(file) << QString(kind);
    }
    void damagedFileIsKeptBeforeTheFirstWrite()
    {
        QFETCH(QString, file);
        QFETCH(QString, kind);
        TempModules tree(TempModules::Contents::Empty);
        tree.write("setting/HWDef.bin", "[common]\nmaxProfile=2\n");
        const QByteArray original = damage(kind);
        tree.write(file, original);

        // Capture starts after the files are written and before any store exists, so the messages
        // checked below come from the stores.
        LogCapture log;
        if (file.startsWith("setting/p")) {
            ProfileStore store(tree.root(), 2);
            // Seven values, the length the lighting record reads back in the other cases; this
            // write and its sync must first set the damaged file aside.
            store.current()->setValue("color/ledType", QVariantList{1, 2, 3, 4, 5, 6, 7});
            store.current()->sync();
        } else if (file.startsWith("setting/ap")) {
            AppSettingsStore store(tree.root());
            // The damaged file must read as an empty list before save writes two values.
            QCOMPARE(store.load(), QVariantList());
            store.save({5, 6});
        } else {
            MacroStore store(tree.root());
            // The damaged macro still exists while its lines read as empty.
            QVERIFY(store.exists("Macro. 001"));
            QCOMPARE(store.lines("Macro. 001"), QStringList());
            QVERIFY(store.saveLines("Macro. 001", {"A    [Down]"}));
        }

        // The kept copy must hold the damaged bytes exactly, so nothing the store wrote reached
        // it.
        QCOMPARE(tree.read(file + ".damaged"), original);
        QVERIFY2(log.mentions(QFileInfo(file).fileName(), "damaged"), qPrintable(g_log.join('\n')));
        // What was written lands in a clean file of its own.
        auto settings = tree.restart(file);
        QCOMPARE(settings->status(), QSettings::NoError);
        QVERIFY(tree.read(file).size() < 200);
        if (file.startsWith("setting/p"))
            QCOMPARE(settings->value("color/ledType").toStringList().size(), 7);
        else if (file.startsWith("setting/ap"))
            QCOMPARE(settings->value("common/total").toInt(), 2);
        else
            QCOMPARE(settings->value("macro/0").toString(), QString("A    [Down]"));
    }

    // A hand-written comment line, an empty p2.bin and a macro with no lines are all sound: the
    // stores must not rewrite p1.bin, leave a file at the root or set a .damaged copy aside.
    void soundFilesAreLeftAlone()
    {
        TempModules tree(TempModules::Contents::Empty);
        const QByteArray profile = "; written by hand\n[color]\nledType=1, 2, 3, 4, 5, 6, 7\n\n[General]\n";
        tree.write("setting/p1.bin", profile);
        tree.write("setting/p2.bin", "");
        tree.write("macro/Macro. 001.bin", "[config]\nindex=0\ntotal=0\n");
        {
            ProfileStore store(tree.root(), 2);
            QCOMPARE(store.current()->value("color/ledType").toStringList().size(), 7);
            MacroStore macros(tree.root());
            macros.reconcile(1);
            QCOMPARE(macros.slotIndex("Macro. 001"), 0);
        }
        QCOMPARE(tree.read("setting/p1.bin"), profile);
        // Any file at the root itself, or any .damaged copy in either folder, makes this list
        // non-empty.
        const QStringList all = QDir(tree.root()).entryList(QDir::Files | QDir::NoDotAndDotDot) +
                                QDir(tree.path("setting")).entryList({"*.damaged"}) +
                                QDir(tree.path("macro")).entryList({"*.damaged"});
        QCOMPARE(all, QStringList());
    }

    // Damaged application settings start again from the shipped ones: the
    // window keeps its title.
    void damagedSettingsStartFromTheShippedDefaults()
    {
        TempModules tree(TempModules::Contents::Empty);
        // apConfigD.bin plays the shipped defaults here: a title and one setting, 0=3.
        tree.write("setting/apConfigD.bin", "[common]\nname=Korvan Gaming Keyboard\ntotal=1\n0=3\n");
        tree.write("setting/apConfig.bin", damage("binary"));
        AppSettingsStore store(tree.root());
        QCOMPARE(store.windowTitle(), QString("Korvan Gaming Keyboard"));
        // With apConfig.bin damaged, the title and the first setting both come from the defaults
        // file, and the damaged bytes are still kept.
        QCOMPARE(store.load().value(0).toInt(), 3);
        QCOMPARE(tree.read("setting/apConfig.bin.damaged"), damage("binary"));
    }

    // A reconcile used to delete a macro file it could not read.
    void reconcileKeepsADamagedMacro()
    {
        TempModules tree(TempModules::Contents::Empty);
        tree.write("macro/Mine.bin", damage("binary"));
        MacroStore store(tree.root());
        // Reconciling to two slots must set Mine.bin aside as Mine.bin.damaged and leave exactly
        // the two numbered macro files.
        store.reconcile(2);
        QCOMPARE(tree.read("macro/Mine.bin.damaged"), damage("binary"));
        QCOMPARE(store.fileNames(), (QStringList{"Macro. 001.bin", "Macro. 002.bin"}));
    }

    // Import, reset and the default values never take a damaged source.
    void damagedSourcesChangeNothing()
    {
        // Each source is damaged differently: the profile default is not INI, the import file
        // holds a 3 MB value and the settings default is binary.
        TempModules tree(TempModules::Contents::Empty);
        const QByteArray mine = "[color]\ncolor=9, 9, 9\n";
        tree.write("setting/p1.bin", mine);
        tree.write("setting/pD.bin", damage("not ini"));
        tree.write("setting/apConfig.bin", "[common]\ntotal=1\n0=4\n");
        tree.write("setting/apConfigD.bin", damage("binary"));
        tree.write("import.pf", damage("runaway size"));
        ProfileStore profiles(tree.root(), 1);
        // Both replacements must fail and p1.bin must keep its bytes, so a rejected source never
        // reaches the profile.
        QVERIFY(!profiles.replaceFrom(0, profiles.defaultFilePath()));
        QVERIFY(!profiles.replaceFrom(0, tree.path("import.pf")));
        QCOMPARE(profiles.defaultValue("color/color"), QVariant());
        QCOMPARE(tree.read("setting/p1.bin"), mine);
        AppSettingsStore settings(tree.root());
        // The reset reports failure, and the list still reads {4} from the sound apConfig.bin.
        QVERIFY(!settings.resetToDefault());
        QCOMPARE(settings.load(), QVariantList{4});
    }

    void damagedHardwareDefinitionIsLoggedAndTheProgramRuns()
    {
        TempModules tree(TempModules::Contents::Empty);
        tree.write("setting/HWDef.bin", damage("binary"));
        LogCapture log;
        // The view must be built despite the damaged definition: the log names the file, and the
        // view then acts as if it had no profiles and no keys.
        myQQuickView view(nullptr, tree.root());
        QVERIFY2(log.mentions("HWDef.bin", "installation is damaged"), qPrintable(g_log.join('\n')));
        QCOMPARE(view.getMaxProfile(), uchar(0));
        QCOMPARE(view.loadHWDef(), (QVariantList{0, 0}));
        // With zero profiles, the lighting record written here is expected to read back empty.
        view.ui_08H_SetLEDType(1, 2, 3, 4, 5, 6, 7);
        QCOMPARE(view.ui_88H_GetLEDType(), QVariantList());
    }

    // QtTest runs initTestCase before every other slot wherever it is declared, so the warm-up's
    // one-time growth raises the peak before any reading is taken.
    void initTestCase()
    {
        // The first view sets up sounds and Qt's caches: not what is measured.
        TempModules tree(TempModules::Contents::Empty);
        myQQuickView warmUp(nullptr, tree.root());
    }

    // Each case once handed millions of values to the scene. A count of 0
    // stands for a 10 MB text instead of a list.
    void oversizedFilesAndValuesReadAsDefaults_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("operation");
        // With 3,500,000 values at about two bytes each, a list line is 6,999,999 bytes after its
        // key.
        const int millions = 3500000;
        QTest::newRow("key names, 10 MB line") << "setting/KeyCodeDef.bin" << QByteArray("[common]\n")
            << QByteArray("usbStr") << millions << "loadUsbStr";
        QTest::newRow("key codes, 10 MB line") << "setting/KeyCodeDef.bin" << QByteArray("[common]\n")
            << QByteArray("usbCode") << millions << "loadUsbCode";
        QTest::newRow("layout entry, 10 MB line") << "setting/HWDef.bin"
            << QByteArray("[common]\nmaxProfile=2\n[0]\ntotal_HW=1\ntotal_FW=128\n") << QByteArray("1")
            << millions << "loadHWDef";
        QTest::newRow("lighting record, 10 MB line") << "setting/p1.bin" << QByteArray("[color]\n")
            << QByteArray("ledType") << millions << "ui_88H_GetLEDType";
        QTest::newRow("palette, 10 MB line") << "setting/p1.bin" << QByteArray("[color]\n")
            << QByteArray("color") << millions << "ui_B0H_GetColor";
        QTest::newRow("settings list, 10 MB line") << "setting/apConfig.bin" << QByteArray("[common]\ntotal=1\n")
            << QByteArray("0") << millions << "loadApConfig";
        QTest::newRow("language pack, 10 MB text") << "i18n/lang_031000.ini"
            << QByteArray("[font]\nfamily=Arial\ntotal=1\n[strings]\n") << QByteArray("1") << 0
            << "getGlobalStrings";
        // Small files, values longer than designed.
        QTest::newRow("lighting record, 8 values") << "setting/p1.bin" << QByteArray("[color]\n")
            << QByteArray("ledType") << 8 << "ui_88H_GetLEDType";
        QTest::newRow("palette, 22 values") << "setting/p1.bin" << QByteArray("[color]\n")
            << QByteArray("color") << 22 << "ui_B0H_GetColor";
        QTest::newRow("key names, 5000 names") << "setting/KeyCodeDef.bin" << QByteArray("[common]\n")
            << QByteArray("usbStr") << 5000 << "loadUsbStr";
    }
    void oversizedFilesAndValuesReadAsDefaults()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, head);
        QFETCH(QByteArray, key);
        QFETCH(int, count);
        QFETCH(QString, operation);
        TempModules tree(TempModules::Contents::Empty);
        // The layout row writes its own HWDef.bin as the file under test, so the two-profile one
        // goes in only for the other rows.
        if (!file.endsWith("HWDef.bin"))
            tree.write("setting/HWDef.bin", "[common]\nmaxProfile=2\n");
        // A count of 0 picks one value of 10 << 20 = 10,485,760 x characters; any other count
        // picks a list of that many ones.
        tree.write(file, head + (count ? longList(key, count) : key + "=" + QByteArray(10 << 20, 'x') + "\n"));

        // The reading is taken after the files are written, so the growth covers the view's
        // construction, its one read and its destruction.
        const long before = maxRssKb();
        QVariantList list;
        QStringList strings;
        {
            myQQuickView view(nullptr, tree.root());
            // Every operation but getGlobalStrings is looked up by name on the view's meta-object
            // and must return a QVariantList, or invokeMethod returns false.
            if (operation == "getGlobalStrings")
                strings = view.getGlobalStrings("031000");
            else
                QVERIFY(QMetaObject::invokeMethod(&view, qPrintable(operation), Qt::DirectConnection,
                                                  Q_RETURN_ARG(QVariantList, list)));
        }
        const long grownKb = maxRssKb() - before;

        // Each row expects a default result: two zero totals from loadHWDef, a single empty string
        // from the pack, and an empty list from the rest.
        if (operation == "loadHWDef")
            QCOMPARE(list, (QVariantList{0, 0}));
        else if (operation == "getGlobalStrings")
            QCOMPARE(strings, QStringList{QString()});
        else
            QCOMPARE(list, QVariantList());
        // The old readers grew by 250 MB and more here.
        QVERIFY2(grownKb < 100 * 1024, qPrintable(QStringLiteral("grew by %1 kB").arg(grownKb)));
    }

    void leftoverTemporariesGoAtStart()
    {
        TempModules tree(TempModules::Contents::Empty);
        tree.write("setting/HWDef.bin", "[common]\nmaxProfile=1\n");
        tree.write("setting/p1.bin", "[color]\nledType=1, 2, 3, 4, 5, 6, 7\n");
        // QSettings' lock files of a killed save: QSettings would wait 30 s
        // for each at the next write of that file.
        const QStringList lockLeftovers = {"setting/p1.bin.lock", "setting/apConfig.bin.lock",
                                           "macro/Macro. 001.bin.lock"};
        // Each leftover is a store file name followed by six letters or digits, or by .lock, and
        // must be gone once the view has started.
        const QStringList leftovers = QStringList{"setting/p1.bin.Ab12Cd", "setting/apConfig.bin.x0Y9zQ",
                                                  "macro/Macro. 001.bin.QQQQQQ"} + lockLeftovers;
        // These must survive: a .damaged copy, suffixes on a file that no store owns, a five-digit
        // suffix, a temporary that another process holds open and a lock whose owner is alive.
        const QStringList others = {"setting/p1.bin.damaged", "setting/notes.txt.Ab12Cd", "setting/notes.txt.lock",
                                    "macro/Macro. 001.bin.12345", "setting/held.bin.HeLd01", "setting/p2.bin.lock"};
        for (const QString &f : leftovers + others)
            tree.write(f, "[color]\nledType=9, 9, 9, 9, 9, 9, 9\n");
        // Empty (killed before its pid was written), and a pid that has ended.
        tree.write(lockLeftovers[0], "");
        QProcess ended;
        ended.start("true");
        QVERIFY(ended.waitForStarted());
        // processId gives 0 once no process runs, so the pid is read between start and finish.
        const qint64 endedPid = ended.processId();
        QVERIFY(ended.waitForFinished() && endedPid > 0);
        // A pid, a name and an empty host line, in the layout QLockFile writes; that process has
        // ended, so the lock has no living holder.
        tree.write(lockLeftovers[1], QByteArray::number(endedPid) + "\nkorvanctl\n\n");
        // One whose holder runs is left alone.
        QFile::remove(tree.path("setting/p2.bin.lock"));
        QLockFile running(tree.path("setting/p2.bin.lock"));
        QVERIFY(running.tryLock(0));

        // Another copy of the program in the middle of a save holds its temporary open.
        QProcess holder;
        // bash opens $0, the path passed after the script, on descriptor 3 and keeps it open while
        // it sleeps; the echo reports that the open has happened.
        holder.start("bash", {"-c", "exec 3<\"$0\"; echo open; sleep 30", tree.path("setting/held.bin.HeLd01")});
        // Waiting for the echo makes sure the file is held before the view starts its cleanup.
        QVERIFY(holder.waitForReadyRead(5000));

        {
            myQQuickView view(nullptr, tree.root());
            // p1.bin must still read its seven values after its neighbours are removed.
            QCOMPARE(view.ui_88H_GetLEDType().size(), 7);
        }
        // The holder is killed only after the view is gone, so the file stays open through the
        // whole cleanup.
        holder.kill();
        holder.waitForFinished();
        QVERIFY(running.isLocked());
        for (const QString &f : leftovers)
            QVERIFY2(!tree.exists(f), qPrintable(f));
        for (const QString &f : others)
            QVERIFY2(tree.exists(f), qPrintable(f));
    }
};

QTEST_MAIN(TestDamagedFiles)
#include "tst_damaged_files.moc"
