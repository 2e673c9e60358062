/*
 * Checks how language pack codes become names and pack contents. A six-digit code holds a
 * three-digit language number and a three-digit country number in the Qt 4 numbering, which
 * languageFromQt4 and countryFromQt4 map to Qt 6 values. For example, 025044 is Chinese 25 with
 * China 44. Display names, the folder listing and each language's own name build on that mapping,
 * and readLanguagePack turns a pack file into a font family, its strings and four messages. Each
 * file case writes into a fresh TempModules tree.
 */
#include "LanguagePacks.h"
#include "TempModules.h"

#include <QSet>
#include <QtTest>

class TestLanguagePacks : public QObject
{
    Q_OBJECT
private slots:
    void displayName_data();
    void displayName();
    void qt4Numbers_data();
    void qt4Numbers();
    void qt4TableIsSound();
    void list_data();
    void list();
    void ownName_data();
    void ownName();
    void pack_data();
    void pack();
};

void TestLanguagePacks::displayName_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");

    // 025 maps to Chinese and 044 to China, giving CHINESE (Simp); a country part of 000 adds no
    // brackets.
    QTest::newRow("simplified") << "025044" << "CHINESE (Simp)";
    QTest::newRow("traditional") << "025208" << "CHINESE (Trad)";
    QTest::newRow("no country") << "031000" << "ENGLISH";
    QTest::newRow("other country") << "031225" << "ENGLISH (UNITED STATES)";
    QTest::newRow("german") << "042082" << "GERMAN (GERMANY)";
    QTest::newRow("japanese") << "059000" << "JAPANESE";
    // A code that is not a number gives DEFAULT; a bad country part drops only the country, and a
    // three-digit code reads as a language alone.
    QTest::newRow("not numeric") << "abcdef" << "DEFAULT";
    QTest::newRow("bad country part") << "025xyz" << "CHINESE";
    QTest::newRow("short code") << "042" << "GERMAN";
    // 017 maps to no Qt 6 language, so it reads UNKNOWN; 999999 lies outside both tables.
    QTest::newRow("no Qt 6 language") << "017000" << "UNKNOWN";
    QTest::newRow("beyond every table") << "999999" << "UNKNOWN (UNKNOWN)";
}

void TestLanguagePacks::displayName()
{
    QFETCH(QString, code);
    QFETCH(QString, name);
    QCOMPARE(languageDisplayName(code), name);
}

void TestLanguagePacks::qt4Numbers_data()
{
    QTest::addColumn<uint>("number");
    QTest::addColumn<bool>("isLanguage");
    QTest::addColumn<int>("qt6");

    QTest::newRow("Chinese") << 25u << true << int(QLocale::Chinese);
    QTest::newRow("English") << 31u << true << int(QLocale::English);
    QTest::newRow("French") << 37u << true << int(QLocale::French);
    QTest::newRow("German") << 42u << true << int(QLocale::German);
    QTest::newRow("Japanese") << 59u << true << int(QLocale::Japanese);
    QTest::newRow("Korean") << 66u << true << int(QLocale::Korean);
    QTest::newRow("Russian") << 96u << true << int(QLocale::Russian);
    QTest::newRow("Spanish") << 111u << true << int(QLocale::Spanish);
    QTest::newRow("no language") << 0u << true << int(QLocale::AnyLanguage);
    QTest::newRow("China") << 44u << false << int(QLocale::China);
    QTest::newRow("Taiwan") << 208u << false << int(QLocale::Taiwan);
    QTest::newRow("Germany") << 82u << false << int(QLocale::Germany);
    QTest::newRow("United States") << 225u << false << int(QLocale::UnitedStates);
    QTest::newRow("no country") << 0u << false << int(QLocale::AnyCountry);
}

void TestLanguagePacks::qt4Numbers()
{
    QFETCH(uint, number);
    QFETCH(bool, isLanguage);
    QFETCH(int, qt6);
    if (isLanguage) {
        // The start values differ from every expected result, so a call that returns true without
        // writing through the pointer fails the comparison.
        QLocale::Language l = QLocale::C;
        QVERIFY(languageFromQt4(number, &l));
        QCOMPARE(int(l), qt6);
    } else {
        QLocale::Country c = QLocale::World;
        QVERIFY(countryFromQt4(number, &c));
        QCOMPARE(int(c), qt6);
    }
}

// Every mapped number names a distinct Qt 6 value that Qt knows by name.
void TestLanguagePacks::qt4TableIsSound()
{
    QSet<int> languages;
    // Numbers 0 to 999 are tried; unmapped ones are skipped, each mapped one must have a name Qt
    // knows, and no Qt 6 value may be reached twice.
    for (uint n = 0; n < 1000; ++n) {
        QLocale::Language l;
        if (!languageFromQt4(n, &l))
            continue;
        QVERIFY2(QLocale::languageToString(l) != QLatin1String("Unknown"), qPrintable(QString::number(n)));
        QVERIFY2(!languages.contains(int(l)), qPrintable(QString::number(n)));
        languages.insert(int(l));
    }
    // The lower bounds of 300 languages and 250 countries stop a nearly empty table from passing.
    QVERIFY(languages.size() > 300);

    QSet<int> countries;
    for (uint n = 0; n < 1000; ++n) {
        QLocale::Country c;
        if (!countryFromQt4(n, &c))
            continue;
        QVERIFY2(QLocale::territoryToString(c) != QLatin1String("Unknown"), qPrintable(QString::number(n)));
        QVERIFY2(!countries.contains(int(c)), qPrintable(QString::number(n)));
        countries.insert(int(c));
    }
    QVERIFY(countries.size() > 250);
}

void TestLanguagePacks::list_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QVariantMap>("expected");

    // The map runs from display name to code.
    QTest::newRow("two chinese") << QStringList{"lang_025208.ini", "lang_025044.ini"}
                                 << QVariantMap{{"CHINESE (Simp)", "025044"}, {"CHINESE (Trad)", "025208"}};
    // Only lowercase names that start with lang_ and end in .ini count.
    QTest::newRow("other files ignored")
        << QStringList{"lang_031000.ini", "LANG_042000.INI", "lang_059000.txt", "readme.ini"}
        << QVariantMap{{"ENGLISH", "031000"}};
    // The code is what lies between "lang_" and ".ini", so it opens its file again.
    QTest::newRow("code not numeric") << QStringList{"lang_abc.ini"} << QVariantMap{{"DEFAULT", "abc"}};
    // Both codes name ENGLISH; '.' sorts before '0', so lang_031.ini comes first by name, and the
    // 031000 code is the one kept.
    QTest::newRow("same name: later file wins")
        << QStringList{"lang_031000.ini", "lang_031.ini"} << QVariantMap{{"ENGLISH", "031000"}};
    QTest::newRow("none") << QStringList{} << QVariantMap{};
}

void TestLanguagePacks::list()
{
    QFETCH(QStringList, files);
    QFETCH(QVariantMap, expected);
    TempModules tree{TempModules::Contents::Empty};
    for (const QString &f : files)
        tree.write("i18n/" + f, "[font]\nfamily=x\n");
    QCOMPARE(listLanguages(tree.root()), expected);
}

// The list shows each language in itself: the pack says how, else Qt knows.
void TestLanguagePacks::ownName_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("contents");   // of the pack; null: no file
    QTest::addColumn<QString>("name");

    // The pack's own name is used even where Qt would give one.
    QTest::newRow("the pack's name") << "042000" << "[language]\nname=Deutsch\n" << "Deutsch";
    QTest::newRow("the pack's, not Qt's") << "025044" << "[language]\nname=简体中文\n" << "简体中文";
    // Without a name in the pack, Qt's native name for 037 is used, with its first letter in upper
    // case.
    QTest::newRow("no name: Qt's, capitalised") << "037000" << "[font]\nfamily=x\n" << "Français";
    // A quoted name of two spaces counts as blank, so Qt's name for 096 is used.
    QTest::newRow("blank name") << "096000" << "[language]\nname=\"  \"\n" << "Русский";
    QTest::newRow("no file") << "042000" << QString() << "Deutsch";
    // Country 082 adds Qt's native country name in brackets.
    QTest::newRow("with its country") << "042082" << QString() << "Deutsch (Deutschland)";
    QTest::newRow("no Qt 6 language") << "017000" << QString() << "UNKNOWN";
    QTest::newRow("not numeric") << "abcdef" << QString() << "DEFAULT";
    QTest::newRow("leaves the folder") << "../x" << QString() << "DEFAULT";
}

void TestLanguagePacks::ownName()
{
    QFETCH(QString, code);
    QFETCH(QString, contents);
    QFETCH(QString, name);
    TempModules tree{TempModules::Contents::Empty};
    // A null contents means no file; an empty string would still create one.
    if (!contents.isNull())
        tree.write("i18n/lang_" + code + ".ini", contents.toUtf8());
    QCOMPARE(languageOwnName(tree.root(), code), name);
}

void TestLanguagePacks::pack_data()
{
    QTest::addColumn<QString>("file");   // under the modules folder
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QStringList>("strings");
    QTest::addColumn<QStringList>("messages");

    // The quotes keep the trailing space of message 3.
    const QByteArray msgs("[msg]\n0=T0\n1=M1\n2=T2\n3=\"Cannot open: \"\n");
    const QStringList fourMsgs{"T0", "M1", "T2", "Cannot open: "};
    const QStringList none{"", "", "", ""};

    // strings[0] is the font family, then one entry for each key from 1 to total; key 2 is
    // missing, so it reads empty.
    QTest::newRow("strings 1 and 3 of 3")
        << "i18n/lang_025044.ini"
        << QByteArray("[font]\nfamily=Noto Sans CJK SC\ntotal=3\n[strings]\n1=\xe4\xb8\x80\n3=three\n") + msgs
        << "025044" << QStringList{"Noto Sans CJK SC", QString::fromUtf8("\xe4\xb8\x80"), "", "three"} << fourMsgs;
    // A total of 0 gives the family alone, even though string 1 exists, and the four messages are
    // still read.
    QTest::newRow("total 0 still gives the messages")
        << "i18n/lang_031000.ini" << QByteArray("[font]\nfamily=DejaVu Sans\ntotal=0\n[strings]\n1=x\n") + msgs
        << "031000" << QStringList{"DejaVu Sans"} << fourMsgs;
    QTest::newRow("missing messages are empty")
        << "i18n/lang_031000.ini" << QByteArray("[font]\nfamily=F\ntotal=1\n[strings]\n1=a\n[msg]\n2=T2\n")
        << "031000" << QStringList{"F", "a"} << QStringList{"", "", "T2", ""};
    // The pack written is for 031000, so asking for 042000 finds no file: an empty family and four
    // empty messages.
    QTest::newRow("missing file") << "i18n/lang_031000.ini" << QByteArray("[font]\nfamily=F\n")
                                  << "042000" << QStringList{""} << none;
    // Unquoted, QSettings would split this value at the comma; the reader must give back the whole
    // text.
    QTest::newRow("unquoted comma keeps its text")
        << "i18n/lang_031000.ini" << QByteArray("[font]\nfamily=F\ntotal=1\n[strings]\n1=Save, then apply\n")
        << "031000" << QStringList{"F", "Save, then apply"} << none;
    // 2,000,000,000 is cut to kMaxPackStrings empty strings after the family.
    QTest::newRow("damaged total is capped")
        << "i18n/lang_031000.ini" << QByteArray("[font]\nfamily=F\ntotal=2000000000\n")
        << "031000" << QStringList{"F"} + QStringList(kMaxPackStrings, QString()) << none;
    QTest::newRow("negative total") << "i18n/lang_031000.ini" << QByteArray("[font]\nfamily=F\ntotal=-3\n")
                                    << "031000" << QStringList{"F"} << none;
    // A code from the scene never leaves the language folder.
    QTest::newRow("code with ..") << "i18n/x.ini" << QByteArray("[font]\nfamily=F\n")
                                  << "/../x" << QStringList{""} << none;
    // Joined as it stands, this code would name lang_/x.ini, which exists here.
    QTest::newRow("code with a separator") << "i18n/lang_/x.ini" << QByteArray("[font]\nfamily=F\n")
                                           << "/x" << QStringList{""} << none;
    // An empty code would name lang_.ini, which is written here, yet it must not be read.
    QTest::newRow("empty code") << "i18n/lang_.ini" << QByteArray("[font]\nfamily=F\n")
                                << "" << QStringList{""} << none;
}

void TestLanguagePacks::pack()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(QString, code);
    QFETCH(QStringList, strings);
    QFETCH(QStringList, messages);
    TempModules tree{TempModules::Contents::Empty};
    // Making the lang_ folder lets lang_/x.ini be written, so a code containing a separator would
    // find a real file.
    QDir().mkpath(tree.path("i18n/lang_"));
    tree.write(file, content);
    const LanguagePack pack = readLanguagePack(tree.root(), code);
    QCOMPARE(pack.strings, strings);
    QCOMPARE(pack.messages, messages);
}

QTEST_GUILESS_MAIN(TestLanguagePacks)
#include "tst_language_packs.moc"
