// The hook procedures, maps and event translation fed with synthetic events.
// Runs without any display: installation must fail quietly and leave the
// procedures usable.

#include "InputHooks.h"
#include "KeyTranslation.h"
#include "UdevRule.h"
#include "PlatformInputSource.h"

#include <QtTest>

#include <algorithm>

#include <vector>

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
    void *context;
    friend bool operator==(const ButtonReport &a, const ButtonReport &b)
    {
        return a.button == b.button && a.down == b.down && a.x == b.x && a.y == b.y
               && a.context == b.context;
    }
};

struct Recorder
{
    std::vector<KeyReport> keys;
    std::vector<ButtonReport> buttons;
    std::vector<void *> keyContexts;
};

void *recordKey(unsigned char usage, unsigned char isDown, void *context)
{
    auto *rec = static_cast<Recorder *>(context);
    rec->keys.push_back({usage, isDown});
    rec->keyContexts.push_back(context);
    return nullptr;
}

void *recordButton(unsigned char button, unsigned char isDown, int x, int y, void *context)
{
    static_cast<Recorder *>(context)->buttons.push_back({button, isDown, x, y, context});
    return nullptr;
}

using Keys = std::vector<KeyReport>;

// A source driven by the test: what it delivers, and how often it was
// started and stopped.
struct ScriptedSource final : InputSource
{
    struct Log {
        int starts = 0;
        int stops = 0;
        bool refuse = false;
        InputSink *sink = nullptr;
    };
    explicit ScriptedSource(Log &log) : log(log) {}
    ~ScriptedSource() override { stop(); }
    bool start(InputSink &s) override
    {
        ++log.starts;
        log.sink = log.refuse ? nullptr : &s;
        return !log.refuse;
    }
    void stop() override
    {
        ++log.stops;
        log.sink = nullptr;
    }
    bool isActive() const override { return log.sink != nullptr; }
    Log &log;
};

constexpr quint32 Ext = HookMsg::FlagExtended;
constexpr quint32 Alt = HookMsg::FlagAltDown;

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
char *toString(const ButtonReport &b)
{
    return qstrdup(QByteArray::number(b.button, 16) + ' ' + QByteArray::number(b.down) + " ("
                   + QByteArray::number(b.x) + ',' + QByteArray::number(b.y) + ')');
}
} // namespace QTest

class tst_HooksProcedures : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void installFailsQuietlyWithoutDisplay_data();
    void installFailsQuietlyWithoutDisplay();
    void sourceChoice_data();
    void sourceChoice();
    void statusTellsWhatToDo();
    void statusInTheUsersLanguage();
    void sourceBehindTheSeam();
    void mapsHaveTheirEntries();
    void keyPressAndRelease_data();
    void keyPressAndRelease();
    void repeatAndStaleReleases_data();
    void repeatAndStaleReleases();
    void layoutFlagPicksHashOrBackslash();
    void mouseMessages_data();
    void mouseMessages();
    void evdevToScanCode_data();
    void evdevToScanCode();
    void altTurnsKeysIntoSystemKeys();
    void xButtonsToMessages_data();
    void xButtonsToMessages();

private:
    void install(InputHooks &hooks, Recorder &rec, bool layoutFlag = true);
};

void tst_HooksProcedures::initTestCase()
{
    // CTest clears DISPLAY; make sure an interactive run does not capture the
    // developer's desktop either.
    qunsetenv("DISPLAY");
    qunsetenv("WAYLAND_DISPLAY");
}

void tst_HooksProcedures::install(InputHooks &hooks, Recorder &rec, bool layoutFlag)
{
    hooks.setKeyboardCallback(&recordKey, &rec);
    hooks.setMouseCallback(&recordButton, &rec);
    QVERIFY(!hooks.installHooks(layoutFlag)); // no display here, maps built anyway
}

void tst_HooksProcedures::installFailsQuietlyWithoutDisplay_data()
{
    QTest::addColumn<QByteArray>("display");
    QTest::newRow("unset") << QByteArray();
    QTest::newRow("empty") << QByteArray("");
    QTest::newRow("no server") << QByteArray(":65431");
    QTest::newRow("malformed") << QByteArray("::::");
}

void tst_HooksProcedures::installFailsQuietlyWithoutDisplay()
{
    QFETCH(QByteArray, display);
    if (display.isNull())
        qunsetenv("DISPLAY");
    else
        qputenv("DISPLAY", display);

    InputHooks hooks;
    // Asked for by name: by default no X server means the evdev source.
    hooks.setSource(createPlatformInputSource(QStringLiteral("x11")));
    Recorder rec;
    hooks.setKeyboardCallback(&recordKey, &rec);
    QVERIFY(!hooks.installHooks(true));
    QVERIFY(!hooks.isInstalled());
    QVERIFY(!hooks.installHooks(false)); // again, after a failure
    QVERIFY(!hooks.isInstalled());
    hooks.removeHooks();
    hooks.removeHooks();

    // The procedures still work on the maps built by the failed installation.
    hooks.keyboardProc(HookMsg::HcAction, HookMsg::KeyDown, 0x1E, 0);
    QCOMPARE(rec.keys, (Keys{{0x04, 1}}));
    qunsetenv("DISPLAY");
}

void tst_HooksProcedures::sourceChoice_data()
{
    QTest::addColumn<QString>("requested");
    QTest::addColumn<QString>("wayland");
    QTest::addColumn<QString>("session");
    QTest::addColumn<bool>("xinput2");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reasonHas");

    QTest::newRow("X11 session") << "" << "" << "x11" << true << "x11" << "X11 session";
    QTest::newRow("no session type, XInput2") << "" << "" << "" << true << "x11" << "XInput2";
    QTest::newRow("Wayland display (XWayland too)") << "" << "wayland-0" << "" << true << "evdev"
                                                    << "WAYLAND_DISPLAY";
    QTest::newRow("Wayland session type") << "" << "" << "wayland" << true << "evdev"
                                          << "XDG_SESSION_TYPE";
    QTest::newRow("no XInput2") << "" << "" << "x11" << false << "evdev" << "XInput2";
    QTest::newRow("x11 asked for on Wayland") << "x11" << "wayland-0" << "wayland" << false << "x11"
                                              << "--input-source=x11";
    QTest::newRow("evdev asked for on X11") << "evdev" << "" << "x11" << true << "evdev"
                                            << "--input-source=evdev";
}

void tst_HooksProcedures::sourceChoice()
{
    QFETCH(QString, requested);
    QFETCH(QString, wayland);
    QFETCH(QString, session);
    QFETCH(bool, xinput2);
    QFETCH(QString, kind);
    QFETCH(QString, reasonHas);
    const InputSourceChoice choice = chooseInputSource(requested, wayland, session, xinput2);
    QCOMPARE(InputSourceStatus::kindName(choice.kind), kind);
    QVERIFY2(choice.reason.contains(reasonHas), qPrintable(choice.reason));
}

void tst_HooksProcedures::statusTellsWhatToDo()
{
    InputSourceStatus s;
    s.kind = InputSourceKind::X11;
    s.reason = QStringLiteral("this is an X11 session with XInput2");
    s.access = InputSourceStatus::Access::Reading;
    // The designed window stays clean while XInput2 captures.
    QVERIFY(s.windowText().isEmpty());
    QVERIFY(s.text().contains(QLatin1String("X11")));

    s.kind = InputSourceKind::Evdev;
    s.reason = QStringLiteral("this is a Wayland session (WAYLAND_DISPLAY is set)");
    s.nodes = QStringList{QStringLiteral("/dev/input/event7")};
    QVERIFY(s.text().contains(QLatin1String("/dev/input/event7")));
    QVERIFY(s.windowText().contains(QLatin1String("Wayland")));
    QVERIFY(!s.windowText().contains(QLatin1String("/dev/input")));

    s.access = InputSourceStatus::Access::NotAccessible;
    s.nodes.clear();
    s.error = QStringLiteral("/dev/input/event7: Permission denied");
    QVERIFY(s.windowText().contains(QLatin1String("not accessible (/dev/input/event7: Permission denied)")));
    QVERIFY(s.windowText().contains(udevrule::programFixCommand()));

    s.kind = InputSourceKind::X11;
    s.access = InputSourceStatus::Access::Failed;
    s.error = QStringLiteral("no X server with XInput2 answers");
    QVERIFY(s.windowText().contains(s.error));
}

// A language's templates may order the values its own way; values are put
// in once, so an error that holds "%2" is shown as it is.
void tst_HooksProcedures::statusInTheUsersLanguage()
{
    const InputSourceChoice choice =
        chooseInputSource(QString(), QStringLiteral("wayland-0"), QString(), true);
    InputSourceStatus s;
    s.kind = choice.kind;
    s.reason = choice.reason;
    s.reasonKey = choice.reasonKey;
    s.access = InputSourceStatus::Access::NotAccessible;
    s.error = QStringLiteral("/dev/input/event7: 100%2 denied");
    const QHash<QString, QString> german{
        {QStringLiteral("captureEvdev"), QStringLiteral("Tastenerfassung")},
        {QStringLiteral("reasonWaylandDisplay"), QStringLiteral("Wayland")},
        {QStringLiteral("captureNotAccessible"), QStringLiteral("[%4] %3 - %1, da %2")},
    };
    QCOMPARE(s.windowText(german), QStringLiteral("[%1] /dev/input/event7: 100%2 denied - Tastenerfassung, da Wayland")
                                       .arg(udevrule::programFixCommand()));
    // What a pack lacks stays English; the log's text is English whatever the pack.
    QVERIFY(s.windowText({{QStringLiteral("captureEvdev"), QStringLiteral("Tastenerfassung")}})
                .startsWith(QLatin1String("Tastenerfassung, as this is a Wayland session")));
    QVERIFY(s.text().startsWith(QLatin1String("Key capture: the keyboard's own input nodes, as this is")));

    QCOMPARE(fillPlaceholders(QStringLiteral("%1 %3 %9 %%1"), {QStringLiteral("a%3"), QStringLiteral("b"), QStringLiteral("c")}),
             QStringLiteral("a%3 c %9 %a%3"));
}

void tst_HooksProcedures::sourceBehindTheSeam()
{
    ScriptedSource::Log log;
    Recorder rec;
    {
        InputHooks hooks;
        hooks.setKeyboardCallback(&recordKey, &rec);
        hooks.setMouseCallback(&recordButton, &rec);
        QVERIFY(!hooks.installHooks(true)); // no source handed over: no capture
        QVERIFY(!hooks.isInstalled());

        hooks.setSource(std::make_unique<ScriptedSource>(log));
        QVERIFY(hooks.installHooks(true));
        QVERIFY(hooks.isInstalled());
        QCOMPARE(log.sink, static_cast<InputSink *>(&hooks));

        // What the source delivers goes through the procedures to the callbacks.
        log.sink->keyboardProc(HookMsg::HcAction, HookMsg::KeyDown, 0x1E, 0);
        log.sink->mouseProc(HookMsg::HcAction, HookMsg::RButtonUp, 3, 4);
        QCOMPARE(rec.keys, (Keys{{0x04, 1}}));
        QCOMPARE(rec.buttons.size(), std::size_t(1));
        QCOMPARE(rec.buttons.front(), (ButtonReport{0xF1, 0, 3, 4, &rec}));

        // Installing again restarts the one source rather than adding a second.
        QVERIFY(hooks.installHooks(false));
        QCOMPARE(log.starts, 2);
        QVERIFY(log.stops >= 1);

        hooks.removeHooks();
        QVERIFY(!hooks.isInstalled());
        QVERIFY(!log.sink);

        // A source that cannot start leaves nothing running.
        log.refuse = true;
        const int stops = log.stops;
        QVERIFY(!hooks.installHooks(true));
        QVERIFY(!hooks.isInstalled());
        QVERIFY(log.stops > stops);
        log.refuse = false;
        QVERIFY(hooks.installHooks(true));
    }
    // Gone with the hooks, stopped on the way.
    QVERIFY(!log.sink);
}

void tst_HooksProcedures::mapsHaveTheirEntries()
{
    InputHooks hooks;
    QVERIFY(hooks.scanToVirtualKey().empty());
    Recorder rec;
    install(hooks, rec);
    QCOMPARE(hooks.scanToVirtualKey().size(), std::size_t(105));
    QCOMPARE(hooks.virtualKeyToUsage().size(), std::size_t(121));

    int extended = 0;
    for (const auto &[key, vk] : hooks.scanToVirtualKey()) {
        extended += key & 1;
        QVERIFY2(vk != 0, qPrintable(QString::number(key, 16)));
    }
    QCOMPARE(extended, 19);
    for (const auto &[vk, usage] : hooks.virtualKeyToUsage())
        QVERIFY2(usage != 0, qPrintable(QString::number(vk, 16)));

    // Installing again empties the maps before filling them: no growth.
    install(hooks, rec, false);
    QCOMPARE(hooks.scanToVirtualKey().size(), std::size_t(105));
    QCOMPARE(hooks.virtualKeyToUsage().size(), std::size_t(121));
}

void tst_HooksProcedures::keyPressAndRelease_data()
{
    QTest::addColumn<quint32>("scan");
    QTest::addColumn<quint32>("flags");
    QTest::addColumn<int>("usage"); // 0: nothing reported

    QTest::newRow("A") << 0x1Eu << 0u << 0x04;
    QTest::newRow("Esc") << 0x01u << 0u << 0x29;
    QTest::newRow("0") << 0x0Bu << 0u << 0x27;
    QTest::newRow("main Enter") << 0x1Cu << 0u << 0x28;
    QTest::newRow("keypad Enter") << 0x1Cu << Ext << 0x58;
    QTest::newRow("Num Lock") << 0x45u << Ext << 0x53;
    QTest::newRow("Pause") << 0x45u << 0u << 0x48;
    QTest::newRow("Ctrl+Break") << 0x46u << Ext << 0x48;
    QTest::newRow("Scroll Lock") << 0x46u << 0u << 0x47;
    QTest::newRow("Print Screen") << 0x37u << Ext << 0x46;
    QTest::newRow("keypad *") << 0x37u << 0u << 0x55;
    QTest::newRow("Alt+SysRq") << 0x54u << Alt << 0x46;
    QTest::newRow("SysRq without Alt") << 0x54u << 0u << 0;
    QTest::newRow("left Windows") << 0x5Bu << Ext << 0xE3;
    QTest::newRow("right Windows") << 0x5Cu << Ext << 0;
    QTest::newRow("Menu") << 0x5Du << Ext << 0x65;
    QTest::newRow("left Ctrl") << 0x1Du << 0u << 0xE0;
    QTest::newRow("right Ctrl") << 0x1Du << Ext << 0xE4;
    QTest::newRow("left Alt") << 0x38u << Alt << 0xE2;
    QTest::newRow("right Alt") << 0x38u << (Ext | Alt) << 0xE6;
    QTest::newRow("right Shift") << 0x36u << Ext << 0xE5;
    QTest::newRow("right Shift, not extended (no entry)") << 0x36u << 0u << 0;
    QTest::newRow("keypad /") << 0x35u << Ext << 0x54;
    QTest::newRow("/") << 0x35u << 0u << 0x38;
    QTest::newRow("keypad 7") << 0x47u << 0u << 0x5F;
    QTest::newRow("Home") << 0x47u << Ext << 0x4A;
    QTest::newRow("keypad .") << 0x53u << 0u << 0x63;
    QTest::newRow("Delete") << 0x53u << Ext << 0x4C;
    QTest::newRow("Up") << 0x48u << Ext << 0x52;
    QTest::newRow("102nd key") << 0x56u << 0u << 0x64;
    QTest::newRow("F11") << 0x57u << 0u << 0x44;
    QTest::newRow("F12") << 0x58u << 0u << 0x45;
    QTest::newRow("F23") << 0x6Eu << 0u << 0x72;
    QTest::newRow("F13 (no entry)") << 0x64u << 0u << 0;
    QTest::newRow("scan 0") << 0x00u << 0u << 0;
    QTest::newRow("scan above a byte") << 0x11Eu << 0u << 0;
    QTest::newRow("extended A (no entry)") << 0x1Eu << Ext << 0;
    QTest::newRow("other flag bits ignored") << 0x1Eu << 0x90u << 0x04;
}

void tst_HooksProcedures::keyPressAndRelease()
{
    QFETCH(quint32, scan);
    QFETCH(quint32, flags);
    QFETCH(int, usage);

    InputHooks hooks;
    Recorder rec;
    install(hooks, rec);
    const bool alt = flags & Alt;
    hooks.keyboardProc(HookMsg::HcAction, alt ? HookMsg::SysKeyDown : HookMsg::KeyDown,
                       scan, flags);
    hooks.keyboardProc(HookMsg::HcAction, alt ? HookMsg::SysKeyUp : HookMsg::KeyUp,
                       scan, flags);
    if (usage == 0) {
        QCOMPARE(rec.keys, Keys{});
        QVERIFY(std::all_of(hooks.keyDownState().begin(), hooks.keyDownState().end(),
                            [](quint8 s) { return s == 0; }));
    } else {
        QCOMPARE(rec.keys, (Keys{{usage, 1}, {usage, 0}}));
        QCOMPARE(rec.keyContexts, (std::vector<void *>{&rec, &rec}));
    }
}

void tst_HooksProcedures::repeatAndStaleReleases_data()
{
    QTest::addColumn<QVector<quint32>>("messages"); // scan 1E (A), no flags
    QTest::addColumn<Keys>("expected");

    constexpr quint32 Down = HookMsg::KeyDown;
    constexpr quint32 Up = HookMsg::KeyUp;
    constexpr quint32 SysDown = HookMsg::SysKeyDown;
    constexpr quint32 SysUp = HookMsg::SysKeyUp;
    QTest::newRow("auto-repeat") << QVector<quint32>{Down, Down, Down, Down, Down, Down, Up}
                                 << Keys{{0x04, 1}, {0x04, 0}};
    QTest::newRow("held before installation") << QVector<quint32>{Up} << Keys{};
    QTest::newRow("released twice") << QVector<quint32>{Down, Up, Up} << Keys{{0x04, 1}, {0x04, 0}};
    QTest::newRow("system messages") << QVector<quint32>{SysDown, SysDown, SysUp}
                                     << Keys{{0x04, 1}, {0x04, 0}};
    QTest::newRow("mixed system and plain") << QVector<quint32>{SysDown, Up, Down, SysUp}
                                            << Keys{{0x04, 1}, {0x04, 0}, {0x04, 1}, {0x04, 0}};
    QTest::newRow("unknown message is a release") << QVector<quint32>{Down, 0x102}
                                                  << Keys{{0x04, 1}, {0x04, 0}};
}

void tst_HooksProcedures::repeatAndStaleReleases()
{
    QFETCH(QVector<quint32>, messages);
    QFETCH(Keys, expected);

    InputHooks hooks;
    Recorder rec;
    install(hooks, rec);
    for (quint32 message : messages)
        hooks.keyboardProc(HookMsg::HcAction, message, 0x1E, 0);
    QCOMPARE(rec.keys, expected);
    QCOMPARE(int(hooks.keyDownState()[0x04]), expected.empty() ? 0 : expected.back().down);
}

void tst_HooksProcedures::layoutFlagPicksHashOrBackslash()
{
    InputHooks hooks;
    Recorder rec;
    install(hooks, rec, true);
    QVERIFY(hooks.layoutFlag());
    hooks.keyboardProc(HookMsg::HcAction, HookMsg::KeyDown, 0x2B, 0);
    hooks.keyboardProc(HookMsg::HcAction, HookMsg::KeyUp, 0x2B, 0);

    install(hooks, rec, false);
    QVERIFY(!hooks.layoutFlag());
    hooks.keyboardProc(HookMsg::HcAction, HookMsg::KeyDown, 0x2B, 0);
    hooks.keyboardProc(HookMsg::HcAction, HookMsg::KeyUp, 0x2B, 0);

    QCOMPARE(rec.keys, (Keys{{0x32, 1}, {0x32, 0}, {0x31, 1}, {0x31, 0}}));
}

void tst_HooksProcedures::mouseMessages_data()
{
    QTest::addColumn<quint32>("message");
    QTest::addColumn<int>("button"); // 0: nothing reported
    QTest::addColumn<int>("down");

    QTest::newRow("left down") << HookMsg::LButtonDown << 0xF0 << 1;
    QTest::newRow("left up") << HookMsg::LButtonUp << 0xF0 << 0;
    QTest::newRow("left double-click") << HookMsg::LButtonDblClk << 0 << 0;
    QTest::newRow("right down") << HookMsg::RButtonDown << 0xF1 << 1;
    QTest::newRow("right up") << HookMsg::RButtonUp << 0xF1 << 0;
    QTest::newRow("right double-click") << HookMsg::RButtonDblClk << 0 << 0;
    QTest::newRow("middle down") << HookMsg::MButtonDown << 0xF2 << 1;
    QTest::newRow("middle up") << HookMsg::MButtonUp << 0xF2 << 0;
    QTest::newRow("move") << 0x200u << 0 << 0;
    QTest::newRow("middle double-click") << 0x209u << 0 << 0;
    QTest::newRow("wheel") << 0x20Au << 0 << 0;
    QTest::newRow("extra button") << 0x20Bu << 0 << 0;
    QTest::newRow("huge") << 0xFFFFFFFFu << 0 << 0;
}

void tst_HooksProcedures::mouseMessages()
{
    QFETCH(quint32, message);
    QFETCH(int, button);
    QFETCH(int, down);

    InputHooks hooks;
    Recorder rec;
    install(hooks, rec);
    hooks.mouseProc(HookMsg::HcAction, message, 100, 200);
    // No edge detection for buttons: the same message again is reported again.
    hooks.mouseProc(HookMsg::HcAction, message, -5, 70000);
    if (button == 0) {
        QVERIFY(rec.buttons.empty());
    } else {
        QCOMPARE(rec.buttons.size(), std::size_t(2));
        QCOMPARE(rec.buttons[0], (ButtonReport{button, down, 100, 200, &rec}));
        QCOMPARE(rec.buttons[1], (ButtonReport{button, down, -5, 70000, &rec}));
    }

    InputHooks silent; // no callback registered: nothing happens, no crash
    silent.mouseProc(HookMsg::HcAction, message, 1, 2);
}

void tst_HooksProcedures::evdevToScanCode_data()
{
    QTest::addColumn<int>("evdev");
    QTest::addColumn<int>("scan"); // -1: no scan code
    QTest::addColumn<bool>("extended");

    QTest::newRow("Esc") << 1 << 0x01 << false;
    QTest::newRow("A") << 30 << 0x1E << false;
    QTest::newRow("backslash") << 43 << 0x2B << false;
    QTest::newRow("right Shift") << 54 << 0x36 << true;
    QTest::newRow("keypad *") << 55 << 0x37 << false;
    QTest::newRow("left Alt") << 56 << 0x38 << false;
    QTest::newRow("F10") << 68 << 0x44 << false;
    QTest::newRow("Num Lock") << 69 << 0x45 << true;
    QTest::newRow("Scroll Lock") << 70 << 0x46 << false;
    QTest::newRow("keypad 7") << 71 << 0x47 << false;
    QTest::newRow("keypad .") << 83 << 0x53 << false;
    QTest::newRow("102nd key") << 86 << 0x56 << false;
    QTest::newRow("F11") << 87 << 0x57 << false;
    QTest::newRow("F12") << 88 << 0x58 << false;
    QTest::newRow("keypad Enter") << 96 << 0x1C << true;
    QTest::newRow("right Ctrl") << 97 << 0x1D << true;
    QTest::newRow("keypad /") << 98 << 0x35 << true;
    QTest::newRow("Print Screen") << 99 << 0x37 << true;
    QTest::newRow("right Alt") << 100 << 0x38 << true;
    QTest::newRow("Home") << 102 << 0x47 << true;
    QTest::newRow("Up") << 103 << 0x48 << true;
    QTest::newRow("Page Up") << 104 << 0x49 << true;
    QTest::newRow("Left") << 105 << 0x4B << true;
    QTest::newRow("Right") << 106 << 0x4D << true;
    QTest::newRow("End") << 107 << 0x4F << true;
    QTest::newRow("Down") << 108 << 0x50 << true;
    QTest::newRow("Page Down") << 109 << 0x51 << true;
    QTest::newRow("Insert") << 110 << 0x52 << true;
    QTest::newRow("Delete") << 111 << 0x53 << true;
    QTest::newRow("Pause") << 119 << 0x45 << false;
    QTest::newRow("left Windows") << 125 << 0x5B << true;
    QTest::newRow("right Windows") << 126 << 0x5C << true;
    QTest::newRow("Menu") << 127 << 0x5D << true;
    QTest::newRow("F23") << 193 << 0x6E << false;
    QTest::newRow("reserved") << 0 << -1 << false;
    QTest::newRow("gap after keypad .") << 84 << -1 << false;
    QTest::newRow("Mute") << 113 << 0x20 << true;
    QTest::newRow("Play/Pause") << 164 << 0x22 << true;
    QTest::newRow("beyond a byte") << 300 << -1 << false;
    QTest::newRow("negative") << -8 << -1 << false;
}

void tst_HooksProcedures::evdevToScanCode()
{
    QFETCH(int, evdev);
    QFETCH(int, scan);
    QFETCH(bool, extended);

    const std::optional<ScanCode> result = scanCodeForEvdev(evdev);
    if (scan < 0) {
        QVERIFY(!result);
        KeyEventTranslator translator;
        QVERIFY(!translator.translate(evdev, true));
        return;
    }
    QVERIFY(result);
    QCOMPARE(int(result->code), scan);
    QCOMPARE(result->extended, extended);
}

void tst_HooksProcedures::altTurnsKeysIntoSystemKeys()
{
    // Left Alt down, Print down/up, right Alt down, left Alt up, A down/up,
    // right Alt up, A down: what Windows would hand the hook.
    struct Step
    {
        int evdev;
        bool pressed;
        quint32 message;
        quint32 scan;
        quint32 flags;
    };
    const Step steps[] = {
        {56, true, HookMsg::SysKeyDown, 0x38, Alt},
        {99, true, HookMsg::SysKeyDown, 0x37, Ext | Alt},
        {99, false, HookMsg::SysKeyUp, 0x37, Ext | Alt},
        {100, true, HookMsg::SysKeyDown, 0x38, Ext | Alt},
        {56, false, HookMsg::SysKeyUp, 0x38, Alt}, // the right one is still held
        {30, true, HookMsg::SysKeyDown, 0x1E, Alt},
        {30, false, HookMsg::SysKeyUp, 0x1E, Alt},
        {100, false, HookMsg::KeyUp, 0x38, Ext},
        {30, true, HookMsg::KeyDown, 0x1E, 0},
    };
    KeyEventTranslator translator;
    for (const Step &step : steps) {
        const std::optional<WinKeyEvent> event = translator.translate(step.evdev, step.pressed);
        QVERIFY(event);
        QCOMPARE(event->message, step.message);
        QCOMPARE(event->scanCode, step.scan);
        QCOMPARE(event->flags, step.flags);
    }

    // An Alt seen held at start counts until it is released.
    KeyEventTranslator seeded;
    seeded.setHeld(100, true);
    QCOMPARE(seeded.translate(30, true)->flags, Alt);
    QCOMPARE(seeded.translate(100, false)->flags, Ext);
    QCOMPARE(seeded.translate(30, false)->flags, 0u);
}

void tst_HooksProcedures::xButtonsToMessages_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<quint32>("down");
    QTest::addColumn<quint32>("up");

    QTest::newRow("left") << 1 << HookMsg::LButtonDown << HookMsg::LButtonUp;
    QTest::newRow("middle") << 2 << HookMsg::MButtonDown << HookMsg::MButtonUp;
    QTest::newRow("right") << 3 << HookMsg::RButtonDown << HookMsg::RButtonUp;
    QTest::newRow("wheel up") << 4 << 0u << 0u;
    QTest::newRow("wheel right") << 7 << 0u << 0u;
    QTest::newRow("back") << 8 << 0u << 0u;
    QTest::newRow("none") << 0 << 0u << 0u;
}

void tst_HooksProcedures::xButtonsToMessages()
{
    QFETCH(int, button);
    QFETCH(quint32, down);
    QFETCH(quint32, up);
    QCOMPARE(mouseMessageForButton(button, true), down);
    QCOMPARE(mouseMessageForButton(button, false), up);
}

QTEST_GUILESS_MAIN(tst_HooksProcedures)
#include "tst_hooks_procedures.moc"
