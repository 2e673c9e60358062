// The evdev source against the X11 source, side by side under Xvfb: the same
// keys, typed once through the X server (xdotool) and once as input_event
// records written into the simulated keyboard's input nodes (FIFOs listed by
// the preloaded simulator's libudev), must reach the hook procedures as the
// same calls and leave InputHooks with the same usages.
//
// Runs with LD_PRELOAD=libkorvan-sim.so and KORVAN_SIM_DIR set (see CMake).

#include "EvdevInputSource.h"
#include "InputHooks.h"
#include "InputSourceStatus.h"
#include "PlatformInputSource.h"
#include "X11InputSource.h"

#include <QGuiApplication>
#include <QFile>
#include <QProcess>
#include <QtTest>

#include <libudev.h>
#include <linux/input.h>

#include <fcntl.h>
#include <sys/time.h>
#include <unistd.h>

#include <memory>
#include <vector>

namespace {

// Every wait for the X server, a tool or a record uses this bound.
constexpr int kTimeoutMs = 20000;
// The simulated keyboard's USB ids; the evdev source and the probes look for nodes with these ids.
const QList<UsbId> kKorvan{{0x04d9, 0xa1cd}};

// One procedure call as the Tap saw it. For mouse calls, x and y are stored cast to quint32, so
// they compare bit for bit.
struct Call
{
    char kind; // 'k' keyboardProc, 'm' mouseProc
    quintptr wParam;
    quint32 a; // scan code, or x
    quint32 b; // flags, or y
    friend bool operator==(const Call &l, const Call &r)
    {
        return l.kind == r.kind && l.wParam == r.wParam && l.a == r.a && l.b == r.b;
    }
};

// One callback from InputHooks: usage or button code, down as 1 or 0, and the pointer position,
// which key reports leave at 0.
struct Report
{
    int code;
    int down;
    int x;
    int y;
    friend bool operator==(const Report &l, const Report &r)
    {
        return l.code == r.code && l.down == r.down && l.x == r.x && l.y == r.y;
    }
};

using Calls = std::vector<Call>;
using Reports = std::vector<Report>;

// The context is the Tap's Reports, which gets each callback in arrival order.
void *onKey(unsigned char usage, unsigned char down, void *context)
{
    static_cast<Reports *>(context)->push_back({usage, down, 0, 0});
    return nullptr;
}

void *onButton(unsigned char button, unsigned char down, int x, int y, void *context)
{
    static_cast<Reports *>(context)->push_back({button, down, x, y});
    return nullptr;
}

// Between a source and InputHooks: keeps every procedure call, then hands it on.
struct Tap final : InputSink
{
    // Each side has its own InputHooks, so the X11 and evdev results never mix.
    InputHooks hooks;
    Calls calls;
    Reports reports;
    Tap()
    {
        hooks.installHooks(true); // no source: only the maps are built
        hooks.setKeyboardCallback(&onKey, &reports);
        hooks.setMouseCallback(&onButton, &reports);
    }
    void keyboardProc(int code, quintptr wParam, quint32 scan, quint32 flags) override
    {
        calls.push_back({'k', wParam, scan, flags});
        hooks.keyboardProc(code, wParam, scan, flags);
    }
    void mouseProc(int code, quintptr wParam, int x, int y) override
    {
        calls.push_back({'m', wParam, quint32(x), quint32(y)});
        hooks.mouseProc(code, wParam, x, y);
    }
};

// One step of a row: evdev code, pressed or not.
struct Step
{
    int code;
    bool down;
};
using Steps = QList<Step>;

// F12 is typed after every row. Its release, reported as usage 0x45, shows that all earlier
// records were handled, because each source delivers in order.
const Step kMarkerDown{KEY_F12, true};
const Step kMarkerUp{KEY_F12, false};
const Report kMarkerRelease{0x45, 0, 0, 0};

// A row is done once this count reaches one.
int markerReleases(const Reports &r)
{
    return int(std::count(r.begin(), r.end(), kMarkerRelease));
}

// Media keys and the three main buttons are written to the keyboard's second node and everything
// else to the first; typeEvdev uses this to pick the FIFO.
bool isMediaOrButton(int code)
{
    return code == KEY_MUTE || code == KEY_VOLUMEDOWN || code == KEY_VOLUMEUP
           || code == KEY_PLAYPAUSE || code == KEY_NEXTSONG || code == KEY_PREVIOUSSONG
           || code == KEY_STOPCD || code == BTN_LEFT || code == BTN_RIGHT || code == BTN_MIDDLE;
}

} // namespace

Q_DECLARE_METATYPE(Steps)

namespace QTest {
// QCOMPARE prints mismatched vectors through these. QTest frees the returned string with delete[],
// hence qstrdup.
template<>
char *toString(const Calls &calls)
{
    QByteArray t;
    for (const Call &c : calls)
        t += QByteArray(1, c.kind) + QByteArray::number(qulonglong(c.wParam), 16) + ':'
             + QByteArray::number(c.a, 16) + '/' + QByteArray::number(c.b, 16) + ' ';
    return qstrdup(t.constData());
}
template<>
char *toString(const Reports &reports)
{
    QByteArray t;
    for (const Report &r : reports)
        t += QByteArray::number(r.code, 16) + (r.down ? "v" : "^") + '(' + QByteArray::number(r.x)
             + ',' + QByteArray::number(r.y) + ") ";
    return qstrdup(t.constData());
}
} // namespace QTest

class tst_HooksEvdev : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void findsOnlyTheKeyboardsNodes();
    void sameCallsAsX11_data();
    void sameCallsAsX11();
    void buttonsFromTheKeyboardsNodes();
    void splitRecordIsJoined();
    void followsUnplugAndPlug();
    void callbackMayRemoveHooks();

private:
    void run(const QStringList &program);
    void typeX11(const Steps &steps);
    void typeEvdev(const Steps &steps);
    void writeRecord(int node, int type, int code, int value, int bytesFrom = 0, int bytesTo = 24);

    QString m_simDir;
    QString m_build;
    Tap m_x11;
    Tap m_evdev;
    std::unique_ptr<InputSource> m_x11Source;
    std::unique_ptr<InputSource> m_evdevSource;
    // Write ends of the two simulated node FIFOs, -1 until opened.
    int m_fifo[2] = {-1, -1};
};

// Runs a tool to its end. A timeout, a crash or a nonzero exit fails the test, showing the command
// line and its stderr.
void tst_HooksEvdev::run(const QStringList &program)
{
    QProcess p;
    p.start(program.first(), program.mid(1));
    QVERIFY2(p.waitForFinished(kTimeoutMs), qPrintable(program.join(' ')));
    QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0,
             qPrintable(program.join(' ') + ": " + p.readAllStandardError()));
}

void tst_HooksEvdev::initTestCase()
{
    m_simDir = qEnvironmentVariable("KORVAN_SIM_DIR");
    m_build = qEnvironmentVariable("KORVAN_BUILD_DIR");
    QVERIFY2(!m_simDir.isEmpty() && qEnvironmentVariable("LD_PRELOAD").contains("korvan-sim"),
             "run with the simulated keyboard preloaded");
    // Only this process is the simulated keyboard's host; the tools it starts are not.
    qunsetenv("LD_PRELOAD");
    // The X11 source needs the xcb platform, as under Xvfb.
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));

    m_x11Source = createX11InputSource();
    m_evdevSource = createEvdevInputSource(kKorvan);
    // Both sources start before the FIFOs are opened, because a nonblocking write-only open of a
    // FIFO fails unless a reader already holds it.
    QVERIFY(m_x11Source->start(m_x11));
    QVERIFY(m_evdevSource->start(m_evdev));
    QVERIFY(m_evdevSource->isActive());

    // Node 0 and node 1 are event-ksim0 and event-ksim1 in the simulator's directory.
    for (int node = 0; node < 2; ++node) {
        const QByteArray path = QFile::encodeName(m_simDir + "/event-ksim" + QString::number(node));
        m_fifo[node] = ::open(path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        QVERIFY2(m_fifo[node] >= 0, path.constData());
    }
}

void tst_HooksEvdev::cleanupTestCase()
{
    // The sources stop before the write ends are closed.
    m_evdevSource.reset();
    m_x11Source.reset();
    for (int fd : m_fifo) {
        if (fd >= 0)
            ::close(fd);
    }
}

// bytesFrom and bytesTo choose a slice of the record, so one record can be written in two pieces.
// The default 24 covers the whole record when timeval takes 16 bytes.
void tst_HooksEvdev::writeRecord(int node, int type, int code, int value, int bytesFrom, int bytesTo)
{
    input_event e = {};
    ::gettimeofday(&e.time, nullptr);
    e.type = quint16(type);
    e.code = quint16(code);
    e.value = value;
    const char *bytes = reinterpret_cast<const char *>(&e);
    const ssize_t want = bytesTo - bytesFrom;
    // A short write fails the test, since a partial record would shift every later one.
    QCOMPARE(::write(m_fifo[node], bytes + bytesFrom, size_t(want)), want);
}

void tst_HooksEvdev::typeEvdev(const Steps &steps)
{
    int last = -1;
    for (const Step &s : steps) {
        const int node = isMediaOrButton(s.code) ? 1 : 0;
        // Two nodes are two streams, read in either order: one is let
        // through before the other starts.
        if (last >= 0 && node != last)
            QTest::qWait(150);
        last = node;
        // Each key record is followed by a SYN_REPORT; value 1 is down and 0 is up.
        writeRecord(node, EV_KEY, s.code, s.down ? 1 : 0);
        writeRecord(node, EV_SYN, SYN_REPORT, 0);
    }
}

void tst_HooksEvdev::typeX11(const Steps &steps)
{
    QStringList args;
    for (const Step &s : steps)
        args << (s.down ? "keydown" : "keyup") << QString::number(s.code + 8);
    run(QStringList{"xdotool"} + args);
}

void tst_HooksEvdev::findsOnlyTheKeyboardsNodes()
{
    const InputSourceStatus status = currentInputSourceStatus();
    QCOMPARE(status.kind, InputSourceKind::Evdev);
    QCOMPARE(status.access, InputSourceStatus::Access::Reading);
    // Exactly the simulated keyboard's two nodes, in order, and none of the machine's own.
    QCOMPARE(status.nodes, (QStringList{m_simDir + "/event-ksim0", m_simDir + "/event-ksim1"}));
    // Another keyboard's ids find nothing, not even the machine's own nodes.
    udev *context = udev_new();
    QVERIFY(findKeyboardEventNodes(context, {{0x046d, 0xc31c}}).isEmpty());
    // With several ids, the nodes of any matching id are returned.
    QCOMPARE(findKeyboardEventNodes(context, {{0x046d, 0xc31c}, {0x04d9, 0xa1cd}}), status.nodes);
    udev_unref(context);

    // A diagnosis finds the same without disturbing the running capture.
    const InputSourceStatus probed = probeInputSource(QStringLiteral("evdev"), kKorvan);
    QCOMPARE(probed.kind, InputSourceKind::Evdev);
    QCOMPARE(probed.access, InputSourceStatus::Access::Reading);
    QCOMPARE(probed.nodes, status.nodes);
    // The probe's reason names the command-line option that selects this source.
    QVERIFY(probed.reason.contains(QLatin1String("--input-source=evdev")));
    QCOMPARE(probeInputSource(QStringLiteral("evdev"), {{0x046d, 0xc31c}}).access,
             InputSourceStatus::Access::NoNodes);
    // An empty source name gives the X11 kind.
    QCOMPARE(probeInputSource(QString(), kKorvan).kind, InputSourceKind::X11);
    // Probing left the running status as it was.
    QCOMPARE(currentInputSourceStatus(), status);
}

void tst_HooksEvdev::sameCallsAsX11_data()
{
    QTest::addColumn<Steps>("steps");
    QTest::addColumn<Reports>("usages"); // what InputHooks reports, marker left out

    auto tap = [](int code) { return Steps{{code, true}, {code, false}}; };
    // Each key tap should come back as a down and then an up of its usage.
    auto both = [](int usage) { return Reports{{usage, 1, 0, 0}, {usage, 0, 0, 0}}; };
    QTest::newRow("A") << tap(KEY_A) << both(0x04);
    QTest::newRow("Q") << tap(KEY_Q) << both(0x14);
    QTest::newRow("M") << tap(KEY_M) << both(0x10);
    QTest::newRow("left Shift") << tap(KEY_LEFTSHIFT) << both(0xE1);
    QTest::newRow("right Shift") << tap(KEY_RIGHTSHIFT) << both(0xE5);
    QTest::newRow("left Ctrl") << tap(KEY_LEFTCTRL) << both(0xE0);
    QTest::newRow("right Ctrl") << tap(KEY_RIGHTCTRL) << both(0xE4);
    QTest::newRow("left Windows") << tap(KEY_LEFTMETA) << both(0xE3);
    // No report on either side, though the procedure calls are still compared.
    QTest::newRow("right Windows (never reported)") << tap(KEY_RIGHTMETA) << Reports{};
    QTest::newRow("keypad 7") << tap(KEY_KP7) << both(0x5F);
    QTest::newRow("keypad Enter") << tap(KEY_KPENTER) << both(0x58);
    QTest::newRow("main Enter") << tap(KEY_ENTER) << both(0x28);
    QTest::newRow("keypad /") << tap(KEY_KPSLASH) << both(0x54);
    QTest::newRow("keypad *") << tap(KEY_KPASTERISK) << both(0x55);
    QTest::newRow("Num Lock") << tap(KEY_NUMLOCK) << both(0x53);
    QTest::newRow("Home") << tap(KEY_HOME) << both(0x4A);
    QTest::newRow("Up") << tap(KEY_UP) << both(0x52);
    QTest::newRow("Delete") << tap(KEY_DELETE) << both(0x4C);
    QTest::newRow("Print Screen") << tap(KEY_SYSRQ) << both(0x46);
    QTest::newRow("Pause") << tap(KEY_PAUSE) << both(0x48);
    // Media keys go through node 1 and must give the same procedure calls as X11, while InputHooks
    // reports nothing for them.
    QTest::newRow("Mute (seen, not reported)") << tap(KEY_MUTE) << Reports{};
    QTest::newRow("Volume up (seen, not reported)") << tap(KEY_VOLUMEUP) << Reports{};
    QTest::newRow("Play/Pause (seen, not reported)") << tap(KEY_PLAYPAUSE) << Reports{};
    // Held modifiers do not change the usages reported for other keys.
    QTest::newRow("left Alt held over Print and A")
        << Steps{{KEY_LEFTALT, true}, {KEY_SYSRQ, true}, {KEY_SYSRQ, false},
                 {KEY_A, true}, {KEY_A, false}, {KEY_LEFTALT, false}}
        << Reports{{0xE2, 1, 0, 0}, {0x46, 1, 0, 0}, {0x46, 0, 0, 0},
                   {0x04, 1, 0, 0}, {0x04, 0, 0, 0}, {0xE2, 0, 0, 0}};
    QTest::newRow("right Alt with Shift")
        << Steps{{KEY_RIGHTALT, true}, {KEY_LEFTSHIFT, true}, {KEY_LEFTSHIFT, false},
                 {KEY_RIGHTALT, false}}
        << Reports{{0xE6, 1, 0, 0}, {0xE1, 1, 0, 0}, {0xE1, 0, 0, 0}, {0xE6, 0, 0, 0}};
    // The node gets three downs, and InputHooks reports one.
    QTest::newRow("auto-repeat gives one down")
        << Steps{{KEY_S, true}, {KEY_S, true}, {KEY_S, true}, {KEY_S, false}} << both(0x16);
}

void tst_HooksEvdev::sameCallsAsX11()
{
    QFETCH(Steps, steps);
    QFETCH(Reports, usages);
    m_x11.calls.clear();
    m_x11.reports.clear();
    m_evdev.calls.clear();
    m_evdev.reports.clear();

    Steps all = steps;
    // The marker goes last, so its release shows that the whole row was handled.
    all << kMarkerDown << kMarkerUp;
    // The X server collapses a repeated key-down of an already held key, as
    // does InputHooks: the repeat is only sent to the node.
    Steps x11Steps;
    for (const Step &s : all) {
        // Drops a down that follows a down of the same key.
        if (x11Steps.isEmpty() || !(s.down && x11Steps.last().down && x11Steps.last().code == s.code))
            x11Steps << s;
    }
    typeX11(x11Steps);
    typeEvdev(all);
    // Waits for the marker on both sides before comparing, so no late report is missed.
    QTRY_VERIFY_WITH_TIMEOUT(markerReleases(m_x11.reports) >= 1, kTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(markerReleases(m_evdev.reports) >= 1, kTimeoutMs);

    Reports expected = usages;
    expected.push_back({0x45, 1, 0, 0});
    expected.push_back(kMarkerRelease);
    QCOMPARE(m_evdev.reports, expected);
    QCOMPARE(m_x11.reports, expected);
    // The procedures see the same calls, repeats aside.
    Calls evdevCalls;
    for (const Call &c : m_evdev.calls) {
        // Drops an evdev call that repeats the one before when its wParam is 0x100 or 0x104, so
        // the extra downs of the auto-repeat row do not count against X11.
        if (evdevCalls.empty() || !(c == evdevCalls.back() && (c.wParam == 0x100 || c.wParam == 0x104)))
            evdevCalls.push_back(c);
    }
    QCOMPARE(evdevCalls, m_x11.calls);
}

void tst_HooksEvdev::buttonsFromTheKeyboardsNodes()
{
    m_evdev.reports.clear();
    // Button reports carry the pointer position from X, so the pointer is moved first and every
    // report reads 120, 230.
    run({"xdotool", "mousemove", "120", "230"});
    // Left, right and middle report as 0xF0, 0xF1 and 0xF2. Records with no SYN_REPORT after them
    // are reported too.
    writeRecord(1, EV_KEY, BTN_LEFT, 1);
    writeRecord(1, EV_SYN, SYN_REPORT, 0);
    writeRecord(1, EV_KEY, BTN_RIGHT, 1);
    writeRecord(1, EV_KEY, BTN_RIGHT, 0);
    writeRecord(1, EV_KEY, BTN_MIDDLE, 1);
    writeRecord(1, EV_KEY, BTN_SIDE, 1); // extra buttons are not reported
    writeRecord(1, EV_KEY, BTN_LEFT, 0);
    // Five reports are expected. The short wait lets a sixth one, such as one for BTN_SIDE, show
    // up before the compare.
    QTRY_VERIFY_WITH_TIMEOUT(m_evdev.reports.size() >= 5, kTimeoutMs);
    QTest::qWait(100);
    QCOMPARE(m_evdev.reports, (Reports{{0xF0, 1, 120, 230}, {0xF1, 1, 120, 230}, {0xF1, 0, 120, 230},
                                       {0xF2, 1, 120, 230}, {0xF0, 0, 120, 230}}));
}

void tst_HooksEvdev::splitRecordIsJoined()
{
    m_evdev.reports.clear();
    // Only the first 10 bytes of the record are written, and no report may come from this partial
    // record.
    writeRecord(0, EV_KEY, KEY_D, 1, 0, 10);
    QTest::qWait(200);
    QVERIFY(m_evdev.reports.empty());
    // The other 14 bytes complete the record, and that down and the following up are reported as
    // usage 0x07.
    writeRecord(0, EV_KEY, KEY_D, 1, 10, 24);
    writeRecord(0, EV_KEY, KEY_D, 0);
    QTRY_VERIFY_WITH_TIMEOUT(m_evdev.reports.size() >= 2, kTimeoutMs);
    QCOMPARE(m_evdev.reports, (Reports{{0x07, 1, 0, 0}, {0x07, 0, 0, 0}}));
}

void tst_HooksEvdev::followsUnplugAndPlug()
{
    const QString simctl = m_build + "/korvan-simctl";
    // Unplugging removes the nodes; the source must notice and report NoNodes with no nodes
    // listed.
    run({simctl, "--dir", m_simDir, "unplug"});
    QTRY_COMPARE_WITH_TIMEOUT(currentInputSourceStatus().access,
                              InputSourceStatus::Access::NoNodes, kTimeoutMs);
    QVERIFY(currentInputSourceStatus().nodes.isEmpty());
    QVERIFY(currentInputSourceStatus().text().contains("plugged in"));
    // An unplugged keyboard types nothing, and says so; an unknown key is refused.
    for (const QStringList &args : {QStringList{"type", "a"}, QStringList{"type", "nosuchkey"}}) {
        QProcess p;
        p.start(simctl, QStringList{"--dir", m_simDir} + args);
        QVERIFY(p.waitForFinished(kTimeoutMs));
        QVERIFY(p.exitCode() != 0);
        const QByteArray err = p.readAllStandardError();
        QVERIFY2(err.contains(args[1] == "a" ? "unplugged" : "unknown key"), err.constData());
    }
    // After plug the source reopens both nodes without a restart.
    run({simctl, "--dir", m_simDir, "plug"});
    QTRY_COMPARE_WITH_TIMEOUT(currentInputSourceStatus().access,
                              InputSourceStatus::Access::Reading, kTimeoutMs);
    QCOMPARE(currentInputSourceStatus().nodes.size(), 2);

    // Keys typed with korvan-simctl arrive through the reopened nodes.
    m_evdev.reports.clear();
    // b and keypad 1 should come back as usages 0x05 and 0x59, each down then up.
    run({simctl, "--dir", m_simDir, "type", "b", "kp1"});
    QTRY_VERIFY_WITH_TIMEOUT(m_evdev.reports.size() >= 4, kTimeoutMs);
    QCOMPARE(m_evdev.reports,
             (Reports{{0x05, 1, 0, 0}, {0x05, 0, 0, 0}, {0x59, 1, 0, 0}, {0x59, 0, 0, 0}}));
}

void tst_HooksEvdev::callbackMayRemoveHooks()
{
    struct Remover
    {
        InputHooks hooks;
        Reports reports;
    };
    // Static so that the captureless lambda, which must convert to a plain function pointer, can
    // reach it.
    static Remover r;
    r.hooks.setSource(createEvdevInputSource(kKorvan));
    r.hooks.setKeyboardCallback(
        [](unsigned char usage, unsigned char down, void *) -> void * {
            r.reports.push_back({usage, down, 0, 0});
            // Removing the hooks inside the first callback stops all further reports, including
            // G's release and both H records.
            r.hooks.removeHooks();
            return nullptr;
        },
        nullptr);
    // A FIFO has one reader per record: the tap's source steps aside.
    m_evdevSource->stop();
    QVERIFY(r.hooks.installHooks(true));
    typeEvdev({{KEY_G, true}, {KEY_G, false}, {KEY_H, true}, {KEY_H, false}});
    QTRY_VERIFY_WITH_TIMEOUT(!r.reports.empty(), kTimeoutMs);
    // Gives the remaining records time to arrive, so any late report would show in the compare.
    QTest::qWait(300);
    QCOMPARE(r.reports, (Reports{{0x0A, 1, 0, 0}}));
    // After the callback the hooks count as removed.
    QVERIFY(!r.hooks.isInstalled());
}

QTEST_MAIN(tst_HooksEvdev)
#include "tst_hooks_evdev.moc"
