/*
 * Checks where the user's own files are kept when the shipped modules tree may not be written,
 * using temporary folders for both the tree and the data home. canKeepUserFilesIn and
 * userFilesRoot choose between the tree itself and <home>/korvan-config/modules. prepareUserFolder
 * then copies the editable files there on each start without undoing what the user changed or
 * deleted. The stores are finally pointed at both folders: user files from the copy, defaults from
 * the install.
 */
#include "AppSettingsStore.h"
#include "ProfileStore.h"
#include "TempModules.h"
#include "UserFiles.h"

#include <QFileInfo>

// Installed read-only, the program keeps the user's files under the data home;
// which files go there and what happens to them on later starts.
class TestUserFiles : public QObject
{
    Q_OBJECT

    // A shipped tree as an install has it, every file read-only.
    static void ship(const TempModules &tree)
    {
        // Holds both the files the user edits and those that are only read; the definitions, the D
        // defaults and the language file must stay out of the user folder.
        const char *const files[] = {"setting/HWDef.bin", "setting/KeyCodeDef.bin",
                                     "setting/apConfig.bin", "setting/apConfigD.bin",
                                     "setting/p1.bin", "setting/p2.bin", "setting/pD.bin",
                                     "macro/Macro. 001.bin", "macro/Macro. 002.bin",
                                     "i18n/lang_044000.ini"};
        for (const char *file : files) {
            // Each file's text names its own path under [common]/from, so any copy can be traced
            // to its source, as the last tests read back.
            tree.write(QLatin1String(file), QByteArray("[common]\nfrom=") + file + '\n');
            // Owner and group may only read, as in an install; the copies made later must still
            // come out writable.
            QFile(tree.path(QLatin1String(file))).setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadGroup);
        }
    }

private slots:
    // inPlace is whether the tree itself is expected to hold the user's files.
    void userFilesStayWhereTheyCanBeWritten_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<bool>("inPlace");
        QTest::newRow("writable tree") << "tree" << true;
        // A root that exists without setting or macro still counts as writable.
        QTest::newRow("tree without its folders yet") << "bare" << true;
        QTest::newRow("tree that is not there") << "missing" << false;
        // "file" leaves setting as a regular file, so the tree cannot be used even though macro
        // exists.
        QTest::newRow("setting is no folder") << "file" << false;
    }
    void userFilesStayWhereTheyCanBeWritten()
    {
        QFETCH(QString, layout);
        QFETCH(bool, inPlace);
        QTemporaryDir dir;
        QString root = dir.path() + QStringLiteral("/modules");
        if (layout == QLatin1String("tree")) {
            QDir().mkpath(root + QStringLiteral("/setting"));
            QDir().mkpath(root + QStringLiteral("/macro"));
        } else if (layout == QLatin1String("bare")) {
            QDir().mkpath(root);
        } else if (layout == QLatin1String("missing")) {
            // None of the folders on this path exist.
            root = dir.path() + QStringLiteral("/no/such/modules");
        } else {
            QDir().mkpath(root + QStringLiteral("/macro"));
            QFile file(root + QStringLiteral("/setting"));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QCOMPARE(canKeepUserFilesIn(root), inPlace);
        if (inPlace) {
            QTemporaryDir home;
            // In place, the root comes back as given and nothing is written into the data home.
            QCOMPARE(userFilesRoot(root, home.path()), root);
            QVERIFY(QDir(home.path()).isEmpty());
        }
    }

    // A system-wide install is the package manager's, even for root, who
    // may write there: the user's files go to the data home all the same.
    void aSystemWideInstallIsNeverWrittenTo()
    {
        QTemporaryDir dir;
        const QString root = dir.path() + QStringLiteral("/modules");
        QDir().mkpath(root + QStringLiteral("/setting"));
        QDir().mkpath(root + QStringLiteral("/macro"));
        // The marker is the only difference from the writable "tree" row, and it alone sends the
        // files to the data home.
        QFile marker(root + QLatin1Char('/') + QLatin1String(kSystemWideMarker));
        QVERIFY(marker.open(QIODevice::WriteOnly));
        marker.close();
        QTemporaryDir home;
        QCOMPARE(userFilesRoot(root, home.path()), home.path() + QStringLiteral("/korvan-config/modules"));
        // The install's setting folder stays empty: nothing was copied into it.
        QCOMPARE(QDir(root + QStringLiteral("/setting")).entryList(QDir::Files), QStringList());
    }

    void firstUseCopiesTheUserFilesOnly()
    {
        TempModules shipped{TempModules::Contents::Empty};
        ship(shipped);
        QTemporaryDir home;
        // The shipped files are read-only, so the user folder must be made under the data home.
        const QString user = prepareUserFolder(shipped.root(), home.path());
        QCOMPARE(user, home.path() + QStringLiteral("/korvan-config/modules"));

        QStringList present;
        for (const QString &sub : {QStringLiteral("setting"), QStringLiteral("macro"), QStringLiteral("i18n")})
            for (const QString &name : QDir(user + QLatin1Char('/') + sub).entryList(QDir::Files))
                present << sub + QLatin1Char('/') + name;
        // Sorted so the comparison does not depend on the order entryList gives across the three
        // folders.
        present.sort();
        // Only p1, p2, apConfig and the macros are copied; HWDef, KeyCodeDef, both D defaults and
        // the i18n file are not.
        QCOMPARE(present, (QStringList{"macro/Macro. 001.bin", "macro/Macro. 002.bin",
                                       "setting/apConfig.bin", "setting/p1.bin", "setting/p2.bin"}));
        for (const QString &file : present) {
            const QFileInfo copy(user + QLatin1Char('/') + file);
            // Each copy must be writable by its owner although its source was read-only.
            QVERIFY2(copy.permissions() & QFileDevice::WriteOwner, qPrintable(file));
            QFile in(copy.filePath());
            QVERIFY(in.open(QIODevice::ReadOnly));
            QVERIFY(in.readAll().contains("from=" + file.toUtf8()));
        }
    }

    void laterStartsKeepWhatTheUserChanged()
    {
        TempModules shipped{TempModules::Contents::Empty};
        ship(shipped);
        QTemporaryDir home;
        const QString user = prepareUserFolder(shipped.root(), home.path());
        {
            // Scoped so QSettings writes the change out before the second start reads it.
            QSettings profile(user + QStringLiteral("/setting/p1.bin"), QSettings::IniFormat);
            profile.setValue(QStringLiteral("color/ledType"), QStringLiteral("changed"));
        }
        QVERIFY(QFile::remove(user + QStringLiteral("/macro/Macro. 002.bin")));
        // p2.bin is removed too, to show that a missing profile is copied again while a missing
        // macro is not.
        QVERIFY(QFile::remove(user + QStringLiteral("/setting/p2.bin")));

        // The second start returns the same folder.
        QCOMPARE(prepareUserFolder(shipped.root(), home.path()), user);
        QSettings profile(user + QStringLiteral("/setting/p1.bin"), QSettings::IniFormat);
        QCOMPARE(profile.value(QStringLiteral("color/ledType")).toString(), QStringLiteral("changed"));
        QVERIFY(!QFile::exists(user + QStringLiteral("/macro/Macro. 002.bin")));   // deleted by the user
        QVERIFY(QFile::exists(user + QStringLiteral("/setting/p2.bin")));          // first-run copy again
    }

    void defaultsAreReadFromTheInstall()
    {
        TempModules shipped{TempModules::Contents::Empty};
        ship(shipped);
        QTemporaryDir home;
        const QString user = prepareUserFolder(shipped.root(), home.path());

        // apConfig is read from the user folder and its default from the install.
        AppSettingsStore settings(user, shipped.root());
        QCOMPARE(settings.defaultFilePath(), shipped.path(QStringLiteral("setting/apConfigD.bin")));
        // resetToDefault replaces the user's apConfig with the install's apConfigD, which the from
        // value then names.
        QVERIFY(settings.resetToDefault());
        QCOMPARE(settings.settings()->value(QStringLiteral("common/from")).toString(),
                 QStringLiteral("setting/apConfigD.bin"));

        // Two profiles, p1 and p2, in the user folder; pD.bin is taken from the install.
        ProfileStore profiles(user, 2, shipped.root());
        QCOMPARE(profiles.filePath(0), user + QStringLiteral("/setting/p1.bin"));
        // replaceFrom copies the install's default into slot 0, so its from value names pD.bin.
        QVERIFY(profiles.replaceFrom(0, profiles.defaultFilePath()));
        QCOMPARE(profiles.at(0)->value(QStringLiteral("common/from")).toString(),
                 QStringLiteral("setting/pD.bin"));
    }
};

QTEST_MAIN(TestUserFiles)
#include "tst_user_files.moc"
