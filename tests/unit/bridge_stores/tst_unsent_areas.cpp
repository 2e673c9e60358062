// The record of areas the keyboard has not received: what a damaged or
// foreign file reads as, and that every change replaces the file whole.
#include "TempModules.h"
#include "UnsentAreas.h"

#include <QDir>
#include <QtTest>

using Owed = QMap<int, QStringList>;

class TestUnsentAreas : public QObject
{
    Q_OBJECT
private slots:
    void readsOnlyWhatItKnows_data();
    void readsOnlyWhatItKnows();
    void changesAreWrittenWholeAndTheEmptyRecordRemoved();
};

void TestUnsentAreas::readsOnlyWhatItKnows_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<Owed>("owed");
    QTest::newRow("two profiles") << QByteArray("[unsent]\np1=lighting, keys3\np3=picture4\n")
                                  << Owed{{0, {"keys3", "lighting"}}, {2, {"picture4"}}};
    QTest::newRow("unknown areas and profiles dropped")
        << QByteArray("[unsent]\np1=lighting, picture5, keys, 08H\np0=palette\np11=combo\nq2=combo\np2x=combo\n")
        << Owed{{0, {"lighting"}}};
    QTest::newRow("another group") << QByteArray("[owed]\np1=lighting\n") << Owed{};
    QTest::newRow("binary junk") << QByteArray("\x00\xff[unsent\n=\n\x01p1=\xfe", 16) << Owed{};
    QTest::newRow("empty") << QByteArray() << Owed{};
}

void TestUnsentAreas::readsOnlyWhatItKnows()
{
    QFETCH(QByteArray, content);
    QFETCH(Owed, owed);
    TempModules tree{TempModules::Contents::Empty};
    tree.write("setting/unsent.bin", content);
    const UnsentAreas record(tree.path("setting/unsent.bin"));
    QCOMPARE(record.all(), owed);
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
