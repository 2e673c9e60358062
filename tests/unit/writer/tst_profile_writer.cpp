// The profile writer against the simulated keyboard: which commands reach the
// keyboard for a change of a profile, in which order and bracket, how an
// operation ends (sent, owed and why, refused), and what stays owed.
#include "DevInfo.h"
#include "Hid_Thread.h"
#include "ProfileHistory.h"
#include "ProfileStore.h"
#include "ProfileWriter.h"
#include "TempModules.h"
#include "UnsentAreas.h"
#include "korvan_sim.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

Q_DECLARE_METATYPE(WriteOutcome)

namespace {

// Three profiles of layout 0, a link that found the keyboard, a writer.
struct Rig {
    TempModules tree{TempModules::Contents::Empty};
    std::unique_ptr<ProfileStore> store;
    std::unique_ptr<UnsentAreas> unsent;
    ProfileHistory history;
    std::unique_ptr<Hid_Thread> link;
    std::unique_ptr<ProfileWriter> writer;
    QList<WriteOutcome> outcomes;

    Rig()
    {
        tree.write("setting/pD.bin", "[color]\ncolor=9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9\n"
                                     "ledType=1, 1, 1, 1, 1, 1, 1\n");
        ksim::reset();
        store = std::make_unique<ProfileStore>(tree.root(), 3);
        unsent = std::make_unique<UnsentAreas>(tree.path("setting/unsent.bin"));
        link = std::make_unique<Hid_Thread>();
        link->setDeviceList(readDevInfoList(QStringLiteral(":/DevInfo.ini"), {}));
        writer = std::make_unique<ProfileWriter>(*store, *unsent, history, link.get());
        QObject::connect(writer.get(), &ProfileWriter::finished,
                         [this](const WriteOutcome &o) { outcomes << o; });
        ksim::clearTraffic();
    }
    ~Rig()
    {
        writer.reset();
        link.reset();
        ksim::clearFaults();
    }

    // The operation's outcome, told once the link has settled.
    WriteOutcome outcome()
    {
        const int before = outcomes.size();
        if (!QTest::qWaitFor([&] { return outcomes.size() > before || !writer->inProgress(); }, 10000))
            return {};
        return outcomes.isEmpty() ? WriteOutcome{} : outcomes.last();
    }
    // The command bytes the keyboard received, in order.
    QList<int> commands()
    {
        link->finishTransfer();
        QList<int> out;
        for (const ksim::Record &r : ksim::traffic()) {
            if (r.dir == ksim::Dir::HostToDevice && r.kind == ksim::Kind::Feature && r.bytes.size() > 2) {
                out << r.bytes[1];
                if (r.bytes[1] == 0x21)
                    out << r.bytes[2];   // the profile it switches to
            }
        }
        return out;
    }
};

QVariantList values(int n, int value)
{
    QVariantList list;
    for (int i = 0; i < n; ++i)
        list << (value + i) % 256;
    return list;
}

// Stores every area the table names into `profile`.
std::function<void()> storeAll(ProfileStore &s, int profile, const QStringList &areas)
{
    return [&s, profile, areas] {
        for (const QString &area : areas) {
            if (area == QLatin1String("palette"))
                s.setPaletteOf(profile, values(21, 40));
            else if (area == QLatin1String("lighting"))
                s.setLedTypeOf(profile, values(7, 2));
            else if (area.startsWith(QLatin1String("picture")))
                s.setUserPictureOf(profile, area.mid(7).toInt(), values(512, 3));
            else if (area == QLatin1String("keys0"))
                s.setKeyDefinesOf(profile, 0, values(256, 5));
        }
    };
}

} // namespace

class TestProfileWriter : public QObject
{
    Q_OBJECT
private slots:
    void outcomes_data();
    void outcomes();
    void anotherProfileGoesInsideABracket();
    void replaceSendsWhatDiffersAndUndoTakesItBack();
    void refusedReplaceChangesNothing();
    void owedAreasGoOutOnTheNextConnection();
    void areasTheFileCannotGiveBackAreNeverSent();
    void aSwitchTheKeyboardMissedIsNotDone();
};

void TestProfileWriter::outcomes_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QStringList>("areas");
    QTest::addColumn<QList<int>>("commands");   // feature reports the keyboard got (21H with its profile)
    QTest::addColumn<bool>("delivered");
    QTest::addColumn<bool>("busy");
    QTest::addColumn<QStringList>("owed");
    const QStringList all{"keys0", "lighting", "palette", "picture1"};
    const QStringList ordered{"palette", "picture1", "lighting", "keys0"};
    // The colour page's order: the table, the picture, the record; then the keys.
    QTest::newRow("sent") << "" << all << QList<int>{0x30, 0x12, 0x12, 0x12, 0x12, 0x08, 0x0C, 0x0D} << true
                          << false << QStringList();
    QTest::newRow("unplugged") << "unplug" << all << QList<int>{} << false << false << ordered;
    QTest::newRow("cannot be opened") << "open-error" << all << QList<int>{} << false << false << ordered;
    // A key matrix half sent is neither the old one nor the new one.
    QTest::newRow("fails midway") << "error-after" << QStringList{"keys0"} << QList<int>{0x0C} << false << false
                                  << QStringList{"keys0"};
    QTest::newRow("first of several fails") << "error-first" << all << QList<int>{0x30} << false << false
                                            << ordered;
    // A plane's transfer outlasts the next command's single wait for the link.
    QTest::newRow("busy link") << "busy" << QStringList{"picture1", "lighting"} << QList<int>{0x12} << false << true
                               << QStringList{"picture1", "lighting"};
    // A query went unanswered: nothing more is sent until a scan.
    QTest::newRow("no reply") << "stalled" << QStringList{"palette"} << QList<int>{0xA1} << false << false
                              << QStringList{"palette"};
}

void TestProfileWriter::outcomes()
{
    QFETCH(QString, fault);
    QFETCH(QStringList, areas);
    QFETCH(QList<int>, commands);
    QFETCH(bool, delivered);
    QFETCH(bool, busy);
    QFETCH(QStringList, owed);
    Rig rig;
    if (fault == QLatin1String("unplug"))
        ksim::unplug();
    else if (fault == QLatin1String("open-error"))
        ksim::faultOpenError(true);
    else if (fault == QLatin1String("error-after"))
        ksim::faultErrorAfter(1);
    else if (fault == QLatin1String("error-first"))
        ksim::faultErrorAfter(0);
    else if (fault == QLatin1String("busy"))
        rig.link->setClaimPolls(1);
    if (fault == QLatin1String("stalled")) {
        ksim::faultDelay(Hid_Thread::kQueryBudgetMs + Hid_Thread::kQueryGraceMs + 500);
        uchar profile = 0;
        QVERIFY(!rig.link->hid_A1H_GetCurrentProfile(profile));
        QVERIFY(rig.link->stalled());
    }

    rig.writer->change(0, areas, storeAll(*rig.store, 0, areas));
    const WriteOutcome o = rig.outcome();
    QCOMPARE(rig.commands(), commands);
    QCOMPARE(o.delivered, delivered);
    QCOMPARE(o.busy, busy);
    QCOMPARE(o.profile, 0);
    QVERIFY(!o.refused);
    QVERIFY(o.saved);
    QStringList expectedAreas = ProfileWriter::inSendingOrder(areas);
    QCOMPARE(o.areas, expectedAreas);
    QCOMPARE(rig.unsent->all().value(0), [&] { QStringList s = owed; s.sort(); return s; }());
    // Either way the file holds the change.
    QCOMPARE(rig.store->paletteOf(0).isEmpty(), !areas.contains(QStringLiteral("palette")));
}

void TestProfileWriter::anotherProfileGoesInsideABracket()
{
    Rig rig;
    rig.store->setCurrentIndex(0);
    rig.writer->change(2, {"palette"}, storeAll(*rig.store, 2, {"palette"}));
    WriteOutcome o = rig.outcome();
    QVERIFY(o.delivered);
    QCOMPARE(o.profile, 2);
    QCOMPARE(rig.commands(), (QList<int>{0x21, 2, 0x30, 0x21, 0}));
    QCOMPARE(int(ksim::state().activeProfile), 0);
    QCOMPARE(ksim::state().profiles[2].palette[0], uint8_t(40 / 4));
    QVERIFY(rig.store->paletteOf(0).isEmpty());

    // A failure inside the bracket still puts the keyboard back.
    ksim::clearTraffic();
    ksim::faultErrorAfter(0);
    rig.writer->change(1, {"palette", "keys0"}, storeAll(*rig.store, 1, {"palette", "keys0"}));
    o = rig.outcome();
    QVERIFY(!o.delivered);
    QCOMPARE(rig.commands(), (QList<int>{0x21, 1, 0x30, 0x21, 0}));
    QCOMPARE(int(ksim::state().activeProfile), 0);
    QCOMPARE(rig.unsent->all(), (QMap<int, QStringList>{{1, {"keys0", "palette"}}}));
}

void TestProfileWriter::replaceSendsWhatDiffersAndUndoTakesItBack()
{
    Rig rig;
    rig.writer->change(1, {"palette", "lighting"}, storeAll(*rig.store, 1, {"palette", "lighting"}));
    QVERIFY(rig.outcome().delivered);
    rig.store->at(1)->sync();
    const QByteArray before = rig.tree.read("setting/p2.bin");
    const ksim::ProfileState keyboardBefore = ksim::state().profiles[1];

    ksim::clearTraffic();
    rig.writer->replace(1, rig.store->defaultFilePath(), ChangeKind::Reset);
    WriteOutcome o = rig.outcome();
    QVERIFY(o.delivered);
    QCOMPARE(o.kind, ChangeKind::Reset);
    QCOMPARE(o.profile, 1);
    QCOMPARE(o.pages, (QStringList{"color", "backlighting"}));
    // The file's own record reaches the keyboard, inside profile 1's bracket.
    QCOMPARE(rig.commands(), (QList<int>{0x21, 1, 0x30, 0x08, 0x21, 0}));
    QCOMPARE(ksim::state().profiles[1].ledType, (std::array<uint8_t, 7>{1, 1, 1, 1, 1, 1, 1}));

    ksim::clearTraffic();
    QVERIFY(rig.writer->undo() != 0);
    o = rig.outcome();
    QCOMPARE(o.kind, ChangeKind::Undo);
    QCOMPARE(o.profile, 1);
    QVERIFY(o.delivered);
    QCOMPARE(rig.tree.read("setting/p2.bin"), before);
    QCOMPARE(ksim::state().profiles[1].ledType, keyboardBefore.ledType);
    QCOMPARE(ksim::state().profiles[1].palette, keyboardBefore.palette);
    QCOMPARE(int(ksim::state().activeProfile), 0);
}

void TestProfileWriter::refusedReplaceChangesNothing()
{
    Rig rig;
    rig.writer->change(0, {"palette"}, storeAll(*rig.store, 0, {"palette"}));
    rig.outcome();
    rig.store->at(0)->sync();
    const QByteArray before = rig.tree.read("setting/p1.bin");
    const int steps = rig.history.stepsOf(0);
    ksim::clearTraffic();
    rig.tree.write("damaged.pf", QByteArray("\x89PNG\r\n\x1a\n\0\0", 10));
    rig.writer->replace(0, rig.tree.path("damaged.pf"), ChangeKind::Replace);
    const WriteOutcome o = rig.outcome();
    QVERIFY(o.refused);
    QCOMPARE(o.source, QStringLiteral("damaged.pf"));
    QCOMPARE(rig.commands(), QList<int>{});
    QCOMPARE(rig.tree.read("setting/p1.bin"), before);
    QCOMPARE(rig.history.stepsOf(0), steps);
}

void TestProfileWriter::owedAreasGoOutOnTheNextConnection()
{
    Rig rig;
    // The keyboard was on profile 2 when it went away.
    ksim::State keyboard = ksim::state();
    keyboard.activeProfile = 2;
    ksim::setState(keyboard);
    rig.store->setCurrentIndex(2);
    ksim::unplug();
    rig.writer->change(2, {"lighting", "palette"}, storeAll(*rig.store, 2, {"lighting", "palette"}));
    rig.writer->change(0, {"keys0"}, storeAll(*rig.store, 0, {"keys0"}));
    QVERIFY(!rig.outcome().delivered);
    QCOMPARE(rig.unsent->all(), (QMap<int, QStringList>{{0, {"keys0"}}, {2, {"lighting", "palette"}}}));

    ksim::plug();
    rig.link->setDeviceList(readDevInfoList(QStringLiteral(":/DevInfo.ini"), {}));
    ksim::clearTraffic();
    rig.writer->deliverOwed();
    const WriteOutcome o = rig.outcome();
    QVERIFY(o.delivered);
    QCOMPARE(o.kind, ChangeKind::Owed);
    // Profile 0 in its own bracket; the active profile's areas as a normal
    // colour apply sends them (the table before the record).
    QCOMPARE(rig.commands(), (QList<int>{0x21, 0, 0x0C, 0x0D, 0x21, 2, 0x30, 0x08}));
    QCOMPARE(int(ksim::state().activeProfile), 2);
    QVERIFY(rig.unsent->isEmpty());
}

void TestProfileWriter::areasTheFileCannotGiveBackAreNeverSent()
{
    Rig rig;
    // A layout the profile has no keys for, an unknown picture, a record
    // that is not seven values: nothing of them goes out (zeros would
    // disable every key or darken the keyboard).
    rig.store->at(0)->setValue(QStringLiteral("color/ledType"), QVariantList{1, 2, 3});
    rig.writer->change(0, {"keys0", "keys3", "picture7", "lighting"}, [] {});
    const WriteOutcome o = rig.outcome();
    QCOMPARE(rig.commands(), QList<int>{});
    QVERIFY(o.areas.isEmpty());
    QVERIFY(rig.unsent->isEmpty());
}

// A switch carries no area, yet a 21H that did not arrive is no success: a
// script is told, and the next connection sends it.
void TestProfileWriter::aSwitchTheKeyboardMissedIsNotDone()
{
    Rig rig;
    ksim::unplug();
    rig.writer->activate(2);
    const WriteOutcome o = rig.outcome();
    QCOMPARE(o.kind, ChangeKind::Switch);
    QVERIFY(!o.delivered);
    QVERIFY(rig.writer->switchOwed());
    QCOMPARE(int(rig.store->currentIndex()), 2);

    ksim::plug();
    rig.link->setDeviceList(readDevInfoList(QStringLiteral(":/DevInfo.ini"), {}));
    rig.writer->activate(2);
    QVERIFY(rig.outcome().delivered);
    QVERIFY(!rig.writer->switchOwed());
}

QTEST_MAIN(TestProfileWriter)
#include "tst_profile_writer.moc"
