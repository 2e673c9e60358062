// The macro files over a temporary modules/ tree, read back as a restart sees them.
#include "MacroStore.h"
#include "TempModules.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTest>

namespace {

// Writes a macro file the way a user's tree holds it (text, as after a restart).
void writeFile(const QString &path, const QByteArray &text)
{
    // Creates missing parent folders first, so a caller can place a file under a subfolder such as
    // sub/.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // On failure QVERIFY records the failure and returns from this helper only; the caller carries
    // on.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    // A missing or unreadable file reads as empty bytes, so callers compare against expected text
    // without a separate existence check.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Builds a macro file in the stored INI layout: a [config] section with index (the slot), total
// (the step count), repeat and did=-1, then a [macro] section of quoted steps keyed 0, 1 and so
// on, only when there are steps. macroText(-1) is an empty macro in no slot.
QByteArray macroText(int index, const QStringList &lines = {}, int repeat = 1)
{
    QByteArray text = "[config]\nindex=" + QByteArray::number(index) + "\ntotal="
                      + QByteArray::number(lines.size()) + "\nrepeat=" + QByteArray::number(repeat)
                      + "\ndid=-1\n";
    if (!lines.isEmpty()) {
        text += "\n[macro]\n";
        for (int i = 0; i < lines.size(); ++i)
            text += QByteArray::number(i) + "=\"" + lines.at(i).toUtf8() + "\"\n";
    }
    return text;
}

} // namespace

class TestMacroStore : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init before each test function and each data row, so every case gets a fresh,
    // empty modules tree and a store that has read nothing yet.
    void init();
    void names();
    void create_data();
    void create();
    void saveAndLoad();
    void loadMalformed_data();
    void loadMalformed();
    void config();
    void removeAndRename();
    void reconcile();
    void reconcileKeepsRenamedFile();
    void badNames_data();
    void badNames();
    void importReplaces();
    void importFailureKeepsOld_data();
    void importFailureKeepsOld();
    void exportReplaces();

private:
    // What a restarted program reads: a settings object that never saw the file.
    QVariant onDisk(const QString &name, const QString &key);
    // Files are named <name>.bin inside the macro folder, and the store's name arguments leave out
    // the suffix.
    QString path(const QString &name) const { return dir + QLatin1Char('/') + name + ".bin"; }
    QStringList entries() const
    {
        // Hidden files are listed too, so a temporary left behind by an import or export shows up
        // when compared with an earlier listing.
        return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    std::unique_ptr<TempModules> tmp;
    QString modules;
    QString dir;
    // Declared after tmp so it is destroyed first, while its folder still exists.
    std::unique_ptr<MacroStore> store;
};

void TestMacroStore::init()
{
    tmp = std::make_unique<TempModules>(TempModules::Contents::Empty);
    modules = tmp->root();
    // dir is the macro folder inside the tree; modules is the root, used to reach sibling folders
    // such as setting/.
    dir = tmp->path("macro");
    store = std::make_unique<MacroStore>(modules);
}

QVariant TestMacroStore::onDisk(const QString &name, const QString &key)
{
    // Keys take the section/name form, such as config/index, and an absent key gives an invalid
    // QVariant, which saveAndLoad uses to detect a dropped step.
    return tmp->restart("macro/" + name + ".bin")->value(key);
}

void TestMacroStore::names()
{
    for (const char *name : {"beta.bin", "Alpha.bin", "alpha2.bin", "note.txt", "Gamma.bin"})
        writeFile(dir + "/" + name, macroText(-1));
    // A folder carrying the suffix must not be listed as a macro, and neither must note.txt.
    QVERIFY(QDir(dir).mkdir("folder.bin"));
    // The names come back sorted without regard to case: Alpha, alpha2, beta, Gamma.
    QCOMPARE(store->fileNames(),
             (QStringList{"Alpha.bin", "alpha2.bin", "beta.bin", "Gamma.bin"}));
}

void TestMacroStore::create_data()
{
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QString>("created");
    // New macros are named "Macro. NNN" with the lowest free number from 1 up, filling gaps.
    QTest::newRow("empty folder") << QStringList{} << "Macro. 001";
    QTest::newRow("001 and 002 present") << QStringList{"Macro. 001", "Macro. 002"} << "Macro. 003";
    QTest::newRow("gap") << QStringList{"Macro. 001", "Macro. 003"} << "Macro. 002";
    // Only an exact "Macro. 001" takes the number; a name without the dot or with extra text
    // leaves 001 free.
    QTest::newRow("other names do not count") << QStringList{"Macro 001", "macro. 001x"}
                                              << "Macro. 001";
}

void TestMacroStore::create()
{
    QFETCH(QStringList, present);
    QFETCH(QString, created);
    for (const QString &name : present)
        writeFile(path(name), macroText(5, {"A    [Down]"}));
    QCOMPARE(store->create(), created);
    // A created macro is empty and in no slot: index -1, total 0, repeat 1, did -1 and no [macro]
    // section.
    QCOMPARE(onDisk(created, "config/index").toInt(), -1);
    QCOMPARE(onDisk(created, "config/total").toInt(), 0);
    QCOMPARE(onDisk(created, "config/repeat").toInt(), 1);
    QCOMPARE(onDisk(created, "config/did").toInt(), -1);
    QVERIFY(!readFile(path(created)).contains("[macro]"));
    // The files that were there are untouched.
    for (const QString &name : present)
        QCOMPARE(readFile(path(name)), macroText(5, {"A    [Down]"}));
}

void TestMacroStore::saveAndLoad()
{
    writeFile(path("m"), macroText(3, {"A    [Down]", "B    [Down]", "C    [Down]"}, 4));
    // The steps hold characters that INI text treats specially (comma, quotes, equals, semicolon,
    // hash), plus a non-ASCII letter and a nameless step, to show they all come back unchanged.
    const QStringList lines{",    [Down]", "A      [Up]", "100   [Delay]", "Ä \"q\" =;#    [Down]",
                            "    [Down]"};
    QVERIFY(store->saveLines("m", lines));
    QCOMPARE(store->lines("m"), lines);
    // total is rewritten to the new count, 5 here, replacing the 3 written above.
    QCOMPARE(onDisk("m", "config/total").toInt(), lines.size());
    for (int i = 0; i < lines.size(); ++i)
        QCOMPARE(onDisk("m", QStringLiteral("macro/%1").arg(i)).toString(), lines.at(i));
    // index, repeat and did are left as they were.
    QCOMPARE(onDisk("m", "config/index").toInt(), 3);
    QCOMPARE(onDisk("m", "config/repeat").toInt(), 4);

    // Fewer lines drop the old tail.
    QVERIFY(store->saveLines("m", {"A    [Down]"}));
    // Saving one step after five removes keys 1 to 4 instead of leaving them for a later read.
    QVERIFY(!onDisk("m", "macro/1").isValid());
    QCOMPARE(store->lines("m"), QStringList{"A    [Down]"});

    // A missing file is neither written nor created.
    QVERIFY(!store->saveLines("missing", lines));
    QVERIFY(!QFile::exists(path("missing")));
    QCOMPARE(store->lines("missing"), QStringList());
}

void TestMacroStore::loadMalformed_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QVariantList>("config");

    // Key 1 is absent while total is 3, so the gap reads as "0" and the list keeps three entries.
    QTest::newRow("missing step reads as 0")
        << QByteArray("[config]\ntotal=3\n[macro]\n0=A    [Down]\n2=A      [Up]\n")
        << QStringList{"A    [Down]", "0", "A      [Up]"} << QVariantList{-1, 1};
    // A negative total yields no steps, yet index and repeat are still read; config returns them
    // as {index, repeat}.
    QTest::newRow("negative total") << QByteArray("[config]\ntotal=-4\nindex=2\nrepeat=9\n[macro]\n0=x\n")
                                    << QStringList{} << QVariantList{2, 9};
    // Values that are not numbers fall back to -1 for index and 1 for repeat, and so does an empty
    // repeat.
    QTest::newRow("non-numbers read as defaults")
        << QByteArray("[config]\ntotal=lots\nindex=first\nrepeat=\n") << QStringList{}
        << QVariantList{-1, 1};
    // The length 16 is passed so the embedded zero byte stays in the text.
    QTest::newRow("not an INI file") << QByteArray("\x00\xff\x01garbage\n=\n[[[", 16) << QStringList{}
                                     << QVariantList{-1, 1};
}

void TestMacroStore::loadMalformed()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, lines);
    QFETCH(QVariantList, config);
    writeFile(path("m"), text);
    QCOMPARE(store->lines("m"), lines);
    QCOMPARE(store->config("m"), config);
    // repeat() must agree with the second element of config().
    QCOMPARE(store->repeat("m"), config.at(1).toInt());
}

void TestMacroStore::config()
{
    writeFile(path("m"), macroText(-1));
    QCOMPARE(store->config("m"), (QVariantList{-1, 1}));
    QCOMPARE(store->repeat("m"), 1);

    // config[1] is not stored; config[2] is the repeat count.
    QVERIFY(store->setConfig("m", {4, 99, 7}, 0));
    QCOMPARE(onDisk("m", "config/index").toInt(), 4);
    QCOMPARE(onDisk("m", "config/repeat").toInt(), 7);
    QCOMPARE(onDisk("m", "config/did").toInt(), 0);
    QCOMPARE(store->config("m"), (QVariantList{4, 7}));
    QCOMPARE(store->slotIndex("m"), 4);
    QCOMPARE(store->repeat("m"), 7);

    // A short list keeps what it does not carry.
    QVERIFY(store->setConfig("m", {}, 1));
    QCOMPARE(store->config("m"), (QVariantList{4, 7}));
    // did is still written, 1 here, even though the list is empty.
    QCOMPARE(onDisk("m", "config/did").toInt(), 1);

    // A missing file: nothing, and no file appears.
    QVERIFY(!store->setConfig("missing", {1, 1, 1}, 0));
    QVERIFY(!QFile::exists(path("missing")));
    QCOMPARE(store->config("missing"), QVariantList());
    // Lookups on a missing macro return the same defaults as an unparsable one: an empty config,
    // repeat 1 and slot -1.
    QCOMPARE(store->repeat("missing"), 1);
    QCOMPARE(store->slotIndex("missing"), -1);
}

void TestMacroStore::removeAndRename()
{
    writeFile(path("a"), macroText(1, {"A    [Down]"}));
    writeFile(path("b"), macroText(2));
    // Renaming onto an existing name fails, and b keeps its slot 2, so nothing was overwritten.
    QVERIFY(!store->rename("a", "b"));   // target in use
    QCOMPARE(store->slotIndex("b"), 2);
    QVERIFY(!store->rename("nope", "c"));
    QVERIFY(store->rename("a", "c"));
    QVERIFY(!QFile::exists(path("a")));
    // The steps move with the name, and the old file is gone.
    QCOMPARE(store->lines("c"), QStringList{"A    [Down]"});

    QVERIFY(store->remove("c"));
    // A second remove of the same name reports failure.
    QVERIFY(!store->remove("c"));
    QCOMPARE(store->fileNames(), QStringList{"b.bin"});
}

void TestMacroStore::reconcile()
{
    // With 4 slots (0 to 3), a holds slot 0, b repeats slot 0, c claims slot 7 beyond the range
    // and d is in no slot. b, c and d are removed, and a is kept.
    writeFile(path("a"), macroText(0, {"A    [Down]"}));
    writeFile(path("b"), macroText(0));
    writeFile(path("c"), macroText(7));
    writeFile(path("d"), macroText(-1));
    for (const char *name : {"b", "c", "d"}) {
        // Expects the debug line each removal prints, with the quoted full path, and keeps it out
        // of the test output.
        QTest::ignoreMessage(QtDebugMsg,
                             qPrintable(QStringLiteral("REMOVE: \"%1\"").arg(path(name))));
    }
    store->reconcile(4);
    // Slots 1 to 3 had no file, so each gets a new one named numberedName(slot + 1): "Macro. 002"
    // for slot 1, and so on.
    QCOMPARE(store->fileNames(),
             (QStringList{"a.bin", "Macro. 002.bin", "Macro. 003.bin", "Macro. 004.bin"}));
    QCOMPARE(store->lines("a"), QStringList{"A    [Down]"});
    for (int slot = 1; slot <= 3; ++slot) {
        const QString name = MacroStore::numberedName(slot + 1);
        // Each new file records its own slot in config/index and is otherwise empty with default
        // values.
        QCOMPARE(onDisk(name, "config/index").toInt(), slot);
        QCOMPARE(onDisk(name, "config/total").toInt(), 0);
        QCOMPARE(onDisk(name, "config/repeat").toInt(), 1);
        QCOMPARE(onDisk(name, "config/did").toInt(), -1);
    }
}

void TestMacroStore::reconcileKeepsRenamedFile()
{
    // Slot 3's file carries the name slot 1 would get.
    writeFile(path("first"), macroText(0));
    writeFile(path("Macro. 002"), macroText(3, {"B    [Down]", "B      [Up]"}));
    store->reconcile(4);
    // The existing file keeps its slot and steps, so the file made for slot 1 has to take another
    // name.
    QCOMPARE(store->slotIndex("Macro. 002"), 3);
    QCOMPARE(store->lines("Macro. 002"), (QStringList{"B    [Down]", "B      [Up]"}));
    QList<int> taken;
    for (const QString &file : store->fileNames())
        taken << store->slotIndex(file.chopped(4));
    std::sort(taken.begin(), taken.end());
    QCOMPARE(taken, (QList<int>{0, 1, 2, 3}));
}

void TestMacroStore::badNames_data()
{
    QTest::addColumn<QString>("name");
    // Every row is a name that must be refused: path separators of either kind, parent references,
    // an absolute path, the empty name and control characters.
    QTest::newRow("parent") << "../setting/victim";
    QTest::newRow("dot-dot") << "..";
    QTest::newRow("slash") << "sub/victim";
    QTest::newRow("absolute") << "/tmp/victim";
    QTest::newRow("backslash") << "sub\\victim";
    QTest::newRow("backslash parent") << "..\\setting\\victim";
    QTest::newRow("empty") << "";
    QTest::newRow("newline") << "a\nb";
    // The explicit length 3 keeps the NUL inside the string.
    QTest::newRow("nul") << QString(QLatin1String("a\0b", 3));
    // The literal is split in two so that "b" is not read as part of the hex escape.
    QTest::newRow("escape") << "a\x1b" "b";
}

void TestMacroStore::badNames()
{
    QFETCH(QString, name);
    // Targets a name could reach if it were used as a path.
    const QByteArray victim = macroText(2, {"A    [Down]"});
    // These victim.bin files are what "../setting/victim" and "sub/victim" would reach from the
    // macro folder if they were used as paths.
    writeFile(modules + "/setting/victim.bin", victim);
    writeFile(dir + "/sub/victim.bin", victim);
    // good is a real macro, so rename("good", name) can fail only because of the target name.
    writeFile(path("good"), victim);
    // A valid import source outside the macro folder, so importFrom fails only because of the
    // name.
    writeFile(tmp->base() + "/source.mc", macroText(9));
    const QStringList before = entries();

    QVERIFY(!store->exists(name));
    QCOMPARE(store->lines(name), QStringList());
    QCOMPARE(store->config(name), QVariantList());
    QCOMPARE(store->repeat(name), 1);
    QCOMPARE(store->slotIndex(name), -1);
    QVERIFY(!store->saveLines(name, {"B    [Down]"}));
    QVERIFY(!store->setConfig(name, {5, 0, 5}, 0));
    QVERIFY(!store->importFrom(name, tmp->base() + "/source.mc"));
    QVERIFY(!store->exportTo(name, tmp->base() + "/out.mc"));
    QVERIFY(!store->rename("good", name));
    QVERIFY(!store->rename(name, "renamed"));
    QVERIFY(!store->remove(name));

    QCOMPARE(readFile(modules + "/setting/victim.bin"), victim);
    QCOMPARE(readFile(dir + "/sub/victim.bin"), victim);
    QCOMPARE(readFile(path("good")), victim);
    QVERIFY(!QFile::exists(tmp->base() + "/out.mc"));
    // No file was added to or removed from the macro folder, hidden temporaries included.
    QCOMPARE(entries(), before);
}

void TestMacroStore::importReplaces()
{
    writeFile(path("m"), macroText(1, {"A    [Down]"}));
    // Reading first makes the store parse and hold the old file, so the import has to make it drop
    // that view.
    QCOMPARE(store->lines("m"), QStringList{"A    [Down]"});   // the settings layer has seen it
    const QByteArray imported = macroText(6, {"B    [Down]", "B      [Up]"}, 3);
    writeFile(tmp->base() + "/in.mc", imported);
    QVERIFY(store->importFrom("m", tmp->base() + "/in.mc"));
    // The import copies the source bytes exactly.
    QCOMPARE(readFile(path("m")), imported);
    QCOMPARE(store->lines("m"), (QStringList{"B    [Down]", "B      [Up]"}));
    QCOMPARE(store->config("m"), (QVariantList{6, 3}));
    QCOMPARE(entries(), QStringList{"m.bin"});

    // Same size, same millisecond: still read afresh.
    const QByteArray sameSize = macroText(7, {"C    [Down]", "C      [Up]"}, 3);
    // Equal lengths rule out a change a size check could notice, while index and steps still
    // differ.
    QCOMPARE(sameSize.size(), imported.size());
    writeFile(tmp->base() + "/in2.mc", sameSize);
    QVERIFY(store->importFrom("m", tmp->base() + "/in2.mc"));
    QCOMPARE(store->lines("m"), (QStringList{"C    [Down]", "C      [Up]"}));

    // Importing into a macro that does not exist creates nothing.
    QVERIFY(!store->importFrom("missing", tmp->base() + "/in.mc"));
    QVERIFY(!QFile::exists(path("missing")));
}

void TestMacroStore::importFailureKeepsOld_data()
{
    QTest::addColumn<QString>("source");
    QTest::newRow("missing source") << "/nonexistent/in.mc";
    QTest::newRow("a folder") << "FOLDER";
    QTest::newRow("unreadable") << "UNREADABLE";
    // /dev/zero never ends, yet importFrom must still return false and leave m intact.
    QTest::newRow("endless device") << "/dev/zero";
}

void TestMacroStore::importFailureKeepsOld()
{
    QFETCH(QString, source);
    // The rows hold placeholders because these paths live inside the temporary tree made for each
    // case.
    if (source == "FOLDER") {
        source = tmp->base() + "/folder.mc";
        QDir().mkpath(source);
    } else if (source == "UNREADABLE") {
        source = tmp->base() + "/locked.mc";
        writeFile(source, macroText(3));
        // Leaves only the owner's write permission, so the file cannot be opened for reading.
        QFile::setPermissions(source, QFileDevice::WriteOwner);
        QFile probe(source);
        // Where reading still succeeds, for example as root, the case cannot be produced and is
        // skipped.
        if (probe.open(QIODevice::ReadOnly))
            QSKIP("running with rights that read any file");
    }
    const QByteArray old = macroText(1, {"A    [Down]"});
    writeFile(path("m"), old);
    QVERIFY(!store->importFrom("m", source));
    // On every failure the macro keeps its old bytes.
    QCOMPARE(readFile(path("m")), old);
    QCOMPARE(entries(), QStringList{"m.bin"});   // no temporary left behind
}

void TestMacroStore::exportReplaces()
{
    const QByteArray macro = macroText(2, {"A    [Down]", "A      [Up]"}, 5);
    writeFile(path("m"), macro);
    const QString dest = tmp->base() + "/out.mc";
    QVERIFY(store->exportTo("m", dest));
    QCOMPARE(readFile(dest), macro);

    // The longer old content checks that export replaces the destination whole, leaving no tail
    // past the macro's end.
    writeFile(dest, "an older export, longer than the macro itself ......................"
                    "....................................................................");
    QVERIFY(store->exportTo("m", dest));
    QCOMPARE(readFile(dest), macro);

    // A destination whose folder is missing fails.
    QVERIFY(!store->exportTo("m", tmp->base() + "/no/such/folder/out.mc"));
    QVERIFY(!store->exportTo("missing", tmp->base() + "/other.mc"));
    // Exporting a missing macro leaves no file at the destination.
    QVERIFY(!QFile::exists(tmp->base() + "/other.mc"));
}

QTEST_GUILESS_MAIN(TestMacroStore)
#include "tst_macro_store.moc"
