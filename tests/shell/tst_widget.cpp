#include "AppProfiles.h"
#include "ConfigService.h"
#include "DeviceChangeWatcher.h"
#include "KeyboardStatus.h"
#include "SceneSeam.h"
#include "UdevRule.h"
#include "ProfileStore.h"
#include "TempModules.h"
#include "Ui_Controler.h"
#include "SceneOpening.h"
#include "SceneSide.h"
#include "UserEvent.h"
#include "Widget.h"
#include "korvan_sim.h"
#include "myQQuickView.h"

#include <QElapsedTimer>
#include <atomic>
#include <thread>
#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMutex>
#include <QQuickItem>
#include <QRegularExpression>
#include <QScreen>
#include <QtMath>
#include <QClipboard>
#include <QPushButton>
#include <QtTest>

namespace {

// The program loads the scene's side from its library; this test links it in.
const bool sceneLinked = (useLinkedScene([](QWidget *window, myQQuickView *view, QObject *hid) -> SceneSide * {
                              return new Ui_Controler(window, view, hid);
                          }),
                          true);

Ui_Controler *controllerOf(const Widget &widget)
{
    return static_cast<Ui_Controler *>(widget.sceneSide());
}

QQuickItem *sceneOf(const Widget &widget)
{
    Ui_Controler *controller = controllerOf(widget);
    return controller ? controller->host()->rootObject() : nullptr;
}

SceneHost *hostOf(const Widget &widget)
{
    return controllerOf(widget)->host();
}

// The recording scene in place of main.qml: it lists the calls it gets.
void useRecorder(Widget &widget)
{
    hostOf(widget)->setSource(QUrl::fromLocalFile(QStringLiteral(RECORDER_QML)));
    widget.view()->setSceneRoot(hostOf(widget)->rootObject());
}

QStringList callsOf(myQQuickView *view)
{
    return view->sceneRoot()->property("calls").toStringList();
}

int featureRequests(uint8_t command)
{
    int n = 0;
    for (const ksim::Record &r : ksim::traffic())
        if (r.kind == ksim::Kind::Feature && r.dir == ksim::Dir::HostToDevice && r.bytes.size() == 9
            && r.bytes[1] == command)
            ++n;
    return n;
}

// Host-to-device feature requests by command byte, in order.
QList<int> featureCommands()
{
    QList<int> commands;
    for (const ksim::Record &r : ksim::traffic())
        if (r.kind == ksim::Kind::Feature && r.dir == ksim::Dir::HostToDevice && r.bytes.size() == 9)
            commands << r.bytes[1];
    return commands;
}

// Collects the program's messages of one type while it lives.
class MessageLog
{
public:
    explicit MessageLog(QtMsgType type)
    {
        wanted = type;
        lines.clear();
        previous = qInstallMessageHandler([](QtMsgType t, const QMessageLogContext &, const QString &m) {
            if (t == wanted) {
                QMutexLocker lock(&guard);
                lines << m;
            }
        });
    }
    ~MessageLog() { qInstallMessageHandler(previous); }
    QStringList all() const
    {
        QMutexLocker lock(&guard);
        return lines;
    }
    bool contains(const QString &part) const { return !all().filter(part).isEmpty(); }

private:
    static inline QtMsgType wanted = QtInfoMsg;
    static inline QStringList lines;
    static inline QMutex guard;
    QtMessageHandler previous = nullptr;
};

enum class Setup { Plugged, Unplugged, OpenRefused };

} // namespace

QWidget *findTopLevel(const QString &name)
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == name && w->isVisible())
            return w;
    }
    return nullptr;
}

int findTopLevels(const QString &name)
{
    int n = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        n += w->objectName() == name && w->isVisible();
    return n;
}

// The window shown and active, the recorder as its scene; null when it never
// became active.
// Quit as the tray's Quit does; the program's exit code, 99 when it does
// not end within 10 s.
static int exitCodeOfQuit(Widget &widget)
{
    QTimer::singleShot(0, &widget, &Widget::exitSYS);
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    guard.start(10000);
    return QCoreApplication::exec();
}

static QQuickItem *showWithRecorder(Widget &widget)
{
    useRecorder(widget);
    SceneHost *host = hostOf(widget);
    widget.showNormal();
    widget.activateWindow();
    host->setFocus();
    return QTest::qWaitForWindowActive(&widget) ? host->rootObject() : nullptr;
}

class TestWidget : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        ksim::reset();
        modules = std::make_unique<TempModules>();
        modules->write(QStringLiteral("setting/HWDef.bin"),
                       "[common]\nkbLayoutType=2\nmaxProfile=5\n");
        modules->write(QStringLiteral("setting/apConfig.bin"),
                       "[common]\nname=Korvan Gaming Keyboard\n");
    }
    void cleanup() { modules.reset(); }

    void setupGivesTheFramelessSceneWindow()
    {
        Widget widget(modules->root());
        QVERIFY(widget.windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(widget.testAttribute(Qt::WA_TranslucentBackground));
        QCOMPARE(widget.objectName(), QStringLiteral("Widget"));
        QCOMPARE(widget.windowTitle(), QStringLiteral("Korvan Gaming Keyboard"));
        // The design, drawn smaller where the screen is smaller (offscreen: 800x600).
        const QSize area = widget.screen()->availableGeometry().size();
        const qreal scale = fitScale(QSize(1000, 600), area);
        QCOMPARE(controllerOf(widget)->sceneScale(), scale);
        QCOMPARE(widget.size(), QSize(qFloor(1000 * scale), qFloor(600 * scale)));
        QVERIFY(widget.width() <= area.width() && widget.height() <= area.height());
        QVERIFY(sceneOf(widget));
        QCOMPARE(widget.view()->objectName(), QStringLiteral("ui_View"));
        QCOMPARE(widget.view()->worker, &widget.link());
        QCOMPARE(widget.tray()->toolTip(), QStringLiteral("Korvan Gaming Keyboard"));
        QCOMPARE(widget.tray()->contextMenu()->actions().constLast()->text(), QStringLiteral("Quit"));
        // The logo in every size its file holds, on the tray and the window.
        const QList<QSize> sizes = widget.tray()->icon().availableSizes();
        for (int side : {16, 24, 32, 48, 64, 128, 256})
            QVERIFY2(sizes.contains(QSize(side, side)), qPrintable(QString::number(side)));
        QCOMPARE(widget.windowIcon().availableSizes(), sizes);
    }

    // The first-start guide follows the opening until it has been dismissed once.
    void startRunsInitBeforeRun_data()
    {
        QTest::addColumn<bool>("dismissedBefore");
        QTest::addColumn<QByteArray>("marker");   // guide.bin as found at start
        QTest::addColumn<QStringList>("calls");
        const QStringList opening{"setProtectUI:1", "initUI", "setProtectUI:0", "run"};
        QTest::newRow("first start") << false << QByteArray() << (opening + QStringList{"showGuide"});
        QTest::newRow("guide dismissed") << true << QByteArray() << opening;
        QTest::newRow("marker says not dismissed") << false << QByteArray("[guide]\ndismissed=false\n")
                                                   << (opening + QStringList{"showGuide"});
        QTest::newRow("marker damaged") << false << QByteArray("[guide\n\xff\x00", 9)
                                        << (opening + QStringList{"showGuide"});
    }
    void startRunsInitBeforeRun()
    {
        QFETCH(bool, dismissedBefore);
        QFETCH(QByteArray, marker);
        QFETCH(QStringList, calls);
        QFile::remove(modules->path("setting/guide.bin"));
        if (!marker.isEmpty())
            modules->write("setting/guide.bin", marker);
        Widget widget(modules->root());
        if (dismissedBefore) {
            QVERIFY(!widget.view()->guide()->dismissed());
            widget.view()->guide()->dismiss();
        }
        useRecorder(widget);
        widget.startUI();
        QTRY_COMPARE(callsOf(widget.view()).size(), calls.size());
        QTest::qWait(50);
        QCOMPARE(callsOf(widget.view()), calls);
    }

    // Started hidden in the tray, the program works without its scene: the
    // tray speaks the stored language and a profile switch reaches the
    // keyboard. The first show builds the scene, which shows that profile,
    // and runs its opening.
    void sceneBuiltWhenFirstShown()
    {
        {
            Widget first(modules->root());
            QVariantList settings = first.view()->loadApConfig();
            const int german = first.view()->chkLanguages().values().indexOf(QVariant(QStringLiteral("042000")));
            QVERIFY(german >= 0);
            while (settings.size() <= 4)
                settings << QVariant();
            settings[4] = german;
            first.view()->saveApConfig(settings);
        }
        Widget widget(modules->root(), Widget::Scene::WhenShown);
        widget.startUI();
        ksim::unplug();
        widget.checkDevice();
        QVERIFY(!sceneOf(widget));
        QVERIFY2(widget.tray()->toolTip().contains(QStringLiteral("Tastatur nicht gefunden")),
                 qPrintable(widget.tray()->toolTip()));

        ksim::plug();
        widget.checkDevice();
        ksim::clearTraffic();
        widget.selectProfile(2);
        QCOMPARE(featureRequests(0x21), 1);
        QVERIFY(!sceneOf(widget));

        widget.showNormal();
        QQuickItem *scene = sceneOf(widget);
        QVERIFY(scene);
        QTRY_VERIFY(scene->isVisible());
        QCOMPARE(scene->findChild<QObject *>(QStringLiteral("_Menu_Prof"))->property("currentIndex").toInt(), 2);
        widget.link().stopListener();
    }

    // Quit from the tray of a program never shown: no scene plays a closing,
    // so it ends once what D-Bus or korvanctl wrote has reached the keyboard.
    void quitWithoutSceneEndsTheProgram()
    {
        Widget widget(modules->root(), Widget::Scene::WhenShown);
        widget.startUI();
        widget.checkDevice();
        widget.view()->ui_30H_SetColor(QVariantList{1, 2, 3});
        QCOMPARE(exitCodeOfQuit(widget), 0);
        QVERIFY(!sceneOf(widget));
        QVERIFY(!widget.view()->applyInProgress());
        QVERIFY(featureRequests(0x30) >= 1);
        widget.link().stopListener();
    }

    void otherCustomEventsAreIgnored()
    {
        Widget widget(modules->root());
        useRecorder(widget);
        QCoreApplication::postEvent(widget.sceneOpening(), new QEvent(QEvent::User));
        struct Other : QEvent { Other() : QEvent(QEvent::User) {} qint32 code = 0x882; };
        QCoreApplication::postEvent(widget.sceneOpening(), new Other);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QVERIFY(callsOf(widget.view()).isEmpty());
    }

    // Type 1000 is every library's first user type: an event of another class
    // whose first field happens to hold the start code is still not ours.
    void foreignEventsOfTheStartTypeAreIgnored()
    {
        Widget widget(modules->root());
        useRecorder(widget);
        struct Foreign : QEvent {
            Foreign() : QEvent(UserEvent::kType) {}
            qint32 field = UserEvent::kStartCode;
        };
        QCoreApplication::postEvent(widget.sceneOpening(), new Foreign);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCOMPARE(callsOf(widget.view()), QStringList());
    }

    // A keyboard sending lighting changes as fast as it can: the latest one is
    // stored, and the scene re-reads at most every 100 ms.
    void notificationStormKeepsTheLatestAndPacesTheScene()
    {
        Widget widget(modules->root());
        useRecorder(widget);
        widget.checkDevice();
        std::atomic<bool> stop{false};
        std::atomic<int> sent{0};
        QElapsedTimer clock;
        clock.start();
        std::thread storm([&] {
            for (int i = 1; !stop.load(); ++i) {
                ksim::notify({uint8_t(i & 0xFF), 2, 3, 4, 5, 6, 7});
                sent.store(i);
                std::this_thread::sleep_for(std::chrono::microseconds(500));
            }
        });
        QTest::qWait(1500);
        stop.store(true);
        storm.join();
        const QString last = QString::number(sent.load() & 0xFF);
        QSettings *settings = widget.view()->profileStore()->current();
        QVERIFY(settings);
        QTRY_COMPARE(settings->value("color/ledType").toList().value(0).toString(), last);
        QTest::qWait(2 * 100);
        const qint64 elapsed = clock.elapsed();
        widget.link().stopListener();

        const qsizetype rereads = callsOf(widget.view()).count("zzzMorvel");
        QVERIFY2(sent.load() > 500, qPrintable(QString::number(sent.load())));
        QVERIFY(rereads >= 2);
        QVERIFY2(rereads <= 1 + elapsed / 100,
                 qPrintable(QStringLiteral("%1 re-reads in %2 ms").arg(rereads).arg(elapsed)));
    }

    // A keyboard that briefly cannot be opened comes back by itself: the
    // failed open asks for a rescan after the usual delay.
    void failedOpenRescansByItself()
    {
        Widget widget(modules->root());
        useRecorder(widget);
        widget.checkDevice();
        ksim::faultOpenError(true);
        widget.link().hid_21H_SetCurrentProfile(2);   // its open fails
        uchar active = 9;
        widget.link().hid_A1H_GetCurrentProfile(active);
        QTest::qWait(100);
        ksim::faultOpenError(false);
        ksim::clearTraffic();

        QTRY_VERIFY_WITH_TIMEOUT(featureRequests(0x80) == 1, 4 * Widget::kDeviceCheckDelayMs);
        widget.link().hid_21H_SetCurrentProfile(2);
        widget.link().hid_A1H_GetCurrentProfile(active);
        QCOMPARE(active, uchar(2));
        ksim::notify({1, 2, 3, 4, 5, 6, 7});   // the listener is back too
        QTRY_VERIFY(callsOf(widget.view()).contains("zzzMorvel"));
        widget.link().stopListener();
    }

    // A damaged hardware definition leaves no profile to store into: the
    // window says the installation is damaged, and the program runs on.
    void damagedInstallationIsShown()
    {
        modules->write(QStringLiteral("setting/HWDef.bin"), QByteArray("\x01\x02[0\n\xff", 6));
        Widget widget(modules->root());
        widget.checkDevice();
        widget.link().stopListener();
        QVERIFY(widget.view()->installationDamaged());
        QQuickItem *scene = sceneOf(widget);
        scene->setVisible(true);
        auto *line = scene->findChild<QQuickItem *>(QStringLiteral("keyboardStatus"));
        QVERIFY(line);
        QVERIFY2(line->property("text").toString().contains("installation is damaged"),
                 qPrintable(line->property("text").toString()));
        QVERIFY(line->isVisible());
        QVERIFY(widget.tray()->toolTip().contains("installation is damaged"));
    }

    void deviceCheckSyncsFirmwareAndProfile()
    {
        Widget widget(modules->root());
        QCOMPARE(widget.view()->layoutType(), quint8(2));
        widget.checkDevice();
        widget.link().hid_21H_SetCurrentProfile(3);
        uchar active = 0;
        widget.link().hid_A1H_GetCurrentProfile(active);   // waits for the write to end
        QCOMPARE(active, uchar(3));
        ksim::clearTraffic();

        widget.checkDevice();
        QCOMPARE(widget.view()->layoutType(), quint8(0));
        QCOMPARE(widget.view()->profileStore()->currentIndex(), quint8(3));
        QCOMPARE(featureRequests(0x80), 1);
        QCOMPARE(featureRequests(0xA1), 1);
        const auto t = ksim::traffic();
        auto first = [&](uint8_t c) {
            for (size_t i = 0; i < t.size(); ++i)
                if (t[i].dir == ksim::Dir::HostToDevice && t[i].bytes.size() == 9 && t[i].bytes[1] == c)
                    return int(i);
            return -1;
        };
        QVERIFY(first(0x80) < first(0xA1));
    }

    // A keyboard that went away has not changed its profile: the one shown
    // stays, and every change goes to it.
    void scanWithoutKeyboardKeepsTheProfile()
    {
        Widget widget(modules->root());
        widget.checkDevice();
        widget.view()->profileStore()->setCurrentIndex(4);
        ksim::unplug();
        widget.checkDevice();
        QCOMPARE(widget.view()->profileStore()->currentIndex(), quint8(4));
        QCOMPARE(widget.view()->layoutType(), quint8(0));
    }

    void notificationStoresLedTypeAndAsksSceneOnce()
    {
        Widget widget(modules->root());
        useRecorder(widget);
        widget.checkDevice();
        const quint8 profile = widget.view()->profileStore()->currentIndex();
        ksim::notify({1, 2, 3, 4, 5, 6, 7});
        QTRY_COMPARE(callsOf(widget.view()), QStringList{"zzzMorvel"});
        QSettings *settings = widget.view()->profileStore()->current();
        QVERIFY(settings);
        settings->sync();
        QFile file(modules->path(QStringLiteral("setting/p%1.bin").arg(profile + 1)));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains("ledType=1, 2, 3, 4, 5, 6, 7"));
        // The listener must not hand it over again: after the refresh
        // period and what it queued, still the one call.
        QTest::qWait(2 * myQQuickView::kLedRefreshMs);
        QCoreApplication::processEvents();
        QCOMPARE(callsOf(widget.view()), QStringList{"zzzMorvel"});
        widget.link().stopListener();
    }

    void scanTellsTheKeyboardStatus_data()
    {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<KeyboardStatus::State>("state");
        QTest::addColumn<QStringList>("says");
        QTest::newRow("connected") << Setup::Plugged << KeyboardStatus::State::Connected
                                   << QStringList{"Keyboard connected"};
        QTest::newRow("unplugged") << Setup::Unplugged << KeyboardStatus::State::NotFound
                                   << QStringList{"Keyboard not found", "connect"};
        // The simulated keyboard refuses the open as hidraw does without the
        // udev rule: listed, but not to be opened.
        QTest::newRow("no permission")
            << Setup::OpenRefused << KeyboardStatus::State::NotAccessible
            << QStringList{"found but not accessible", "Permission denied",
                           udevrule::programFixCommand(), "replug"};
    }
    void scanTellsTheKeyboardStatus()
    {
        QFETCH(Setup, setup);
        QFETCH(KeyboardStatus::State, state);
        QFETCH(QStringList, says);
        Widget widget(modules->root());
        QCOMPARE(widget.tray()->toolTip(), QStringLiteral("Korvan Gaming Keyboard"));
        if (setup == Setup::Unplugged)
            ksim::unplug();
        if (setup == Setup::OpenRefused)
            ksim::faultOpenError(true);
        ksim::clearTraffic();

        widget.checkDevice();
        widget.link().stopListener();
        QCOMPARE(widget.keyboardStatus().state, state);
        const QString text = widget.keyboardStatus().text();
        for (const QString &part : says)
            QVERIFY2(text.contains(part, Qt::CaseInsensitive), qPrintable(text));
        QCOMPARE(widget.tray()->toolTip(), QStringLiteral("Korvan Gaming Keyboard\n") + text);

        // The scene's line: shown only while the keyboard is not connected.
        const bool connected = state == KeyboardStatus::State::Connected;
        QQuickItem *scene = sceneOf(widget);
        scene->setVisible(true);
        auto *line = scene->findChild<QQuickItem *>(QStringLiteral("keyboardStatus"));
        QVERIFY(line);
        QCOMPARE(line->property("text").toString(), connected ? QString() : text);
        QCOMPARE(line->isVisible(), !connected);
        // The page area's notice, with the command where one is needed.
        const KeyboardPresence *presence = widget.view()->keyboardPresence();
        QCOMPARE(presence->missing(), !connected);
        QCOMPARE(presence->command().isEmpty(), state != KeyboardStatus::State::NotAccessible);

        // The keyboard is asked what it always was, and nothing more.
        QCOMPARE(featureCommands(), connected ? (QList<int>{0x80, 0xA1}) : QList<int>{});
        QCOMPARE(ksim::openHandles(), 0);
    }

    void statusIsLoggedOncePerChange()
    {
        Widget widget(modules->root());
        MessageLog log(QtInfoMsg);
        const QList<Setup> scans{Setup::Plugged,   Setup::Plugged,     Setup::Unplugged,
                                 Setup::Unplugged, Setup::OpenRefused, Setup::OpenRefused,
                                 Setup::Plugged};
        for (Setup setup : scans) {
            ksim::clearFaults();
            if (setup == Setup::Unplugged)
                ksim::unplug();
            else
                ksim::plug();
            ksim::faultOpenError(setup == Setup::OpenRefused);
            widget.checkDevice();
        }
        widget.link().stopListener();
        const QStringList lines = log.all();
        QCOMPARE(lines.size(), 4);
        QVERIFY(lines[0].startsWith(QStringLiteral("Keyboard connected")));
        QVERIFY(lines[1].startsWith(QStringLiteral("Keyboard not found")));
        QVERIFY(lines[2].startsWith(QStringLiteral("Keyboard found but not accessible")));
        QVERIFY(lines[3].startsWith(QStringLiteral("Keyboard connected")));
    }

    // The window and the tray speak the scene's language, at once when it
    // changes; the log keeps English for bug reports.
    void statusFollowsTheLanguage()
    {
        Widget widget(modules->root());
        ksim::faultOpenError(true);
        widget.checkDevice();
        widget.link().stopListener();
        QQuickItem *scene = sceneOf(widget);
        auto *line = scene->findChild<QQuickItem *>(QStringLiteral("keyboardStatus"));
        QVERIFY(line);

        widget.view()->getGlobalStrings(QStringLiteral("042000"));
        const QString german = line->property("text").toString();
        QVERIFY2(german.startsWith(QStringLiteral("Tastatur gefunden, aber kein Zugriff (")), qPrintable(german));
        QVERIFY2(german.contains(udevrule::programFixCommand()), qPrintable(german));
        QVERIFY(widget.tray()->toolTip().endsWith(german));
        QVERIFY(widget.keyboardStatus().text().startsWith(QStringLiteral("Keyboard found but not accessible")));

        widget.view()->getGlobalStrings(QStringLiteral("031000"));
        QCOMPARE(line->property("text").toString(), widget.keyboardStatus().text());
    }

    // Each click's applies end in one result line that says where the change
    // went, in the scene's language, and goes away after a while.
    void applyResultLine()
    {
        Widget widget(modules->root());
        widget.checkDevice();
        QQuickItem *scene = sceneOf(widget);
        const auto result = [scene] { return scene->property("applyResultText").toString(); };

        widget.view()->ui_30H_SetColor(QVariantList{1, 2, 3});
        widget.view()->ui_08H_SetLEDType(1, 2, 3, 4, 5, 6, 7);
        QTRY_COMPARE(result(), QStringLiteral("Saved to P01 and sent to the keyboard."));

        ksim::unplug();
        widget.checkDevice();
        widget.view()->getGlobalStrings(QStringLiteral("042000"));
        widget.view()->ui_30H_SetColor(QVariantList{4, 5, 6});
        QTRY_VERIFY2(result().startsWith(QStringLiteral("In P01 gespeichert.")), qPrintable(result()));
        QTRY_VERIFY_WITH_TIMEOUT(result().isEmpty(), Widget::kApplyResultMs + 2000);
        widget.link().stopListener();
    }

    // The preview may run only while the window is on screen: hidden to the
    // tray or minimised, the colour page counts as not shown.
    void previewSeenOnlyWithTheWindow()
    {
        Widget widget(modules->root());
        QQuickItem *scene = sceneOf(widget);
        QObject *model = scene->findChild<QObject *>(QStringLiteral("main_T8"));
        QVERIFY(model);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        model->setProperty("curID", 2);
        QTRY_VERIFY(model->property("colorShown").toBool());
        widget.hide();
        QTRY_VERIFY(!model->property("colorShown").toBool());
        QVERIFY(!scene->property("windowShown").toBool());
        widget.showNormal();
        QTRY_VERIFY(model->property("colorShown").toBool());
    }

    // Changes made on the keyboard while the window is minimised are stored
    // at once, and read into the pages once, when the window shows again.
    void hiddenPagesReadTheLightingWhenShown()
    {
        Widget widget(modules->root());
        useRecorder(widget);
        widget.checkDevice();
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        widget.showMinimized();
        QTRY_VERIFY(widget.isMinimized());
        for (quint8 effect : {3, 4, 5}) {
            ksim::notify({effect, 2, 3, 4, 5, 6, 7});
            QTRY_COMPARE(widget.view()->profileStore()->ledType().value(0).toInt(), int(effect));
        }
        QCoreApplication::processEvents();
        QCOMPARE(callsOf(widget.view()), QStringList{});
        widget.showNormal();
        QTRY_COMPARE(callsOf(widget.view()), QStringList{"zzzMorvel"});
        QTest::qWait(2 * myQQuickView::kLedRefreshMs);
        QCOMPARE(callsOf(widget.view()), QStringList{"zzzMorvel"});
        widget.link().stopListener();
    }

    // The tray menu: Show, the profiles with the active one checked (a click
    // switches like the profile menu), About, Quit; in the scene's language.
    void trayMenuProfilesAndAbout()
    {
        Widget widget(modules->root());
        widget.checkDevice();
        QMenu *menu = widget.tray()->contextMenu();
        const auto entries = [menu] {
            emit menu->aboutToShow();
            QStringList texts;
            for (const QAction *a : menu->actions()) {
                if (!a->isSeparator())
                    texts << a->text() + (a->isChecked() ? QStringLiteral("*") : QString());
            }
            return texts;
        };
        QCOMPARE(entries(), (QStringList{"Show", "P01*", "P02", "P03", "P04", "P05", "About", "Quit"}));

        ksim::clearTraffic();
        emit menu->aboutToShow();
        menu->actions().at(3)->trigger();   // P02, after Show and a separator
        QTRY_COMPARE(int(ksim::state().activeProfile), 1);
        QCOMPARE(int(widget.view()->profileStore()->currentIndex()), 1);
        QCOMPARE(entries().at(2), QStringLiteral("P02*"));

        widget.view()->getGlobalStrings(QStringLiteral("042000"));
        QCOMPARE(entries().first(), QStringLiteral("Anzeigen"));
        QCOMPARE(entries().constLast(), QStringLiteral("Beenden"));

        widget.showAbout();
        QDialog *about = nullptr;
        QTRY_VERIFY((about = qobject_cast<QDialog *>(findTopLevel(QStringLiteral("aboutDialog")))));
        QCOMPARE(about->windowTitle(), QStringLiteral("Über Korvan Gaming Keyboard"));
        const auto field = [about](const char *name) {
            auto *label = about->findChild<QLabel *>(QLatin1String(name));
            return label ? label->text() : QStringLiteral("(missing)");
        };
        QCOMPARE(field("firmwareVersion"), QStringLiteral("01.23"));
        QCOMPARE(field("keyboardStatus"), QStringLiteral("Tastatur verbunden."));
        QCOMPARE(field("userFiles"), QFileInfo(widget.view()->userFilesRoot()).absoluteFilePath());
        // What korvanctl doctor says, on the clipboard for a report.
        auto *copy = about->findChild<QPushButton *>(QStringLiteral("copyDiagnostics"));
        QVERIFY(copy);
        QGuiApplication::clipboard()->clear();
        copy->click();
        const QString report = QGuiApplication::clipboard()->text();
        for (const char *check : {"keyboard", "udev-rule", "key-capture"})
            QVERIFY2(report.contains(QLatin1String(check)), qPrintable(report));
        widget.showAbout();   // one dialog, raised again
        QCOMPARE(findTopLevels(QStringLiteral("aboutDialog")), 1);
        about->close();
        widget.link().stopListener();
    }

    // Profiles by application: the tray's switch stays in the menu across its
    // refills, writes the rules file whole, follows a change from elsewhere,
    // and About says where the application in front comes from.
    void trayAndAboutOfProfilesByApplication()
    {
        Widget widget(modules->root());
        widget.checkDevice();
        ConfigService service(&widget);
        AppProfiles profiles(&widget, &service);
        QMenu *menu = widget.tray()->contextMenu();
        const auto toggle = [menu]() -> QAction * {
            emit menu->aboutToShow();
            for (QAction *a : menu->actions()) {
                if (a->objectName() == QLatin1String("trayAutomaticProfiles"))
                    return a;
            }
            return nullptr;
        };
        QVERIFY(toggle() && toggle()->isCheckable() && toggle()->isChecked());
        QCOMPARE(toggle()->text(), QStringLiteral("Profiles by application"));
        toggle()->trigger();
        QVERIFY(!profiles.automatic());
        FocusRules stored;
        QCOMPARE(focusrules::load(profiles.filePath(), &stored).state, focusrules::LoadResult::State::Read);
        QVERIFY(!stored.automatic);
        // From D-Bus or korvanctl: the tray shows it at its next opening.
        QVERIFY(!profiles.setAutomatic(true).isError());
        QVERIFY(toggle()->isChecked());
        QVERIFY(!profiles.setRule(QStringLiteral("firefox"), QString(), 3).isError());
        QCOMPARE(profiles.setRule(QStringLiteral("firefox"), QString(), 6).name, QLatin1String(ctlerr::kNoSuchProfile));
        QCOMPARE(profiles.removeRule(QStringLiteral("gimp")).name, QLatin1String(ctlerr::kNoSuchRule));

        widget.view()->getGlobalStrings(QStringLiteral("042000"));
        QCOMPARE(toggle()->text(), QStringLiteral("Profile nach Anwendung"));
        widget.showAbout();
        QDialog *about = nullptr;
        QTRY_VERIFY((about = qobject_cast<QDialog *>(findTopLevel(QStringLiteral("aboutDialog")))));
        auto *source = about->findChild<QLabel *>(QStringLiteral("focusSource"));
        QVERIFY(source);
        QVERIFY2(source->text().startsWith(QStringLiteral("Anwendung im Vordergrund: ")), qPrintable(source->text()));
        about->close();
        widget.link().stopListener();
    }

    // "Device removed" only when a keyboard that was open has gone; one that
    // never opened, or is still there but refuses the open, says why instead.
    void listenerTellsRemovalFromRefusal()
    {
        Widget widget(modules->root());
        MessageLog log(QtDebugMsg);
        ksim::faultOpenError(true);
        widget.checkDevice();
        QTest::qWait(700);
        QCOMPARE(log.all(), QStringList());

        ksim::clearFaults();
        widget.checkDevice();
        QTest::qWait(100);
        // Its permission taken away: the open handle still reads (as the
        // kernel's does), until the read fails and the open that follows
        // is refused.
        ksim::faultOpenError(true);
        ksim::unplug();
        ksim::plug();
        QTRY_VERIFY(log.contains(QStringLiteral("Keyboard found but not accessible")));
        QVERIFY(!log.contains(QStringLiteral("Device removed")));

        ksim::clearFaults();
        widget.checkDevice();
        QTest::qWait(100);
        ksim::unplug();
        QTRY_VERIFY(log.contains(QStringLiteral("Device removed")));
        widget.link().stopListener();
        QCOMPARE(log.all().filter(QStringLiteral("Device removed")).size(), 1);
    }

    void deviceChangesCoalesceIntoOneScan()
    {
        Widget widget(modules->root());
        widget.checkDevice();
        ksim::clearTraffic();
        QTimer &timer = widget.deviceCheckTimer();
        QCOMPARE(timer.interval(), Widget::kDeviceCheckDelayMs);
        QVERIFY(timer.isSingleShot());
        QVERIFY(!timer.isActive());

        // Every change restarts the wait, so a burst ends in one scan.
        emit widget.deviceChanges()->deviceChanged();
        QVERIFY(timer.isActive());
        for (int i = 0; i < 2; ++i) {
            QTest::qWait(100);
            const int left = timer.remainingTime();
            QVERIFY(left < Widget::kDeviceCheckDelayMs - 50);
            emit widget.deviceChanges()->deviceChanged();
            QVERIFY2(timer.remainingTime() > left, qPrintable(QString::number(timer.remainingTime())));
        }
        QCOMPARE(featureRequests(0x80), 0);

        // Its expiry scans once; nothing is left pending after it.
        timer.setInterval(1);   // restarts it; the 2048 ms were checked above
        QTRY_COMPARE(featureRequests(0x80), 1);
        QVERIFY(!timer.isActive());
        QCoreApplication::processEvents();
        QCOMPARE(featureRequests(0x80), 1);
        QCOMPARE(featureRequests(0xA1), 1);
    }

    void trayActivationRestores_data()
    {
        QTest::addColumn<int>("reason");
        QTest::addColumn<bool>("restores");
        QTest::newRow("single click") << int(QSystemTrayIcon::Trigger) << true;
        QTest::newRow("double click") << int(QSystemTrayIcon::DoubleClick) << true;
        QTest::newRow("middle click") << int(QSystemTrayIcon::MiddleClick) << false;
        QTest::newRow("context menu") << int(QSystemTrayIcon::Context) << false;
    }
    void trayActivationRestores()
    {
        QFETCH(int, reason);
        QFETCH(bool, restores);
        Widget widget(modules->root());
        widget.showNormal();
        widget.hide();   // as "-" leaves it where a tray shows the icon
        widget.trayIconActivated(QSystemTrayIcon::ActivationReason(reason));
        QCOMPARE(widget.isVisible(), restores);
        QVERIFY(!widget.isMinimized());

        widget.showMinimized();
        widget.trayIconActivated(QSystemTrayIcon::ActivationReason(reason));
        QCOMPARE(!widget.isMinimized(), restores);
    }

    void minimiseWithoutATrayKeepsTheWindowInTheTaskBar()
    {
        if (QSystemTrayIcon::isSystemTrayAvailable())
            QSKIP("this platform has a system tray");
        Widget widget(modules->root());
        widget.showNormal();
        controllerOf(widget)->onMinimize();
        QVERIFY(widget.isVisible());
        QVERIFY(widget.isMinimized());
    }

    void dragMovesByDeltas()
    {
        Widget widget(modules->root());
        widget.move(100, 100);
        widget.showNormal();
        const QPoint start = widget.pos();
        controllerOf(widget)->onXChanged(10);
        controllerOf(widget)->onYChanged(-5);
        // The scene's deltas are in its own units, drawn smaller on a small screen.
        const qreal scale = controllerOf(widget)->sceneScale();
        QCOMPARE(widget.pos(), start + QPoint(qRound(10 * scale), qRound(-5 * scale)));
    }

    void busyProtectionDisablesAndReenablesTheView()
    {
        Widget widget(modules->root());
        widget.showNormal();
        sceneOf(widget)->setVisible(true);
        controllerOf(widget)->setBusy(60000);
        QVERIFY(!widget.view()->isEnabled());
        QObject *busy = sceneOf(widget)->findChild<QObject *>(QStringLiteral("busyIndicator"));
        QVERIFY(busy && busy->property("visible").toBool());
        controllerOf(widget)->setBusy();
        QTRY_VERIFY(widget.view()->isEnabled());
        QTRY_VERIFY(!busy->property("visible").toBool());
    }

    // Between the window and the scene: a key that moves or presses the focus
    // is keyboard use (the scene's focus rings show) and reaches the scene,
    // but not while the scene captures keys; other keys always reach it; a
    // click ends keyboard use.
    void sceneKeysAndFocusRings_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("capturing");
        QTest::addColumn<bool>("reaches");
        QTest::addColumn<bool>("keyboardUse");
        QTest::newRow("Tab") << int(Qt::Key_Tab) << false << true << true;
        QTest::newRow("Space") << int(Qt::Key_Space) << false << true << true;
        QTest::newRow("Down") << int(Qt::Key_Down) << false << true << true;
        QTest::newRow("a letter") << int(Qt::Key_A) << false << true << false;
        QTest::newRow("Tab while capturing") << int(Qt::Key_Tab) << true << false << false;
        QTest::newRow("Return while capturing") << int(Qt::Key_Return) << true << false << false;
        QTest::newRow("Left while capturing") << int(Qt::Key_Left) << true << false << false;
        QTest::newRow("a letter while capturing") << int(Qt::Key_A) << true << true << false;
    }
    void sceneKeysAndFocusRings()
    {
        QFETCH(int, key);
        QFETCH(bool, capturing);
        QFETCH(bool, reaches);
        QFETCH(bool, keyboardUse);
        Widget widget(modules->root());
        QQuickItem *scene = showWithRecorder(widget);
        QVERIFY(scene);
        SceneSeam *seam = widget.view()->seam();
        seam->setFocusFromKeyboard(true);
        QTest::mouseClick(hostOf(widget), Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(!seam->focusFromKeyboard());

        seam->setCapturingKeys(capturing);
        QTest::keyClick(hostOf(widget), Qt::Key(key));
        QCOMPARE(callsOf(widget.view()).contains(QStringLiteral("key:%1").arg(key)), reaches);
        QCOMPARE(seam->focusFromKeyboard(), keyboardUse);
    }

    // The window's keys reach the scene as the seam's requests, and none
    // while the scene captures keys for a recording or a key box.
    void shortcutsReachTheScene_data()
    {
        QTest::addColumn<QKeySequence>("keys");
        QTest::addColumn<bool>("capturing");
        QTest::addColumn<QString>("call");   // empty: nothing reaches the scene
        QTest::newRow("Ctrl+S") << QKeySequence(Qt::CTRL | Qt::Key_S) << false << "saveAll";
        QTest::newRow("Esc") << QKeySequence(Qt::Key_Escape) << false << "escape";
        QTest::newRow("Ctrl+2") << QKeySequence(Qt::CTRL | Qt::Key_2) << false << "profileRequested:1";
        QTest::newRow("Ctrl+5, the last profile") << QKeySequence(Qt::CTRL | Qt::Key_5) << false
                                                  << "profileRequested:4";
        QTest::newRow("Ctrl+6, no such profile") << QKeySequence(Qt::CTRL | Qt::Key_6) << false << "";
        QTest::newRow("Ctrl+S while capturing") << QKeySequence(Qt::CTRL | Qt::Key_S) << true << "";
        QTest::newRow("Esc while capturing") << QKeySequence(Qt::Key_Escape) << true << "";
    }
    void shortcutsReachTheScene()
    {
        QFETCH(QKeySequence, keys);
        QFETCH(bool, capturing);
        QFETCH(QString, call);
        Widget widget(modules->root());
        QVERIFY(showWithRecorder(widget));
        widget.view()->seam()->setCapturingKeys(capturing);
        QTest::keySequence(hostOf(widget), keys);
        const QStringList calls = callsOf(widget.view()).filter(QRegularExpression("^(saveAll|escape|profile)"));
        QCOMPARE(calls, call.isEmpty() ? QStringList() : QStringList{call});
    }

    // The session's end asks the scene, which may hold it for edits.
    void sessionEndAsksTheScene()
    {
        Widget widget(modules->root());
        QVERIFY(showWithRecorder(widget));
        SceneSeam *seam = widget.view()->seam();
        QVERIFY(seam->askSessionEnd());
        QCOMPARE(callsOf(widget.view()).filter("sessionEnding").size(), 1);
        const auto hold = connect(seam, &SceneSeam::sessionEnding, seam, &SceneSeam::holdSessionEnd);
        QVERIFY(!seam->askSessionEnd());
        disconnect(hold);
        QVERIFY(seam->askSessionEnd());
    }

    // A write disables the view for a moment: the focus stays where it was,
    // with no Tab reaching the scene (which would show a ring after a click).
    void disablingKeepsTheSceneFocus()
    {
        Widget widget(modules->root());
        QQuickItem *scene = showWithRecorder(widget);
        QVERIFY(scene);
        QTest::mouseClick(hostOf(widget), Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(scene->hasActiveFocus());
        widget.view()->setEnabled(false);
        widget.view()->setEnabled(true);
        QVERIFY(!callsOf(widget.view()).contains(QStringLiteral("key:%1").arg(int(Qt::Key_Tab))));
        QVERIFY(!widget.view()->seam()->focusFromKeyboard());
        QVERIFY(hostOf(widget)->hasFocus());
        QVERIFY(scene->hasActiveFocus());
    }

    void hookCallbacksQueueSceneCalls()
    {
        Widget widget(modules->root());
        useRecorder(widget);
        QCOMPARE(Widget::keyboardHookCallback(0x04, 1, &widget), nullptr);
        Widget::keyboardHookCallback(0x04, 0, &widget);
        Widget::mouseHookCallback(0xF0, 1, 100, 200, &widget);
        Widget::keyboardHookCallback(0x05, 1, nullptr);
        Widget::mouseHookCallback(0xF1, 1, 1, 1, nullptr);
        QVERIFY(callsOf(widget.view()).isEmpty());   // queued, not direct
        QTRY_COMPARE(callsOf(widget.view()),
                     (QStringList{"detectKeyboard:true:4", "detectKeyboard:false:4",
                                  "detectMouse:true:240:100:200"}));
    }

    // Last: it runs the application's own event loop to its end.
    void quitEndsTheProgramThroughTheClosingScene_data()
    {
        QTest::addColumn<bool>("hidden");
        QTest::newRow("shown") << false;
        QTest::newRow("hidden in the tray") << true;
    }
    void quitEndsTheProgramThroughTheClosingScene()
    {
        QFETCH(bool, hidden);
        Widget widget(modules->root());
        widget.showNormal();
        widget.startUI();
        QTRY_VERIFY(sceneOf(widget)->isVisible());
        if (hidden)
            controllerOf(widget)->onMinimize();
        QCOMPARE(exitCodeOfQuit(widget), 0);
        QCOMPARE(sceneOf(widget)->height(), 0.0);
        QVERIFY(!widget.isVisible());
    }

private:
    std::unique_ptr<TempModules> modules;
};

QTEST_MAIN(TestWidget)
#include "tst_widget.moc"
