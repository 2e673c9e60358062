// The record of areas the keyboard has not received: what a damaged or
// foreign file reads as, and that every change replaces the file whole.
#include "ProfileStore.h"
#include "TempModules.h"
#include "UnsentAreas.h"

#include <QDir>
#include <QSettings>
#include <QtTest>

using Owed = QMap<int, QStringList>;

class TestUnsentAreas : public QObject
{
    Q_OBJECT
private slots:
    void readsOnlyWhatItKnows_data();
    void readsOnlyWhatItKnows();
    void whatTheProfileCannotGiveBackIsSetAside_data();
    void whatTheProfileCannotGiveBackIsSetAside();
    void changesAreWrittenWholeAndTheEmptyRecordRemoved();
};

// A file this program did not write is owed nothing of and set aside whole:
// one unknown name may mean the rest is not what it seems either.
void TestUnsentAreas::readsOnlyWhatItKnows_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<Owed>("owed");
    QTest::newRow("two profiles") << QByteArray("[unsent]\np1=lighting, keys3\np3=picture4\n")
                                  << Owed{{0, {"keys3", "lighting"}}, {2, {"picture4"}}};
    QTest::newRow("this version") << QByteArray("[unsent]\nversion=1\np2=combo\n") << Owed{{1, {"combo"}}};
    QTest::newRow("empty") << QByteArray() << Owed{};
    const Owed foreign;
    QTest::newRow("unknown areas") << QByteArray("[unsent]\np1=lighting, picture5, keys, 08H\n") << foreign;
    QTest::newRow("keys of no layout") << QByteArray("[unsent]\np1=keys9999\n") << foreign;
    QTest::newRow("unknown profiles") << QByteArray("[unsent]\np1=lighting\np0=palette\np11=combo\nq2=combo\n")
                                      << foreign;
    QTest::newRow("another version") << QByteArray("[unsent]\nversion=2\np1=lighting\n") << foreign;
    QTest::newRow("another group") << QByteArray("[owed]\np1=lighting\n") << foreign;
    QTest::newRow("a second group") << QByteArray("[unsent]\np1=lighting\n[more]\np1=combo\n") << foreign;
    QTest::newRow("binary junk") << QByteArray("\x00\xff[unsent\n=\n\x01p1=\xfe", 16) << foreign;
}

void TestUnsentAreas::readsOnlyWhatItKnows()
{
    QFETCH(QByteArray, content);
    QFETCH(Owed, owed);
    TempModules tree{TempModules::Contents::Empty};
    tree.write("setting/unsent.bin", content);
    UnsentAreas record(tree.path("setting/unsent.bin"));
    QCOMPARE(record.all(), owed);

    const QString why = record.setAsideIfForeign([](int, const QString &) { return true; });
    const bool foreign = owed.isEmpty() && !content.isEmpty();
    QCOMPARE(!why.isEmpty(), foreign);
    QCOMPARE(record.all(), owed);
    // Kept byte for byte for whoever wants to look, out of the way of the next record.
    QCOMPARE(QFile::exists(tree.path("setting/unsent.bin")), !foreign);
    if (foreign)
        QCOMPARE(tree.read("setting/unsent.bin.damaged"), content);
    // A name echoed in the reason stays short.
    QVERIFY2(why.size() < 120, qPrintable(why));
}

// The shipped profiles hold keys of layout 0 only: owed keys of another
// layout would reach the keyboard as zeros, every key of the profile dead.
void TestUnsentAreas::whatTheProfileCannotGiveBackIsSetAside_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("setAside");
    QTest::newRow("keys of the profile's layout") << QByteArray("[unsent]\np1=keys0, lighting, combo\n") << false;
    QTest::newRow("a profile the keyboard lacks now") << QByteArray("[unsent]\np9=keys0\n") << false;
    QTest::newRow("keys of a layout it has none of") << QByteArray("[unsent]\np1=keys3\n") << true;
    QTest::newRow("among areas it has") << QByteArray("[unsent]\np1=lighting\np2=keys0, keys1\n") << true;
    QTest::newRow("a picture it has not") << QByteArray("[unsent]\np1=picture4\n") << true;
}

void TestUnsentAreas::whatTheProfileCannotGiveBackIsSetAside()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, setAside);
    TempModules tree;
    // A picture the user never drew is not in the file.
    QSettings(tree.path("setting/p1.bin"), QSettings::IniFormat).remove("userPicture/4");
    const ProfileStore profiles(tree.root(), 5);
    tree.write("setting/unsent.bin", content);
    UnsentAreas record(tree.path("setting/unsent.bin"));
    const QString why = record.setAsideIfForeign(
        [&profiles](int p, const QString &area) { return !profiles.at(p) || profiles.holdsArea(p, area); });
    QCOMPARE(!why.isEmpty(), setAside);
    QCOMPARE(record.isEmpty(), setAside);
    QCOMPARE(QFile::exists(tree.path("setting/unsent.bin.damaged")), setAside);
}

void TestUnsentAreas::changesAreWrittenWholeAndTheEmptyRecordRemoved()
{
    TempModules tree{TempModules::Contents::Empty};
    const QString path = tree.path("setting/unsent.bin");
    UnsentAreas record(path);
    record.add(1, {"palette", "lighting", "nonsense"});
    record.add(0, {"combo"});
    QCOMPARE(tree.read("setting/unsent.bin"), QByteArray("[unsent]\np1=combo\np2=lighting, palette\n"));
    QCOMPARE(UnsentAreas(path).all(), (Owed{{0, {"combo"}}, {1, {"lighting", "palette"}}}));
    // No temporary file is left beside it.
    QCOMPARE(QDir(tree.path("setting")).entryList(QDir::Files), QStringList{"unsent.bin"});

    record.remove(1, {"lighting", "palette"});
    QCOMPARE(tree.read("setting/unsent.bin"), QByteArray("[unsent]\np1=combo\n"));
    record.remove(0, {"combo"});
    QVERIFY(!QFile::exists(path));
    QVERIFY(record.isEmpty());
}

QTEST_MAIN(TestUnsentAreas)
#include "tst_unsent_areas.moc"
