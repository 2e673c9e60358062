// The link under device faults, through the view's operations as the scene
// calls them: operations never interleave on the wire, a keyboard that stops
// answering costs the GUI thread at most 2.5 s in all, and a failed transfer
// is logged with its command and hidapi's reason.
#include "DevInfo.h"
#include "Hid_Thread.h"
#include "korvan_sim.h"
#include "myQQuickView.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

QStringList g_log;
void collect(QtMsgType, const QMessageLogContext &, const QString &text) { g_log << text; }

struct Rig {
    QTemporaryDir tmp;
    QString root;
    std::unique_ptr<Hid_Thread> hid;
    std::unique_ptr<myQQuickView> view;

    Rig()
    {
        root = tmp.path() + QStringLiteral("/modules");
        for (const char *sub : {"setting", "macro", "i18n"})
            QDir().mkpath(root + QLatin1Char('/') + QLatin1String(sub));
        QFile hw(root + QStringLiteral("/setting/HWDef.bin"));
        hw.open(QIODevice::WriteOnly);
        hw.write("[common]\nmaxProfile=3\n");
        hw.close();
        ksim::reset();
        hid = std::make_unique<Hid_Thread>();
        hid->setDeviceList(readDevInfoList(QStringLiteral(":/DevInfo.ini"), {}));
        hid->swichCurDevice(0);
        view = std::make_unique<myQQuickView>(nullptr, root);
        view->worker = hid.get();
        settle();
        ksim::clearTraffic();
    }
    ~Rig()
    {
        ksim::clearFaults();
        view.reset();
        hid.reset();
    }
    void settle()
    {
        uchar profile = 0;
        hid->hid_A1H_GetCurrentProfile(profile);
    }
    // Command bytes of the feature reports the keyboard received, in order.
    static QList<int> wire()
    {
        QList<int> out;
        for (const ksim::Record &r : ksim::traffic())
            if (r.dir == ksim::Dir::HostToDevice && r.kind == ksim::Kind::Feature && r.bytes.size() > 1)
                out << r.bytes[1];
        return out;
    }
};

QVariantList matrix(int value)
{
    QVariantList list;
    for (int i = 0; i < 256; ++i)
        list << value;
    return list;
}

} // namespace

class TestLinkFaults : public QObject
{
    Q_OBJECT
private slots:
    // A call that arrives while an operation waits for the link runs after it.
    void operationsNeverInterleave_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("key matrix") << "matrix" << QList<int>{0x0C, 0x0D, 0x21};
        QTest::newRow("combination keys") << "combo" << QList<int>{0x1C, 0x1D, 0x21};
        QTest::newRow("user picture") << "picture" << QList<int>{0x12, 0x12, 0x12, 0x12, 0x21};
        QTest::newRow("keyboard mode") << "mode" << QList<int>{0x82, 0x02, 0x21};
    }
    void operationsNeverInterleave()
    {
        QFETCH(QString, operation);
        QFETCH(QList<int>, expected);
        Rig rig;
        int ticks = 0;
        QTimer animation;
        connect(&animation, &QTimer::timeout, [&ticks] { ++ticks; });
        animation.start(1);
        // A profile click queued just behind the operation.
        QTimer::singleShot(0, rig.view.get(), [&rig] { rig.view->ui_21H_SetCurrentProfile(1); });
        if (operation == "matrix") {
            rig.view->ui_0C0DH_SetKeyMatrix(matrix(7));
        } else if (operation == "combo") {
            rig.view->ui_AAAAH_SetComboKeyMatrix(5, 4, 225, false);
            rig.view->ui_AAAAH_SetComboKeyMatrix(0, 0, 0, true);
        } else if (operation == "picture") {
            rig.view->ui_12H_SetUserPicture(0, 0, matrix(9) + matrix(9));
        } else {
            ksim::faultDelay(30);   // the read waits, and processes events meanwhile
            rig.view->ui_02H_SetKeyboardMode(1);
        }
        QTRY_VERIFY(Rig::wire().contains(0x21));
        rig.settle();
        QList<int> got = Rig::wire();
        got.removeAll(0xA1);
        QCOMPARE(got, expected);
        QVERIFY(ticks > 0);   // timers kept running while it waited
        if (operation == "matrix") {
            const ksim::State s = ksim::state();
            QCOMPARE(int(s.profiles[0].keyMatrix[255]), 7);
            QCOMPARE(int(s.profiles[1].keyMatrix[0]), 0);
        }
    }

    // After one query timed out the next ones fail at once, so a keyboard
    // that answers 3 s late holds the GUI thread 2.5 s at most in all.
    void lateKeyboardCostsTheGuiThreadAtMostTwoAndAHalfSeconds()
    {
        Rig rig;
        ksim::faultDelay(3000);
        QElapsedTimer clock;
        clock.start();
        rig.view->syncFW();                   // 80H and A1H
        rig.view->ui_82H_GetKeyboardMode();   // 82H
        rig.view->ui_84H_GetButtonSensitivity();
        rig.view->ui_8C8DH_GetKeyMatrix();
        const qint64 waited = clock.elapsed();
        QVERIFY2(waited < 2500 + 500, qPrintable(QStringLiteral("%1 ms").arg(waited)));
        QCOMPARE(Rig::wire(), QList<int>{0x80});   // the rest never reached the keyboard

        // Once the keyboard answers again the link works as before.
        ksim::clearFaults();
        QTRY_VERIFY_WITH_TIMEOUT(rig.view->ui_84H_GetButtonSensitivity().isValid()
                                     && Rig::wire().contains(0x84),
                                 8000);
    }

    // A write whose data phase fails says so, with the command and the reason.
    void failedTransfersAreLogged_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("reason");
        QTest::newRow("palette") << "palette" << "30" << "Output report failed";
        QTest::newRow("key matrix read") << "read" << "8C" << "Input report failed";
        QTest::newRow("no reply") << "noreply" << "88" << "No reply from the device";
    }
    void failedTransfersAreLogged()
    {
        QFETCH(QString, operation);
        QFETCH(QString, code);
        QFETCH(QString, reason);
        Rig rig;
        g_log.clear();
        const QtMessageHandler previous = qInstallMessageHandler(collect);
        if (operation == "palette") {
            ksim::faultErrorAfter(0);
            QVariantList colours;
            for (int i = 0; i < 21; ++i)
                colours << 200;
            rig.view->ui_30H_SetColor(colours);
        } else if (operation == "read") {
            ksim::faultErrorAfter(0);
            rig.view->ui_8C8DH_GetKeyMatrix();
        } else {
            ksim::faultNoReply(1);
            rig.view->syncLed();
        }
        rig.settle();
        qInstallMessageHandler(previous);
        int lines = 0;
        for (const QString &line : g_log)
            if (line.contains(code, Qt::CaseInsensitive) && line.contains(reason))
                ++lines;
        QVERIFY2(lines == 1, qPrintable(g_log.join('\n')));
        QVERIFY(!g_log.join('\n').contains("cmd Failed"));   // the link was never busy
    }
};

QTEST_MAIN(TestLinkFaults)
#include "tst_link_faults.moc"
