// Global capture under a real X server (Xvfb): keys and buttons sent with
// xdotool while a window of another client has the focus must reach the
// callbacks once down and once up, with HID usages and pointer positions.

#include "InputHooks.h"
#include "PlatformInputSource.h"

#include <QGuiApplication>
#include <QProcess>
#include <QThread>
#include <QtTest>

#include <algorithm>
#include <memory>
#include <vector>

#include <X11/Xlib.h>

namespace {

struct KeyReport
{
    int usage;
    int down;
    friend bool operator==(const KeyReport &a, const KeyReport &b)
    {
        return a.usage == b.usage && a.down == b.down;
    }
};

struct ButtonReport
{
    int button;
    int down;
    int x;
    int y;
    friend bool operator==(const ButtonReport &a, const ButtonReport &b)
    {
        return a.button == b.button && a.down == b.down && a.x == b.x && a.y == b.y;
    }
};

using Keys = std::vector<KeyReport>;
using Buttons = std::vector<ButtonReport>;

struct Recorder
{
    Keys keys;
    Buttons buttons;
    bool offGuiThread = false;
    InputHooks *removeOnFirstEvent = nullptr;
};

void *recordKey(unsigned char usage, unsigned char isDown, void *context)
{
    auto *rec = static_cast<Recorder *>(context);
    rec->offGuiThread |= QThread::currentThread() != qApp->thread();
    rec->keys.push_back({usage, isDown});
    if (rec->removeOnFirstEvent)
        std::exchange(rec->removeOnFirstEvent, nullptr)->removeHooks();
    return nullptr;
}

void *recordButton(unsigned char button, unsigned char isDown, int x, int y, void *context)
{
    auto *rec = static_cast<Recorder *>(context);
    rec->offGuiThread |= QThread::currentThread() != qApp->thread();
    rec->buttons.push_back({button, isDown, x, y});
    return nullptr;
}

// Installed capture with its own recorder.
struct Capture
{
    InputHooks hooks;
    Recorder rec;
    Capture() { hooks.setSource(createPlatformInputSource(QStringLiteral("x11"))); }
    bool install()
    {
        hooks.setKeyboardCallback(&recordKey, &rec);
        hooks.setMouseCallback(&recordButton, &rec);
        return hooks.installHooks(true);
    }
};

constexpr int kMarkerKeycode = 38; // A, sent after a key to know its events are all in
const Keys kMarker{{0x04, 1}, {0x04, 0}};
constexpr int kTimeoutMs = 20000;

// Releases of the marker key: once all of them are in, so is everything sent before.
int markerReleases(const Keys &keys)
{
    return int(std::count(keys.begin(), keys.end(), kMarker.back()));
}

} // namespace

Q_DECLARE_METATYPE(Keys)

namespace QTest {
template<>
char *toString(const Keys &keys)
{
    QByteArray text;
    for (const KeyReport &k : keys)
        text += QByteArray::number(k.usage, 16) + (k.down ? "v " : "^ ");
    return qstrdup(text.constData());
}
template<>
char *toString(const Buttons &buttons)
{
    QByteArray text;
    for (const ButtonReport &b : buttons)
        text += QByteArray::number(b.button, 16) + (b.down ? "v" : "^") + '('
                + QByteArray::number(b.x) + ',' + QByteArray::number(b.y) + ") ";
    return qstrdup(text.constData());
}
} // namespace QTest

class tst_HooksX11 : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void everyKeyOnce_data();
    void everyKeyOnce();
    void heldKeyGivesOneDownOneUp();
    void buttonsWithPositions_data();
    void buttonsWithPositions();
    void wheelAndExtraButtonsIgnored();
    void reinstallDoesNotDuplicate();
    void removeStopsCapture();
    void callbackMayRemoveHooks();
    void survivesLossOfItsServer();
    void processWideInstanceLeftInstalled(); // last: it outlives the test run

private:
    void xdotool(const QStringList &args);
    void keyThenMarker(const QString &key);

    Display *m_other = nullptr; // another client, owning the focused window
    Window m_window = 0;
    std::unique_ptr<Capture> m_capture;
};

void tst_HooksX11::xdotool(const QStringList &args)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), args);
    QVERIFY2(process.waitForFinished(kTimeoutMs), qPrintable(args.join(' ')));
    QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
             qPrintable(args.join(' ') + ": " + process.readAllStandardError()));
}

void tst_HooksX11::keyThenMarker(const QString &key)
{
    xdotool({"key", key, QString::number(kMarkerKeycode)});
}

void tst_HooksX11::initTestCase()
{
    QVERIFY2(!qEnvironmentVariableIsEmpty("DISPLAY"), "run under tests/support/with-xvfb");
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));

    m_other = XOpenDisplay(nullptr);
    QVERIFY(m_other);
    const Window root = DefaultRootWindow(m_other);
    m_window = XCreateSimpleWindow(m_other, root, 0, 0, 640, 480, 0, 0, 0);
    XMapWindow(m_other, m_window);
    XSync(m_other, False);
    xdotool({"windowfocus", "--sync", QString::number(m_window)});
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(m_other, &focus, &revert);
    QCOMPARE(focus, m_window);
}

void tst_HooksX11::cleanupTestCase()
{
    if (m_other)
        XCloseDisplay(m_other);
}

void tst_HooksX11::init()
{
    m_capture = std::make_unique<Capture>();
    QVERIFY(m_capture->install());
    QVERIFY(m_capture->hooks.isInstalled());
}

void tst_HooksX11::cleanup()
{
    if (m_capture)
        QVERIFY(!m_capture->rec.offGuiThread);
    m_capture.reset();
}

void tst_HooksX11::everyKeyOnce_data()
{
    QTest::addColumn<int>("evdev");
    QTest::addColumn<int>("usage"); // 0: never reported

    struct Row
    {
        const char *name;
        int evdev;
        int usage;
    };
    // Every key of a full-size ISO keyboard, by evdev code (X keycode - 8),
    // with the usage that the maps give it for layoutFlag = true.
    const Row rows[] = {
        {"Escape", 1, 0x29},       {"1", 2, 0x1E},          {"2", 3, 0x1F},
        {"3", 4, 0x20},            {"4", 5, 0x21},          {"5", 6, 0x22},
        {"6", 7, 0x23},            {"7", 8, 0x24},          {"8", 9, 0x25},
        {"9", 10, 0x26},           {"0", 11, 0x27},         {"minus", 12, 0x2D},
        {"equal", 13, 0x2E},       {"BackSpace", 14, 0x2A}, {"Tab", 15, 0x2B},
        {"q", 16, 0x14},           {"w", 17, 0x1A},         {"e", 18, 0x08},
        {"r", 19, 0x15},           {"t", 20, 0x17},         {"y", 21, 0x1C},
        {"u", 22, 0x18},           {"i", 23, 0x0C},         {"o", 24, 0x12},
        {"p", 25, 0x13},           {"bracketleft", 26, 0x2F}, {"bracketright", 27, 0x30},
        {"Return", 28, 0x28},      {"Control_L", 29, 0xE0}, {"a", 30, 0x04},
        {"s", 31, 0x16},           {"d", 32, 0x07},         {"f", 33, 0x09},
        {"g", 34, 0x0A},           {"h", 35, 0x0B},         {"j", 36, 0x0D},
        {"k", 37, 0x0E},           {"l", 38, 0x0F},         {"semicolon", 39, 0x33},
        {"apostrophe", 40, 0x34},  {"grave", 41, 0x35},     {"Shift_L", 42, 0xE1},
        {"backslash", 43, 0x32},   {"z", 44, 0x1D},         {"x", 45, 0x1B},
        {"c", 46, 0x06},           {"v", 47, 0x19},         {"b", 48, 0x05},
        {"n", 49, 0x11},           {"m", 50, 0x10},         {"comma", 51, 0x36},
        {"period", 52, 0x37},      {"slash", 53, 0x38},     {"Shift_R", 54, 0xE5},
        {"KP_Multiply", 55, 0x55}, {"Alt_L", 56, 0xE2},     {"space", 57, 0x2C},
        {"Caps_Lock", 58, 0x39},   {"F1", 59, 0x3A},        {"F2", 60, 0x3B},
        {"F3", 61, 0x3C},          {"F4", 62, 0x3D},        {"F5", 63, 0x3E},
        {"F6", 64, 0x3F},          {"F7", 65, 0x40},        {"F8", 66, 0x41},
        {"F9", 67, 0x42},          {"F10", 68, 0x43},       {"Num_Lock", 69, 0x53},
        {"Scroll_Lock", 70, 0x47}, {"KP_7", 71, 0x5F},      {"KP_8", 72, 0x60},
        {"KP_9", 73, 0x61},        {"KP_Subtract", 74, 0x56}, {"KP_4", 75, 0x5C},
        {"KP_5", 76, 0x5D},        {"KP_6", 77, 0x5E},      {"KP_Add", 78, 0x57},
        {"KP_1", 79, 0x59},        {"KP_2", 80, 0x5A},      {"KP_3", 81, 0x5B},
        {"KP_0", 82, 0x62},        {"KP_Decimal", 83, 0x63}, {"less (102nd)", 86, 0x64},
        {"F11", 87, 0x44},         {"F12", 88, 0x45},       {"KP_Enter", 96, 0x58},
        {"Control_R", 97, 0xE4},   {"KP_Divide", 98, 0x54}, {"Print", 99, 0x46},
        {"Alt_R", 100, 0xE6},      {"Home", 102, 0x4A},     {"Up", 103, 0x52},
        {"Prior", 104, 0x4B},      {"Left", 105, 0x50},     {"Right", 106, 0x4F},
        {"End", 107, 0x4D},        {"Down", 108, 0x51},     {"Next", 109, 0x4E},
        {"Insert", 110, 0x49},     {"Delete", 111, 0x4C},   {"Pause", 119, 0x48},
        {"Super_L", 125, 0xE3},    {"Super_R", 126, 0},     {"Menu", 127, 0x65},
        {"F23", 193, 0x72},        {"F13 (no entry)", 183, 0}, {"Mute (no entry)", 113, 0},
    };
    for (const Row &row : rows)
        QTest::newRow(row.name) << row.evdev << row.usage;
}

void tst_HooksX11::everyKeyOnce()
{
    QFETCH(int, evdev);
    QFETCH(int, usage);

    // Raw keycodes, not keysyms: xdotool would send a keysym from whichever
    // keycode it finds first. Keycode 9 reads as the keysym "9", so Escape
    // goes by name (it has one keycode only).
    const int keycode = evdev + 8;
    const QString key = keycode < 10 ? QStringLiteral("Escape") : QString::number(keycode);
    keyThenMarker(key);

    Keys expected;
    if (usage != 0)
        expected = {{usage, 1}, {usage, 0}};
    expected.insert(expected.end(), kMarker.begin(), kMarker.end());
    const Keys &got = m_capture->rec.keys;
    QTRY_VERIFY_WITH_TIMEOUT(markerReleases(got) >= markerReleases(expected), kTimeoutMs);
    QCOMPARE(got, expected);
}

void tst_HooksX11::heldKeyGivesOneDownOneUp()
{
    const Keys &got = m_capture->rec.keys;
    xdotool({"keydown", "39"}); // S
    QTRY_VERIFY_WITH_TIMEOUT(!got.empty(), kTimeoutMs);
    QTest::qWait(900); // past the server's auto-repeat delay
    xdotool({"keyup", "39"});
    xdotool({"key", QString::number(kMarkerKeycode)});
    QTRY_VERIFY_WITH_TIMEOUT(got.size() >= 4, kTimeoutMs);
    QCOMPARE(got, (Keys{{0x16, 1}, {0x16, 0}, {0x04, 1}, {0x04, 0}}));
}

void tst_HooksX11::buttonsWithPositions_data()
{
    QTest::addColumn<int>("xButton");
    QTest::addColumn<int>("code");
    QTest::newRow("left") << 1 << 0xF0;
    QTest::newRow("middle") << 2 << 0xF2;
    QTest::newRow("right") << 3 << 0xF1;
}

void tst_HooksX11::buttonsWithPositions()
{
    QFETCH(int, xButton);
    QFETCH(int, code);

    const Buttons &got = m_capture->rec.buttons;
    // The release is reported where it happens, after a drag.
    xdotool({"mousemove", "100", "200", "mousedown", QString::number(xButton)});
    QTRY_VERIFY_WITH_TIMEOUT(got.size() >= 1, kTimeoutMs);
    xdotool({"mousemove", "333", "444", "mouseup", QString::number(xButton)});
    QTRY_VERIFY_WITH_TIMEOUT(got.size() >= 2, kTimeoutMs);
    QCOMPARE(got, (Buttons{{code, 1, 100, 200}, {code, 0, 333, 444}}));
    QVERIFY(m_capture->rec.keys.empty());
}

void tst_HooksX11::wheelAndExtraButtonsIgnored()
{
    const Buttons &got = m_capture->rec.buttons;
    xdotool({"mousemove", "50", "60", "click", "4", "click", "5", "click", "6", "click", "7",
             "click", "8", "click", "9", "click", "1"});
    QTRY_VERIFY_WITH_TIMEOUT(got.size() >= 2, kTimeoutMs);
    QCOMPARE(got, (Buttons{{0xF0, 1, 50, 60}, {0xF0, 0, 50, 60}}));
}

void tst_HooksX11::reinstallDoesNotDuplicate()
{
    Capture &twice = *m_capture;
    QVERIFY(twice.hooks.installHooks(true));
    QVERIFY(twice.hooks.installHooks(true));
    Capture observer;
    QVERIFY(observer.install());

    // Buttons have no edge detection, so a second live feed would show.
    xdotool({"mousemove", "10", "20", "click", "1"});
    QTRY_VERIFY_WITH_TIMEOUT(observer.rec.buttons.size() >= 2, kTimeoutMs);
    xdotool({"click", "3"});
    QTRY_VERIFY_WITH_TIMEOUT(observer.rec.buttons.size() >= 4, kTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(twice.rec.buttons.size() >= 4, kTimeoutMs);
    QCOMPARE(twice.rec.buttons, observer.rec.buttons);
    QCOMPARE(twice.rec.buttons.size(), std::size_t(4));
}

void tst_HooksX11::removeStopsCapture()
{
    Capture observer;
    QVERIFY(observer.install());
    m_capture->hooks.removeHooks();
    QVERIFY(!m_capture->hooks.isInstalled());
    m_capture->hooks.removeHooks(); // twice is harmless

    keyThenMarker("39");
    xdotool({"click", "1"});
    QTRY_VERIFY_WITH_TIMEOUT(observer.rec.buttons.size() >= 2, kTimeoutMs);
    QCOMPARE(observer.rec.keys, (Keys{{0x16, 1}, {0x16, 0}, {0x04, 1}, {0x04, 0}}));
    QVERIFY(m_capture->rec.keys.empty());
    QVERIFY(m_capture->rec.buttons.empty());

    // And it comes back.
    QVERIFY(m_capture->hooks.installHooks(true));
    keyThenMarker("40"); // D
    QTRY_VERIFY_WITH_TIMEOUT(m_capture->rec.keys.size() >= 4, kTimeoutMs);
    QCOMPARE(m_capture->rec.keys, (Keys{{0x07, 1}, {0x07, 0}, {0x04, 1}, {0x04, 0}}));
}

void tst_HooksX11::callbackMayRemoveHooks()
{
    Capture observer;
    QVERIFY(observer.install());
    m_capture->rec.removeOnFirstEvent = &m_capture->hooks;

    keyThenMarker("39");
    QTRY_VERIFY_WITH_TIMEOUT(observer.rec.keys.size() >= 4, kTimeoutMs);
    QCoreApplication::processEvents();
    QCOMPARE(m_capture->rec.keys, (Keys{{0x16, 1}}));
    QVERIFY(!m_capture->hooks.isInstalled());
}

void tst_HooksX11::survivesLossOfItsServer()
{
    // A server of this test's own, on a display number it picks itself.
    QProcess server;
    server.start(QStringLiteral("Xvfb"), {"-displayfd", "1", "-nolisten", "tcp"});
    QVERIFY(server.waitForStarted(kTimeoutMs));
    QByteArray number;
    while (!number.contains('\n')) {
        QVERIFY2(server.waitForReadyRead(kTimeoutMs), "Xvfb gave no display number");
        number += server.readAllStandardOutput();
    }
    const QByteArray ownDisplay = qgetenv("DISPLAY");
    qputenv("DISPLAY", ":" + number.trimmed());
    Capture lost;
    const bool installed = lost.install();
    qputenv("DISPLAY", ownDisplay);
    QVERIFY(installed);

    server.kill();
    QVERIFY(server.waitForFinished(kTimeoutMs));
    // The broken connection ends capture there; the program keeps running.
    QTRY_VERIFY_WITH_TIMEOUT(!lost.hooks.isInstalled(), kTimeoutMs);
    lost.hooks.removeHooks();

    // Capture on the display that is still there is unaffected.
    keyThenMarker("39");
    QTRY_VERIFY_WITH_TIMEOUT(m_capture->rec.keys.size() >= 4, kTimeoutMs);
    QCOMPARE(m_capture->rec.keys, (Keys{{0x16, 1}, {0x16, 0}, {0x04, 1}, {0x04, 0}}));
}

void tst_HooksX11::processWideInstanceLeftInstalled()
{
    // Left installed on purpose: its teardown then runs during static
    // destruction, after the application object is gone.
    static Recorder rec;
    InputHooks &hooks = InputHooks::instance();
    QCOMPARE(&hooks, &InputHooks::instance());
    hooks.setSource(createPlatformInputSource());
    hooks.setKeyboardCallback(&recordKey, &rec);
    QVERIFY(hooks.installHooks(false));
    keyThenMarker("51"); // the key beside Enter, ISO hash / US backslash
    QTRY_VERIFY_WITH_TIMEOUT(markerReleases(rec.keys) >= 1, kTimeoutMs);
    QCOMPARE(rec.keys, (Keys{{0x31, 1}, {0x31, 0}, {0x04, 1}, {0x04, 0}}));
}

QTEST_MAIN(tst_HooksX11)
#include "tst_hooks_x11.moc"
