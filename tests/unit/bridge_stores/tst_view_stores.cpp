// The view's stored-data operations over a temporary modules tree, with the
// dialogs answered by the test.
#include "AppSettingsStore.h"
#include "ScriptedDialogs.h"
#include "ProfileStore.h"
#include "ProfileWriter.h"
#include "SoundBoard.h"
#include "SoundPlayers.h"
#include "TempModules.h"
#include "myQQuickView.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QSignalSpy>
#include <QtTest>

namespace {

// 21 colour values, the full palette that reads back after a reset, and combokey 5 at zero.
const QByteArray kDefaultProfile = "[color]\ncolor=1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21\n"
                                   "[combokey]\n5=0, 0\n";
// combokey 5 is "4, 225", read later as the matrix word 225*256 + 4 = 57604; keydefine3 and
// keydefine0 give key 7 different values so the tests can tell which layout section is read.
const QByteArray kUserProfile = "[color]\ncolor=9, 9, 9\n[combokey]\n5=4, 225\n[keydefine3]\n7=4, 0\n[keydefine0]\n7=5, 0\n";

// A modules tree in a temporary folder with a hardware definition, the default profile pD and user
// profiles p1 and p2; p3 is left absent, so a write into slot 2 creates it.
struct ViewFixture {
    TempModules tree{TempModules::Contents::Empty};
    std::unique_ptr<myQQuickView> view;
    ScriptedDialogs *dialogs = nullptr;

    // The default hardware definition declares layout 3 and three profiles.
    explicit ViewFixture(const QByteArray &hwdef = "[common]\nkbLayoutType=3\nmaxProfile=3\n")
    {
        tree.write("setting/HWDef.bin", hwdef);
        tree.write("setting/pD.bin", kDefaultProfile);
        tree.write("setting/p1.bin", kUserProfile);
        tree.write("setting/p2.bin", kUserProfile);
    }
    // The view is made only here, after a test has written any extra files into the tree;
    // ScriptedDialogs then answers every file dialog and question.
    myQQuickView &open()
    {
        view = std::make_unique<myQQuickView>(nullptr, tree.root());
        // The fixture keeps this pointer only to script answers and read back the recorded calls.
        dialogs = new ScriptedDialogs;
        view->setDialogs(dialogs);
        return *view;
    }
    // A name-to-bytes snapshot of every file in setting, compared before and after operations that
    // must change nothing.
    QMap<QString, QByteArray> settingFiles() const
    {
        QMap<QString, QByteArray> files;
        for (const QString &f : QDir(tree.path("setting")).entryList(QDir::Files))
            files.insert(f, tree.read("setting/" + f));
        return files;
    }
};

} // namespace

class TestViewStores : public QObject
{
    Q_OBJECT
private slots:
    void profileCount_data();
    void profileCount();
    void importExportReset();
    void cancelledDialogsChangeNothing();
    void pendingQuestion_data();
    void pendingQuestion();
    void failedImportKeepsTheProfile();
    void profileOutsideTheList();
    void keyTables();
    void customPicture();
    void languages();
    void applicationSettings();
    void sounds();
};

void TestViewStores::profileCount_data()
{
    QTest::addColumn<QByteArray>("hwdef");
    QTest::addColumn<int>("count");
    // maxProfile is used as given up to 10 and capped there; a missing entry gives no profiles.
    QTest::newRow("3") << QByteArray("[common]\nmaxProfile=3\n") << 3;
    QTest::newRow("25 -> 10") << QByteArray("[common]\nmaxProfile=25\n") << 10;
    QTest::newRow("missing -> 0") << QByteArray("[common]\n") << 0;
}

void TestViewStores::profileCount()
{
    QFETCH(QByteArray, hwdef);
    QFETCH(int, count);
    ViewFixture f(hwdef);
    myQQuickView &view = f.open();
    QCOMPARE(int(view.getMaxProfile()), count);
    QCOMPARE(view.profileStore()->count(), count);
    // The last slot is backed by p<count>.bin, counting from 1.
    if (count)
        QVERIFY(view.profileStore()->at(count - 1)->fileName().endsWith(QStringLiteral("/p%1.bin").arg(count)));
}

void TestViewStores::importExportReset()
{
    ViewFixture f;
    myQQuickView &view = f.open();
    // The first dialog starts in the documents folder (home without one),
    // each later one in the folder of the file chosen last.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The first dialog is expected in the documents folder when it exists, otherwise in home.
    const QString first = QFileInfo(documents).isDir() ? documents : QDir::homePath();
    // The folder of the chosen file, where the later dialogs are expected to start.
    const QString tree = QFileInfo(f.tree.path("chosen.pf")).absolutePath();

    // Import into slot 1 (p2.bin).
    f.tree.write("chosen.pf", "[color]\ncolor=7, 7, 7\n");
    // standing is the path every following file dialog returns.
    f.dialogs->standing = f.tree.path("chosen.pf");
    // Slot 1 is P02, stored in p2.bin.
    view.loadProfile(1);
    QCOMPARE(f.dialogs->calls.size(), 1);
    QCOMPARE(f.dialogs->calls[0].kind, QString("open"));
    QCOMPARE(f.dialogs->calls[0].caption, QString("Import into P02"));
    QCOMPARE(f.dialogs->calls[0].filter, QString("Profile(*.pf);;All files (*)"));
    QCOMPARE(f.dialogs->calls[0].dir, first);
    QCOMPARE(f.tree.read("setting/p2.bin"), QByteArray("[color]\ncolor=7, 7, 7\n"));
    QCOMPARE(view.profileStore()->at(1)->value("color/color").toStringList(), (QStringList{"7", "7", "7"}));
    // The import touches only its own slot.
    QCOMPARE(f.tree.read("setting/p1.bin"), kUserProfile);

    // Export slot 0 onto an existing file: replaced by a copy of p1.bin.
    QSignalSpy results(&view, &myQQuickView::resultText);
    f.tree.write("export.pf", "something else entirely");
    f.dialogs->standing = f.tree.path("export.pf");
    // The export copies the stored p1.bin byte for byte over the existing file's content.
    view.saveProfile(0);
    QCOMPARE(results.takeLast().at(0).toString(), "P01 saved as " + f.tree.path("export.pf") + ".");
    QCOMPARE(f.dialogs->calls.last().kind, QString("save"));
    QCOMPARE(f.dialogs->calls.last().caption, QString("Export P01"));
    QCOMPARE(f.dialogs->calls.last().filter, QString("Profile(*.pf);;All files (*)"));
    // The save dialog proposes Korvan-P01.pf in the folder of the file chosen last.
    QCOMPARE(f.dialogs->calls.last().dir, tree + "/Korvan-P01.pf");
    QCOMPARE(f.tree.read("export.pf"), kUserProfile);

    // A name typed without the suffix gets it, so the load dialog's filter
    // shows the file; loading it back into slot 2 round-trips.
    f.dialogs->standing = f.tree.path("mine");
    // Slot 1 now holds the imported 7, 7, 7 profile, which is what lands in mine.pf.
    view.saveProfile(1);
    QCOMPARE(f.dialogs->calls.last().dir, tree + "/Korvan-P02.pf");
    // Only the name with .pf added is written.
    QVERIFY(!QFile::exists(f.tree.path("mine")));
    QCOMPARE(f.tree.read("mine.pf"), QByteArray("[color]\ncolor=7, 7, 7\n"));
    f.dialogs->standing = f.tree.path("mine.pf");
    // Loading into slot 2 writes p3.bin, which the fixture never created.
    view.loadProfile(2);
    QCOMPARE(f.tree.read("setting/p3.bin"), QByteArray("[color]\ncolor=7, 7, 7\n"));

    // Reset slot 1 from pD.bin; with profile 1 active its palette is pD's.
    view.profileStore()->setCurrentIndex(1);
    // A reset opens no file dialog, so the number of recorded calls must stay the same.
    const int dialogsBefore = f.dialogs->calls.size();
    view.resetProfile(1);
    QCOMPARE(f.dialogs->calls.size(), dialogsBefore);
    QCOMPARE(f.tree.read("setting/p2.bin"), kDefaultProfile);
    // The active profile's palette now has pD's 21 values.
    QCOMPARE(view.profileStore()->current()->value("color/color").toStringList().size(), 21);

    // loadDefaultProfile reads a key from pD.bin; ledType is absent there and gives an invalid
    // QVariant.
    QCOMPARE(view.loadDefaultProfile("color/color").toStringList().size(), 21);
    QVERIFY(!view.loadDefaultProfile("color/ledType").isValid());
}

void TestViewStores::cancelledDialogsChangeNothing()
{
    ViewFixture f;
    myQQuickView &view = f.open();
    f.tree.write("export.pf", "kept");
    const auto before = f.settingFiles();
    // An empty standing answer acts as Cancel in both the open and the save dialog.
    f.dialogs->standing.clear();
    view.loadProfile(0);
    view.saveProfile(0);
    // Both dialogs were shown, yet no setting file and not the export target changed.
    QCOMPARE(f.dialogs->calls.size(), 2);
    QCOMPARE(f.settingFiles(), before);
    QCOMPARE(f.tree.read("export.pf"), QByteArray("kept"));

    // A reset, or an import of a chosen file, asks first; "Cancel" keeps the profile.
    f.tree.write("chosen.pf", "[color]\ncolor=7, 7, 7\n");
    f.dialogs->standing = f.tree.path("chosen.pf");
    // A false confirmAnswer declines every confirmation question.
    f.dialogs->confirmAnswer = false;
    view.loadProfile(1);
    view.resetProfile(1);
    QVERIFY(!view.confirmAllReset());
    QCOMPARE(f.settingFiles(), before);
    // Each confirmation records two strings, the question and its explanation: one pair for the
    // import, one for the reset, one for resetting every page of P01.
    QCOMPARE(f.dialogs->questions,
             (QStringList{"Replace P02 with chosen.pf?", "P02 is replaced by chosen.pf. Ctrl+Z takes it back.",
                          "Reset P02?", "P02 goes back to the factory settings. Ctrl+Z takes it back.",
                          "Reset all pages of P01?",
                          "The keys and the lighting of P01 go back to the factory settings once applied."}));
    // Nothing was done, so there is no step to undo.
    QVERIFY(!view.canUndo());
}

// The question names the profile shown and tells the program's options
// apart: only the profile's changes go to the keyboard.
void TestViewStores::pendingQuestion_data()
{
    QTest::addColumn<QString>("profileEdits");
    QTest::addColumn<QString>("optionEdits");
    QTest::addColumn<QString>("text");
    // The profile part names P02, the slot made current in pendingQuestion; when both kinds are
    // pending the options are said to be kept, not sent.
    QTest::newRow("profile") << "COLOR (5 keys)" << ""
                             << "P02 has changes not applied: COLOR (5 keys). Apply sends them to the keyboard; "
                                "Discard drops them.";
    QTest::newRow("options") << "" << "OPTIONS (1 setting)"
                             << "The options have changes not applied: OPTIONS (1 setting). Apply keeps them; "
                                "Discard drops them.";
    QTest::newRow("both") << "KEY (1 key)" << "OPTIONS (2 colours)"
                          << "P02 has changes not applied: KEY (1 key); so do the options: OPTIONS (2 colours). "
                             "Apply sends the profile's changes to the keyboard and keeps the options; Discard "
                             "drops them all.";
}

void TestViewStores::pendingQuestion()
{
    QFETCH(QString, profileEdits);
    QFETCH(QString, optionEdits);
    QFETCH(QString, text);
    ViewFixture f;
    myQQuickView &view = f.open();
    // Slot 1, shown as P02.
    view.profileStore()->setCurrentIndex(1);
    QCOMPARE(view.pendingQuestion(profileEdits, optionEdits), text);
}

// The user's profile survives an import of a file that cannot be read and a
// reset without a default file.
void TestViewStores::failedImportKeepsTheProfile()
{
    ViewFixture f;
    myQQuickView &view = f.open();
    // vanished.pf is never written, so the import cannot read it.
    f.dialogs->standing = f.tree.path("vanished.pf");
    QList<WriteOutcome> results;
    // ProfileWriter reports each operation's outcome through finished, possibly after the call
    // returns; QTRY_COMPARE waits for it.
    connect(&view.profileWriter(), &ProfileWriter::finished, this,
            [&results](const WriteOutcome &o) { results << o; });
    view.loadProfile(0);
    // The file is unchanged right after the call, before the outcome arrives.
    QCOMPARE(f.tree.read("setting/p1.bin"), kUserProfile);
    QTRY_COMPARE(results.count(), 1);
    // A refused Replace names its source by file name only.
    QVERIFY(results.at(0).refused);
    QCOMPARE(results.at(0).kind, ChangeKind::Replace);
    QCOMPARE(results.at(0).source, QStringLiteral("vanished.pf"));
    QCOMPARE(view.profileStore()->at(0)->value("combokey/5").toStringList(), (QStringList{"4", "225"}));

    // Without pD.bin a reset has nothing to copy and must be refused as well.
    QFile::remove(f.tree.path("setting/pD.bin"));
    view.resetProfile(0);
    QTRY_COMPARE(results.count(), 2);
    QVERIFY(results.at(1).refused);
    QCOMPARE(results.at(1).kind, ChangeKind::Reset);
    // Neither refused change leaves an undo step.
    QVERIFY(!view.canUndo());
    QCOMPARE(f.tree.read("setting/p1.bin"), kUserProfile);
    QCOMPARE(view.profileStore()->at(0)->value("combokey/5").toStringList(), (QStringList{"4", "225"}));
}

// A current profile past the list (the keyboard reports 7 of 3) reads as a
// missing file and writes nowhere.
void TestViewStores::profileOutsideTheList()
{
    ViewFixture f;
    myQQuickView &view = f.open();
    // With a profile in range combokey 5 reads as 4 + 225*256 = 57604.
    view.profileStore()->setCurrentIndex(0);
    view.getComboKey(false);
    QCOMPARE(view.getCurrentKeyMatrix(5).toUInt(), 57604u);

    // Index 7 of three profiles: reads give empty key definitions and a zero matrix word.
    view.profileStore()->setCurrentIndex(7);
    QCOMPARE(view.getKeydefine(7), QVariantList{});
    view.getComboKey(false);
    QCOMPARE(view.getCurrentKeyMatrix(5).toUInt(), 0u);

    const auto before = f.settingFiles();
    // A real file is offered so any write would show; none should happen and no dialog should
    // open, for index -1 as well.
    f.dialogs->standing = f.tree.path("setting/p1.bin");
    view.loadProfile(7);
    view.resetProfile(7);
    view.resetProfile(-1);
    view.saveProfile(7);
    QCOMPARE(f.settingFiles(), before);
    QCOMPARE(f.dialogs->calls.size(), 0);   // nothing to ask for a profile that is not there
}

void TestViewStores::keyTables()
{
    ViewFixture f;
    // Layout 0 has 128 firmware slots and layout 3 has 64; each section has one key record.
    f.tree.write("setting/HWDef.bin", "[common]\nkbLayoutType=3\nmaxProfile=3\n"
                                      "[0]\ntotal_HW=1\ntotal_FW=128\n1=1, 2, 3, A, 4, 4\n"
                                      "[3]\ntotal_HW=1\ntotal_FW=64\n1=5, 6, 7, B, 8, 5\n");
    // usbStr and usbCode pair by position: A is 4 and B is 5.
    f.tree.write("setting/KeyCodeDef.bin", "[common]\nusbStr=A, B\nusbCode=4, 5\n");
    myQQuickView &view = f.open();

    // Layout 3 from the hardware definition until the firmware is read.
    QCOMPARE(view.loadHWDef().at(1).toInt(), 64);
    // Before syncFW, kbLayoutType 3 picks the 64-slot section and keydefine3, where key 7 is "4,
    // 0".
    QCOMPARE(view.getKeydefine(7), (QVariantList{"4", "0"}));
    QCOMPARE(view.loadUsbStr(), (QVariantList{"A", "B"}));
    QCOMPARE(view.loadUsbCode(), (QVariantList{"4", "5"}));
    // After syncFW the 128-slot section and keydefine0 (key 7 "5, 0") are read; getKeydefine also
    // takes the key as a string.
    view.syncFW();
    QCOMPARE(view.loadHWDef().at(1).toInt(), 128);
    QCOMPARE(view.getKeydefine(QVariant("7")), (QVariantList{"5", "0"}));
    QCOMPARE(view.keyNames().value("B"), quint8(5));

    // false reads combokey 5 into the matrix: 225*256 + 4 = 57604.
    view.getComboKey(false);
    QCOMPARE(view.getCurrentKeyMatrix(5), QVariant(57604u));
    // true clears the matrix word but leaves the stored profile's combokey as it was.
    view.getComboKey(true);
    QCOMPARE(view.getCurrentKeyMatrix(5).toUInt(), 0u);
    QCOMPARE(view.profileStore()->current()->value("combokey/5").toStringList(), (QStringList{"4", "225"}));
    view.getComboKey(false);
    // A matrix index past the table reads as 0.
    QCOMPARE(view.getCurrentKeyMatrix(200).toUInt(), 0u);
}

void TestViewStores::customPicture()
{
    ViewFixture f;
    // msg 2 is the warning title and msg 3 the text put before the path.
    f.tree.write("i18n/lang_031000.ini", "[msg]\n2=Picture\n3=\"Cannot open: \"\n");
    myQQuickView &view = f.open();
    // Loads those message strings before any warning is shown.
    view.getGlobalStrings("031000");

    f.dialogs->standing.clear();
    // A cancelled dialog returns an empty path without a warning.
    QCOMPARE(view.getCustomFilePath(), QString());
    QCOMPARE(f.dialogs->calls.last().caption, QString("Open File"));
    QCOMPARE(f.dialogs->calls.last().filter, QString("Image Files(*.png)"));
    QCOMPARE(f.dialogs->calls.last().dir, QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
    QVERIFY(f.dialogs->warnings.isEmpty());

    f.tree.write("img/bg.png", "png");
    f.dialogs->standing = f.tree.path("img/bg.png");
    // An existing file is returned as chosen.
    QCOMPARE(view.getCustomFilePath(), f.tree.path("img/bg.png"));
    QVERIFY(f.dialogs->warnings.isEmpty());

    f.dialogs->standing = f.tree.path("img/none.png");
    // A chosen file that does not exist returns empty and warns once, using the loaded msg
    // strings.
    QCOMPARE(view.getCustomFilePath(), QString());
    QCOMPARE(f.dialogs->warnings.size(), 1);
    QCOMPARE(f.dialogs->warnings[0].first, QString("Picture"));
    QCOMPARE(f.dialogs->warnings[0].second, "Cannot open: " + f.tree.path("img/none.png"));
}

void TestViewStores::languages()
{
    ViewFixture f;
    f.tree.write("i18n/lang_025044.ini", "[font]\nfamily=S\ntotal=1\n[strings]\n1=a\n[msg]\n0=s0\n1=s1\n2=s2\n3=s3\n");
    f.tree.write("i18n/lang_025208.ini", "[font]\nfamily=T\ntotal=0\n[msg]\n0=t0\n1=t1\n2=t2\n3=t3\n");
    myQQuickView &view = f.open();
    // No language is loaded yet, so there are no message strings.
    QVERIFY(view.messageStrings().isEmpty());
    // Each i18n file found is listed under a display name, with its code as the value.
    QCOMPARE(view.chkLanguages(), (QVariantMap{{"CHINESE (Simp)", "025044"}, {"CHINESE (Trad)", "025208"}}));

    // The list is the font family followed by the [strings] entries up to total; with total 0 only
    // the family remains.
    QCOMPARE(view.getGlobalStrings("025044"), (QStringList{"S", "a"}));
    QCOMPARE(view.getGlobalStrings("025208"), QStringList{"T"});
    // Loading a language also replaces the four msg strings.
    QCOMPARE(view.messageStrings(), (QStringList{"t0", "t1", "t2", "t3"}));
    // A code without a file gives one empty string and blanks the message strings.
    QCOMPARE(view.getGlobalStrings("042000"), QStringList{""});
    QCOMPARE(view.messageStrings(), (QStringList{"", "", "", ""}));
}

void TestViewStores::applicationSettings()
{
    ViewFixture f;
    myQQuickView &view = f.open();
    // No apConfig.bin yet, so the list is empty.
    QCOMPARE(view.loadApConfig(), QVariantList{});
    view.saveApConfig({1, 2, 3});
    // restart reads the file anew, showing the values reached the disk: common/2 holds the third
    // value.
    QCOMPARE(f.tree.restart("setting/apConfig.bin")->value("common/2").toString(), QString("3"));

    view.resetApconfig();   // no default file: nothing lost
    QCOMPARE(view.loadApConfig(), (QVariantList{1, 2, 3}));

    // A default with total 2 gives two values, read back as strings, and its name becomes the
    // window title.
    f.tree.write("setting/apConfigD.bin", "[common]\nname=K\ntotal=2\n0=1\n1=0\n");
    view.resetApconfig();
    QCOMPARE(view.loadApConfig(), (QVariantList{"1", "0"}));
    QCOMPARE(view.appSettings()->windowTitle(), QString("K"));
}

void TestViewStores::sounds()
{
    ViewFixture f;
    // Copies the real shipped media, since the players must decode them.
    for (const char *name : {"00.mp3", "01.wav", "02.wav", "03.wav", "04.wav"}) {
        QFile shipped(QStringLiteral(KORVAN_SOURCE_MODULES "/media/") + QLatin1String(name));
        QVERIFY(shipped.open(QIODevice::ReadOnly));
        f.tree.write(QStringLiteral("media/") + QLatin1String(name), shipped.readAll());
    }
    myQQuickView &view = f.open();
    // The scene's library gives the view its sounds.
    auto *board = new SoundBoard(view.modulesRoot(), &view);
    // The board is parented to the view, which deletes it.
    view.setSounds(board);
    // What the audio thread holds once the requests so far are handled.
    auto sources = [board] {
        // One URL per player, with none: wherever no source is loaded.
        QList<QUrl> held;
        board->inspect([&held](SoundPlayers &p) {
            for (int i = 0; i < SoundPlayers::kPlayers; ++i)
                held << (p.loadedSource(i).isEmpty() ? QUrl(QStringLiteral("none:")) : p.loadedSource(i));
        });
        return held;
    };
    const QUrl none(QStringLiteral("none:"));
    // With audio off, indexed sounds load nothing into any player.
    view.setEnableAudio(false);
    view.playMedia_Index(4);
    view.playMedia_Index(0);
    QCOMPARE(sources(), (QList<QUrl>{none, none, none, none, none}));

    // The background ignores the switch; clearing stops it.
    view.playMedia_Background();
    // The background sound uses player 0 and plays even with audio off.
    QCOMPARE(sources().at(0), board->sourceFor(0));
    QVERIFY(board->sourceFor(0).toLocalFile().endsWith("/modules/media/00.mp3"));
    bool backgroundPlays = false;
    board->inspect([&backgroundPlays](SoundPlayers &p) { backgroundPlays = p.isPlaying(0); });
    QVERIFY(backgroundPlays);
    // clearAllMedia stops it but, as the last check shows, keeps its source loaded.
    view.clearAllMedia();
    board->inspect([&backgroundPlays](SoundPlayers &p) { backgroundPlays = p.isPlaying(0); });
    QVERIFY(!backgroundPlays);

    view.setEnableAudio(true);
    // Index 2 loads into player 2; index 7 has no player and loads nothing.
    view.playMedia_Index(2);
    view.playMedia_Index(7);
    // The background stays decoded while stopped.
    QCOMPARE(sources(), (QList<QUrl>{board->sourceFor(0), none, board->sourceFor(2), none, none}));
}

QTEST_MAIN(TestViewStores)
#include "tst_view_stores.moc"
