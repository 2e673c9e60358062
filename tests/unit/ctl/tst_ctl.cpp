/*
 * Tests korvanctl's parts without a keyboard: argument parsing against a profile count, exit
 * codes, lighting state edits, key function and key name resolution, the udev rule check, the
 * configops operations and the autostart entry. The operations run against RecordingTarget, which
 * uses a copy of the shipped setting and macro files, a five-profile store and a ProfileWriter
 * whose outcomes it records. settle() ends each pending write so the records can be checked.
 * Several tests compare files and lstat results before and after an operation to show that a
 * refusal touched nothing.
 */
#include "Autostart.h"
#include "ConfigOps.h"
#include "CtlArgs.h"
#include "CtlErrors.h"
#include "CtlLighting.h"
#include "Doctor.h"
#include "HardwareDefinition.h"
#include "KeyFunctions.h"
#include "KeyNames.h"
#include "ProfileHistory.h"
#include "ProfileStore.h"
#include "ProfileWriter.h"
#include "TempModules.h"
#include "UnsentAreas.h"

#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

// Lets the Command enum serve as a QTest data column.
Q_DECLARE_METATYPE(CtlArgs::Command)

namespace {

// The settings and macros of the shipped tree: all the operations read.
struct Tree : TempModules {
    // Copies every file of the source tree's setting and macro folders, so the operations see the
    // real hardware definition and default profiles.
    Tree() : TempModules(Contents::Empty)
    {
        for (const char *sub : {"setting", "macro"}) {
            const QDir from(QStringLiteral(KORVAN_SOURCE_MODULES "/") + QLatin1String(sub));
            for (const QString &name : from.entryList(QDir::Files))
                QFile::copy(from.filePath(name), path(QLatin1String(sub) + QLatin1Char('/') + name));
        }
    }
};

// The operations' place to act, recording what their writer's operations
// carried (no keyboard: everything ends owed).
class RecordingTarget : public ConfigTarget
{
public:
    // The store has five profiles, and unsent.bin lives in the tree's setting folder.
    explicit RecordingTarget(const TempModules &tree)
        : root(tree.root()), store(tree.root(), 5), names(buildKeyNameMap(tree.root())),
          unsent(tree.root() + QStringLiteral("/setting/unsent.bin")), writes(store, unsent, history, nullptr)
    {
        // Connected by default; tests set another state before calling an operation.
        status.state = KeyboardStatus::State::Connected;
        // Sorts each outcome into what the operation carried: replaced or reset profiles, the
        // keys0 area and the lighting record.
        QObject::connect(&writes, &ProfileWriter::finished, [this](const WriteOutcome &o) {
            if (o.kind == ChangeKind::Replace || o.kind == ChangeKind::Reset)
                replaced << o.profile;
            if (o.areas.contains(QStringLiteral("keys0")))
                matrices << writes.storedArea(o.profile, QStringLiteral("keys0"));
            if (o.areas.contains(QStringLiteral("lighting")))
                lightings << store.ledTypeOf(o.profile);
        });
    }

    QString shippedRoot() const override { return root; }
    QString userRoot() const override { return root; }
    // The interface method is const while the store is not; the operations change the store
    // through this pointer.
    ProfileStore *profiles() const override { return const_cast<ProfileStore *>(&store); }
    KeyNameMap keyNames() const override { return names; }
    // Always layout 0, the section the tests read with readHwDefinition(root, 0).
    quint8 layoutType() const override { return 0; }
    KeyboardStatus keyboard() const override { return status; }
    ProfileWriter &writer() override { return writes; }
    // Records the 0-based index each selection asked for.
    void selectProfile(int index) override
    {
        store.setCurrentIndex(quint8(index));
        selected << index;
    }
    // Each macro sent is recorded as "slot:name".
    void sendMacro(int slot, const QString &name) override { macros << QStringLiteral("%1:%2").arg(slot).arg(name); }
    // Ends the writer's operation, as the link settling would.
    void settle() { writes.settleNow(); }

    QString root;
    ProfileStore store;
    KeyNameMap names;
    KeyboardStatus status;
    UnsentAreas unsent;
    ProfileHistory history;
    // Declared after store, unsent and history, which its initializer uses: members are built in
    // declaration order, so moving it up would hand it unbuilt objects.
    ProfileWriter writes;
    QList<int> selected, replaced;
    QList<QVariantList> lightings, matrices;
    QStringList macros;
};

// This thread as a user sees folders: root's override of their permissions
// is off (effective set only) until the end of the scope.
struct WithoutFolderOverride {
    // Version 3 takes two data words; pid 0 names the calling thread.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    __user_cap_data_struct kept[2]{};
    WithoutFolderOverride()
    {
        // kept holds the sets as they were, so the destructor restores them exactly.
        syscall(SYS_capget, &header, data);
        std::memcpy(kept, data, sizeof kept);
        // Only the effective set changes; the permitted set keeps both capabilities, which lets
        // the destructor raise them again. Word 0 holds capabilities 0 to 31.
        data[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        syscall(SYS_capset, &header, data);
    }
    ~WithoutFolderOverride() { syscall(SYS_capset, &header, kept); }
};

// Matrix slot of the key printed as key in layout 0, or -1 when there is none.
int matrixOf(const QString &root, const QString &key)
{
    const QVariantList hw = readHwDefinition(root, 0);
    // Key records are six values each from index 2; the fourth is the printed name and the fifth
    // the matrix slot, and i + 5 < size skips a trailing partial record.
    for (int i = 2; i + 5 < hw.size(); i += 6) {
        if (hw.at(i + 3).toString() == key)
            return hw.at(i + 4).toInt();
    }
    return -1;
}

} // namespace

class TestCtl : public QObject
{
    Q_OBJECT
private slots:
    void arguments_data();
    void arguments();
    void profileRangeIsTheKeyboards_data();
    void profileRangeIsTheKeyboards();
    void usageErrorIsOneLine();
    void exitCodes();
    void lightingChanges_data();
    void lightingChanges();
    void lightingReadsWhatItWrites();
    void keyFunctions_data();
    void keyFunctions();
    void keyNames_data();
    void keyNames();
    void everyKeyOfTheLayoutHasItsOwnNames();
    void udevRule_data();
    void udevRule();
    void setKeySendsTheWholeMatrix();
    void operationsRefuseBeforeTouchingAnything_data();
    void operationsRefuseBeforeTouchingAnything();
    void importChecksTheFile_data();
    void importChecksTheFile();
    void exportWritesOnlyToARegularFileOrANewName_data();
    void exportWritesOnlyToARegularFileOrANewName();
    void errorsRepeatOnlyTheStartOfAValue_data();
    void errorsRepeatOnlyTheStartOfAValue();
    void aFolderThatMayNotBeEnteredIsSaidSo();
    void outcomesAsErrors_data();
    void outcomesAsErrors();
    void importAndResetAreRefusedWithoutAKeyboard();
    void autostartEntry();
};

// ---- the command line ---------------------------------------------------------

void TestCtl::arguments_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<CtlArgs::Command>("command");
    QTest::addColumn<bool>("json");
    QTest::addColumn<QString>("detail");   // profile, file, key=function or lighting keys
    using C = CtlArgs::Command;
    // Each row gives the arguments, the expected command, --json and a detail string that
    // arguments() checks per command.
    auto row = [](const char *name, QStringList a, C c, bool json, const char *detail) {
        QTest::newRow(name) << a << c << json << QString::fromUtf8(detail);
    };
    row("status json after", {"status", "--json"}, C::Status, true, "");
    row("json before", {"--json", "status"}, C::Status, true, "");
    // profile without a number reports 0.
    row("profile shown", {"profile"}, C::Profile, false, "0");
    row("profile set", {"profile", "2"}, C::Profile, false, "2");
    row("export", {"export", "3", "out.pf"}, C::Export, false, "3 out.pf");
    row("import", {"import", "1", "in.pf"}, C::Import, false, "1 in.pf");
    row("reset", {"reset", "5"}, C::Reset, false, "5");
    row("lighting get", {"lighting", "get"}, C::LightingGet, false, "");
    // The detail is the lighting keys in QVariantMap order, which is alphabetical whatever order
    // the options came in; both --brightness=3 and a spaced value are taken.
    row("lighting set", {"lighting", "set", "--effect", "wave", "--brightness=3", "--color", "#FF0000"},
        C::LightingSet, false, "brightness,color,effect");
    row("key get", {"key", "get", "A"}, C::KeyGet, false, "A");
    row("key set", {"key", "set", "A", "MUTE"}, C::KeySet, false, "A=MUTE");
    // -- ends option parsing, so "-" is taken as the function name.
    row("key set with dash name", {"key", "set", "--", "A", "-"}, C::KeySet, false, "A=-");
    row("keys", {"keys"}, C::Keys, false, "");
    row("functions", {"functions"}, C::Functions, false, "");
    row("macros", {"macros", "--json"}, C::Macros, true, "");
    row("watch", {"watch"}, C::Watch, false, "");
    row("doctor", {"doctor"}, C::Doctor, false, "");
    // Profiles by application: detail is action|app|title|profile.
    row("focus", {"focus", "firefox"}, C::Focus, false, "|firefox||0");
    row("focus with title", {"focus", "firefox", "A - Mozilla"}, C::Focus, false, "|firefox|A - Mozilla|0");
    // rules without a verb is the list action.
    row("rules", {"rules", "--json"}, C::Rules, true, "list|||0");
    row("rules add", {"rules", "add", "steam_app_570", "2"}, C::Rules, false, "add|steam_app_570||2");
    row("rules add title", {"rules", "add", "firefox", "5", "--title", "YouTube"}, C::Rules, false, "add|firefox|YouTube|5");
    // --title may come before the verb.
    row("rules add title before", {"rules", "--title=Big Picture", "add", "steam", "1"}, C::Rules, false, "add|steam|Big Picture|1");
    row("rules remove", {"rules", "remove", "firefox"}, C::Rules, false, "remove|firefox||0");
    row("rules default", {"rules", "default", "4"}, C::Rules, false, "default|||4");
    row("rules keep", {"rules", "keep"}, C::Rules, false, "keep|||0");
    row("rules off", {"rules", "off"}, C::Rules, false, "off|||0");
    row("focus without app", {"focus"}, C::None, false, "");
    row("focus empty app", {"focus", ""}, C::None, false, "");
    row("focus with --title", {"focus", "a", "--title", "b"}, C::None, false, "");
    // A rule's profile is checked against the count of 5.
    row("rules add profile 6 of 5", {"rules", "add", "firefox", "6"}, C::None, false, "");
    row("rules add without profile", {"rules", "add", "firefox"}, C::None, false, "");
    row("rules default 0", {"rules", "default", "0"}, C::None, false, "");
    row("rules title on remove", {"rules", "remove", "a", "--title", "x"}, C::None, false, "");
    row("rules unknown verb", {"rules", "clear"}, C::None, false, "");
    row("rules on with extra", {"rules", "on", "now"}, C::None, false, "");
    // Bad usage: no command, unknown words, missing or extra arguments, ranges.
    row("nothing", {}, C::None, false, "");
    row("unknown option", {"--bogus", "status"}, C::None, false, "");
    row("unknown command", {"frobnicate"}, C::None, false, "");
    // Profiles count from 1, so 0 is out of range.
    row("profile 0", {"profile", "0"}, C::None, false, "");
    row("profile 6 of 5", {"profile", "6"}, C::None, false, "");
    row("reset 10 of 5", {"reset", "10"}, C::None, false, "");
    row("keys with extra", {"keys", "A"}, C::None, false, "");
    row("profile word", {"profile", "two"}, C::None, false, "");
    row("export without file", {"export", "1"}, C::None, false, "");
    row("status with extra", {"status", "now"}, C::None, false, "");
    row("lighting set empty", {"lighting", "set"}, C::None, false, "");
    row("lighting option without value", {"lighting", "set", "--effect"}, C::None, false, "");
    // Lighting options are refused after any other command.
    row("lighting option elsewhere", {"status", "--effect", "wave"}, C::None, false, "");
    row("key set without function", {"key", "set", "A"}, C::None, false, "");
    row("lighting without verb", {"lighting"}, C::None, false, "");
}

void TestCtl::arguments()
{
    QFETCH(QStringList, args);
    QFETCH(CtlArgs::Command, command);
    QFETCH(bool, json);
    QFETCH(QString, detail);
    // 5 is the keyboard's profile count for the range checks.
    const CtlArgs a = parseCtlArgs(args, 5);
    QCOMPARE(a.command, command);
    // For bad usage only the presence of an error is checked, not its text.
    if (command == CtlArgs::Command::None) {
        QVERIFY(!a.error.isEmpty());
        return;
    }
    QVERIFY2(a.error.isEmpty(), qPrintable(a.error));
    QCOMPARE(a.json, json);
    switch (command) {
    case CtlArgs::Command::Profile:
    case CtlArgs::Command::Reset:
        // The profile number is kept as given, 1-based.
        QCOMPARE(QString::number(a.profile), detail);
        break;
    case CtlArgs::Command::Export:
    case CtlArgs::Command::Import:
        QCOMPARE(QStringLiteral("%1 %2").arg(a.profile).arg(a.file), detail);
        break;
    case CtlArgs::Command::LightingSet:
        QCOMPARE(a.lighting.keys().join(QLatin1Char(',')), detail);
        QCOMPARE(a.lighting.value(QStringLiteral("brightness")).toString(), QStringLiteral("3"));
        break;
    case CtlArgs::Command::KeyGet:
        QCOMPARE(a.key, detail);
        break;
    case CtlArgs::Command::KeySet:
        QCOMPARE(a.key + QLatin1Char('=') + a.function, detail);
        break;
    case CtlArgs::Command::Focus:
    case CtlArgs::Command::Rules:
        QCOMPARE(QStringList({a.rulesAction, a.app, a.title, QString::number(a.profile)}).join(QLatin1Char('|')), detail);
        break;
    default:
        break;
    }
}

void TestCtl::profileRangeIsTheKeyboards_data()
{
    QTest::addColumn<int>("count");   // as the hardware definition gives it; 0: unreadable
    QTest::addColumn<QString>("profile");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QString>("said");   // in the error and in --help
    QTest::newRow("5: last") << 5 << "5" << true << "1 to 5";
    QTest::newRow("5: one more") << 5 << "6" << false << "1 to 5";
    QTest::newRow("3: 4") << 3 << "4" << false << "1 to 3";
    QTest::newRow("one profile") << 1 << "2" << false << "from 1,";
    // With count 0 the parser sets no upper bound and leaves 7 to the operations; the usage then
    // says the count cannot be read.
    QTest::newRow("unreadable: the operations decide") << 0 << "7" << true << "cannot be read";
}

void TestCtl::profileRangeIsTheKeyboards()
{
    QFETCH(int, count);
    QFETCH(QString, profile);
    QFETCH(bool, taken);
    QFETCH(QString, said);
    // Both a command taking only a profile and one taking a file are checked.
    for (const QStringList &args : {QStringList{"profile", profile}, QStringList{"export", profile, "f.pf"}}) {
        const CtlArgs a = parseCtlArgs(args, count);
        QCOMPARE(a.error.isEmpty(), taken);
        if (!taken)
            QVERIFY2(a.error.contains(said), qPrintable(a.error));
    }
    // With one profile the usage is not checked for the "from 1," wording.
    if (count != 1)
        QVERIFY2(ctlUsage(count).contains(said), qPrintable(ctlUsage(count)));
    // The usage never names a fixed range of 1 to 10.
    QVERIFY(!ctlUsage(count).contains(QLatin1String("1 to 10")));
}

void TestCtl::usageErrorIsOneLine()
{
    // An option holding a newline must not split the message.
    const CtlArgs a = parseCtlArgs({QStringLiteral("--bad\nvalue"), QStringLiteral("status")}, 5);
    QCOMPARE(a.command, CtlArgs::Command::None);
    const QString line = ctlUsageError(a.error);
    // Exactly one newline, the one at the end.
    QCOMPARE(line.count(QLatin1Char('\n')), 1);
    QVERIFY(line.endsWith(QLatin1String("; see korvanctl --help\n")));
    QVERIFY2(line.startsWith(QLatin1String("korvanctl: unknown option '--bad")), qPrintable(line));
}

void TestCtl::exitCodes()
{
    // Error names to exit codes: bad input 2, no keyboard 3, no access 4, busy or a D-Bus reply
    // timeout 5, bad file 6, the rest 1; the empty name is success.
    const struct {
        const char *name;
        int code;
    } rows[] = {
        {"", 0},
        {ctlerr::kFailed, 1},
        {ctlerr::kBadValue, 2},
        {ctlerr::kNoSuchKey, 2},
        {ctlerr::kNoSuchFunction, 2},
        {ctlerr::kNoSuchProfile, 2},
        {ctlerr::kNotConnected, 3},
        {ctlerr::kNotAccessible, 4},
        {ctlerr::kBusy, 5},
        {"org.freedesktop.DBus.Error.NoReply", 5},
        {ctlerr::kBadFile, 6},
        {ctlerr::kNotActive, 1},
        {"org.freedesktop.DBus.Error.ServiceUnknown", 1},
    };
    for (const auto &r : rows)
        QCOMPARE(exitCodeFor(QString::fromLatin1(r.name)), r.code);
}

// ---- lighting -----------------------------------------------------------------

void TestCtl::lightingChanges_data()
{
    QTest::addColumn<QVariantMap>("change");
    QTest::addColumn<QVariantList>("record");   // empty: refused, state unchanged
    QTest::addColumn<QList<int>>("swatch0");

    // Start: static, brightness 30, speed 3, right, colour 1 (#00ff00), bl 5, 6.
    QTest::newRow("effect by name") << QVariantMap{{"effect", "Induction Brighten"}}
                                    << QVariantList{6, 30, 3, 0, 1, 5, 6} << QList<int>{255, 0, 0};
    // A user picture by name: user_define_3 stores 0x35 as the effect.
    QTest::newRow("user picture") << QVariantMap{{"effect", "user_define_3"}}
                                  << QVariantList{0x35, 30, 3, 0, 1, 5, 6} << QList<int>{255, 0, 0};
    // Brightness 4 stores 60; speed 0 stores 5 and speed 4 (next row) stores 1; LEFT stores 1.
    QTest::newRow("levels") << QVariantMap{{"brightness", 4}, {"speed", "0"}, {"direction", "LEFT"}}
                            << QVariantList{0, 60, 5, 1, 1, 5, 6} << QList<int>{255, 0, 0};
    QTest::newRow("fastest") << QVariantMap{{"speed", 4}} << QVariantList{0, 30, 1, 0, 1, 5, 6}
                             << QList<int>{255, 0, 0};
    // #0000FF matches swatch 3, so only the chosen index changes.
    QTest::newRow("colour already a swatch") << QVariantMap{{"color", "#0000FF"}}
                                             << QVariantList{0, 30, 3, 0, 3, 5, 6} << QList<int>{255, 0, 0};
    // A colour no swatch has overwrites the chosen swatch 1 in the palette, checked in
    // lightingChanges; the record keeps index 1.
    QTest::newRow("new colour replaces the chosen swatch")
        << QVariantMap{{"color", "#123456"}} << QVariantList{0, 30, 3, 0, 1, 5, 6} << QList<int>{255, 0, 0};
    // loop selects index 7, past the seven swatches.
    QTest::newRow("loop") << QVariantMap{{"color", "loop"}} << QVariantList{0, 30, 3, 0, 7, 5, 6}
                          << QList<int>{255, 0, 0};
    // One bad value refuses the whole change, the valid speed included.
    QTest::newRow("unknown effect") << QVariantMap{{"effect", "disco"}, {"speed", 1}} << QVariantList{}
                                    << QList<int>{255, 0, 0};
    // Levels run from 0 to 4; 5 is refused.
    QTest::newRow("brightness 5") << QVariantMap{{"brightness", 5}} << QVariantList{} << QList<int>{255, 0, 0};
    QTest::newRow("speed word") << QVariantMap{{"speed", "fast"}} << QVariantList{} << QList<int>{255, 0, 0};
    QTest::newRow("direction up") << QVariantMap{{"direction", "up"}} << QVariantList{} << QList<int>{255, 0, 0};
    QTest::newRow("colour name") << QVariantMap{{"color", "red"}} << QVariantList{} << QList<int>{255, 0, 0};
    QTest::newRow("unknown setting") << QVariantMap{{"hue", 3}} << QVariantList{} << QList<int>{255, 0, 0};
}

void TestCtl::lightingChanges()
{
    QFETCH(QVariantMap, change);
    QFETCH(QVariantList, record);
    QFETCH(QList<int>, swatch0);
    // Seven swatches of three bytes: swatch 0 is 255,0,0, swatch 1 is 0,255,0 and swatch 3 is
    // 0,0,255, which the colour rows rely on.
    const QVariantList palette{255, 0, 0, 0, 255, 0, 255, 255, 0, 0, 0, 255, 0, 255, 255, 255, 0, 255, 255, 255, 255};
    // Record fields as the rows read them: effect, brightness, speed, direction and colour index,
    // then two values the changes keep.
    lighting::State state = lighting::normalised({0, 30, 3, 0, 1, 5, 6}, palette);
    const lighting::State before = state;
    const CtlError e = lighting::apply(state, change);
    // A refusal must leave both the record and the palette as they were.
    if (record.isEmpty()) {
        QCOMPARE(e.name, QString::fromLatin1(ctlerr::kBadValue));
        QCOMPARE(state.record, before.record);
        QCOMPARE(state.palette, before.palette);
        return;
    }
    QVERIFY2(!e.isError(), qPrintable(e.message));
    QCOMPARE(state.record, record);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(state.palette.at(i).toInt(), swatch0.at(i));
    // A new colour is written into swatch 1, bytes 3 to 5, and describe reports it in hex.
    if (change.value(QStringLiteral("color")) == QStringLiteral("#123456")) {
        QCOMPARE(state.palette.mid(3, 3), (QVariantList{0x12, 0x34, 0x56}));
        QCOMPARE(lighting::describe(state).value(QStringLiteral("color")).toString(), QStringLiteral("#123456"));
    }
}

void TestCtl::lightingReadsWhatItWrites()
{
    // Every level and direction written reads back as given.
    for (int b = 0; b <= 4; ++b) {
        // Each pair of levels set through apply must read back through describe.
        for (int s = 0; s <= 4; ++s) {
            // An empty record and palette start from the page defaults.
            lighting::State state = lighting::normalised({}, {});
            QVERIFY(!lighting::apply(state, {{"brightness", b}, {"speed", s}, {"direction", "left"},
                                             {"effect", "neon"}}).isError());
            const QVariantMap d = lighting::describe(state);
            QCOMPARE(d.value(QStringLiteral("brightness")).toInt(), b);
            QCOMPARE(d.value(QStringLiteral("speed")).toInt(), s);
            QCOMPARE(d.value(QStringLiteral("direction")).toString(), QStringLiteral("left"));
            QCOMPARE(d.value(QStringLiteral("effect")).toString(), QStringLiteral("neon"));
        }
    }
    // A damaged record or table reads as the page's defaults, whole.
    const lighting::State odd = lighting::normalised({"x", 999}, {1, 2, 3});
    // The record is filled out to seven values, and 999 is cut to its low byte, 231.
    QCOMPARE(odd.record.size(), 7);
    QCOMPARE(odd.record.value(1).toInt(), 999 & 0xFF);
    // The short palette is replaced by the default palette, whose swatch 0 is 255,0,0.
    QCOMPARE(odd.palette.mid(0, 3), (QVariantList{255, 0, 0}));
    // A stored brightness of 231 reads as the top level, 4.
    QCOMPARE(lighting::describe(odd).value(QStringLiteral("brightness")).toInt(), 4);
}

// ---- key functions --------------------------------------------------------------

void TestCtl::keyFunctions_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("word");     // -1: unknown
    QTest::addColumn<QString>("back"); // the name the word reads back as
    QTest::newRow("media") << "MUTE" << 0x30E2 << "MUTE";
    // Case and separators do not matter, as these rows show; the name read back is the canonical
    // spelling.
    QTest::newRow("media spaced, any case") << "play / pause" << 0x30CD << "PLAY-PAUSE";
    QTest::newRow("media underscores") << "volume_up" << 0x30E9 << "VOLUME-UP";
    QTest::newRow("key exact") << "A" << 0x04 << "A";
    QTest::newRow("key any case") << "esc" << 0x29 << "ESC";
    // A macro's word has 0x41 in the high byte for a single run or 0x42 for a loop, with the
    // macro's slot in the low byte: Macro. 002 in slot 1 gives 0x4101.
    QTest::newRow("macro once") << "MACRO:Macro. 002" << 0x4101 << "MACRO:Macro. 002";
    QTest::newRow("macro loop") << "macro-loop:Macro. 003" << 0x4202 << "MACRO-LOOP:Macro. 003";
    QTest::newRow("none") << "none" << 0 << "NONE";
    // DEFAULT resolves to the word passed as the default, 0x2B, which reads back as TAB.
    QTest::newRow("default") << "DEFAULT" << 0x2B << "TAB";
    QTest::newRow("unknown") << "TELEPORT" << -1 << "";
    QTest::newRow("macro unknown") << "MACRO:nope" << -1 << "";
    // MS-L is in the key map yet is not accepted as a key function.
    QTest::newRow("mouse is no key") << "MS-L" << -1 << "";
    QTest::newRow("key without its space") << "CapsLock" << 0x39 << "CAPS LOCK";
    QTest::newRow("key with underscore") << "caps_lock" << 0x39 << "CAPS LOCK";
    QTest::newRow("media run together") << "PlayPause" << 0x30CD << "PLAY-PAUSE";
}

void TestCtl::keyFunctions()
{
    QFETCH(QString, name);
    QFETCH(int, word);
    QFETCH(QString, back);
    const KeyNameMap keys{{"A", 0x04}, {"ESC", 0x29}, {"TAB", 0x2B}, {"CAPS LOCK", 0x39}, {"MS-L", 0xF0}};
    const keyfunc::MacroSlots macros{{"Macro. 002", 1}, {"Macro. 003", 2}};
    // Starts at 0xFFFF so a word that was never written is noticed.
    quint16 got = 0xFFFF;
    const CtlError e = keyfunc::resolve(name, keys, macros, 0x2B, &got);
    if (word < 0) {
        QCOMPARE(e.name, QString::fromLatin1(ctlerr::kNoSuchFunction));
        return;
    }
    QVERIFY2(!e.isError(), qPrintable(e.message));
    QCOMPARE(int(got), word);
    // Each accepted word must read back as the name in back.
    QCOMPARE(keyfunc::nameOf(got, keys, macros), back);
}

// The shipped layout: keys by what is printed on them, by their function in
// the key-code table, by common names, in any case and spelling.
void TestCtl::keyNames_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("key");   // the name it is reported by; empty: none
    QTest::newRow("printed") << "Caps" << "Caps";
    QTest::newRow("printed, any case") << "caps" << "Caps";
    QTest::newRow("table name") << "CAPS LOCK" << "Caps";
    QTest::newRow("run together") << "CapsLock" << "Caps";
    QTest::newRow("underscore") << "caps_lock" << "Caps";
    QTest::newRow("common name") << "Escape" << "Esc";
    QTest::newRow("common name run together") << "PageUp" << "PgUp";
    // Two keys are printed Shift; the name goes to the first, and the other is reported as R-SHIFT
    // and reached by its table name or a common name.
    QTest::newRow("shared print: the first") << "Shift" << "Shift";
    QTest::newRow("the other by its function") << "rshift" << "R-SHIFT";
    QTest::newRow("the other by a common name") << "Right Shift" << "R-SHIFT";
    QTest::newRow("main block slash") << "/" << "/";
    QTest::newRow("pad slash") << "num /" << "NUM /";
    QTest::newRow("main block 7") << "7" << "7";
    QTest::newRow("pad 7") << "Num7" << "NUM 7";
    QTest::newRow("pad enter") << "num enter" << "NUM ENTER";
    // A bare minus is the main block's key, not the pad's.
    QTest::newRow("minus is not the pad's") << "-" << "-";
    QTest::newRow("unknown") << "Hyper" << "";
    QTest::newRow("empty") << "  " << "";
    // A #-number naming no key's matrix is refused like an unknown name.
    QTest::newRow("no such matrix") << "#999" << "";
}

void TestCtl::keyNames()
{
    QFETCH(QString, given);
    QFETCH(QString, key);
    Tree tree;
    RecordingTarget t(tree);
    QVariantMap out;
    // Profile 0 stands for the active profile here.
    const CtlError e = configops::getKey(t, 0, given, &out);
    if (key.isEmpty()) {
        QCOMPARE(e.name, QString::fromLatin1(ctlerr::kNoSuchKey));
        // The refusal points to the keys command for the valid names.
        QVERIFY2(e.message.contains(QLatin1String("korvanctl keys")), qPrintable(e.message));
        return;
    }
    QVERIFY2(!e.isError(), qPrintable(e.message));
    QCOMPARE(out.value(QStringLiteral("key")).toString(), key);
}

// What `korvanctl keys` lists reaches each key, and only that key.
void TestCtl::everyKeyOfTheLayoutHasItsOwnNames()
{
    Tree tree;
    RecordingTarget t(tree);
    const QList<QVariantMap> keys = configops::listKeys(t);
    // One entry per key of the layout; the first value of the hardware definition is the key
    // count.
    QCOMPARE(keys.size(), readHwDefinition(tree.root(), 0).value(0).toInt());
    QSet<int> matrices;
    QSet<QString> names;
    for (const QVariantMap &k : keys) {
        const int matrix = k.value(QStringLiteral("matrix")).toInt();
        const QString name = k.value(QStringLiteral("name")).toString();
        // No two entries may share a matrix slot.
        QVERIFY2(!matrices.contains(matrix), qPrintable(name));
        matrices << matrix;
        // No key may be listed under a #-number.
        QVERIFY2(!name.startsWith(QLatin1Char('#')), qPrintable(QStringLiteral("no name reaches matrix %1").arg(matrix)));
        for (const QString &n : QStringList{name} + k.value(QStringLiteral("aliases")).toStringList()) {
            // Normalised names and aliases must be unique across all keys, or one name would reach
            // two keys.
            QVERIFY2(!names.contains(keynames::normalised(n)), qPrintable(n));
            names << keynames::normalised(n);
            QVariantMap out;
            // Each name and alias resolves back to its own key's matrix and main name.
            QVERIFY2(!configops::getKey(t, 0, n, &out).isError(), qPrintable(n));
            QCOMPARE(out.value(QStringLiteral("matrix")).toInt(), matrix);
            QCOMPARE(out.value(QStringLiteral("key")).toString(), name);
        }
    }
    const auto caps = std::find_if(keys.cbegin(), keys.cend(), [](const QVariantMap &k) {
        return k.value(QStringLiteral("name")).toString() == QLatin1String("Caps");
    });
    QVERIFY(caps != keys.cend());
    // Caps also keeps its table name, CAPS LOCK, as an alias.
    QVERIFY(caps->value(QStringLiteral("aliases")).toStringList().contains(QStringLiteral("CAPS LOCK")));
}

// ---- doctor -----------------------------------------------------------------------

void TestCtl::udevRule_data()
{
    QTest::addColumn<QString>("installed");   // "", "granting", "without-tag"
    QTest::addColumn<bool>("shippedCopy");    // an install beside the program's folder
    QTest::newRow("installed") << "granting" << false;
    // A rule file under the right name without the grant is found but not ok.
    QTest::newRow("installed without the tag") << "without-tag" << true;
    QTest::newRow("only beside the program") << "" << true;
    QTest::newRow("nowhere") << "" << false;
}

void TestCtl::udevRule()
{
    QFETCH(QString, installed);
    QFETCH(bool, shippedCopy);
    QTemporaryDir root;
    // A fake root holds both rule folders and an install under opt/korvan whose lib holds the
    // modules folder and the packaged rule copy.
    const QString etc = root.filePath(QStringLiteral("etc/udev/rules.d"));
    const QString lib = root.filePath(QStringLiteral("usr/lib/udev/rules.d"));
    const QString prefix = root.filePath(QStringLiteral("opt/korvan"));
    const QString shipped = prefix + QStringLiteral("/lib/korvan-config/modules");
    for (const QString &dir : {etc, lib, shipped, prefix + QStringLiteral("/lib/udev/rules.d")})
        QVERIFY(QDir().mkpath(dir));
    const QString name = QStringLiteral("70-korvan-keyboard.rules");
    auto write = [](const QString &path, const QByteArray &text) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    // granting installs the program's own rule text; without-tag installs a rule that only sets a
    // mode.
    if (installed == QLatin1String("granting"))
        write(lib + QLatin1Char('/') + name, udevrule::ruleText().toUtf8());
    else if (!installed.isEmpty())
        write(lib + QLatin1Char('/') + name, "KERNEL==\"hidraw*\", MODE=\"0600\"\n");
    const QString copy = prefix + QStringLiteral("/lib/udev/rules.d/") + name;
    if (shippedCopy)
        write(copy, udevrule::ruleText().toUtf8());

    // The check gets the modules folder and the rule folders to search.
    const doctor::Check c = doctor::udevRule(shipped, {etc, lib});
    // ok only when the installed rule is the program's own text.
    QCOMPARE(c.ok, installed == QLatin1String("granting"));
    if (!installed.isEmpty())
        QVERIFY2(c.found.contains(lib + QLatin1Char('/') + name), qPrintable(c.found));
    else
        QVERIFY2(c.found.startsWith(QLatin1String("not installed")), qPrintable(c.found));
    // Neither the finding nor the fix may refer to a source-tree path.
    QVERIFY2(!c.found.contains(QLatin1String("dist/linux")) && !c.fix.contains(QLatin1String("dist/linux")),
             qPrintable(c.found + c.fix));
    if (c.ok) {
        QVERIFY(c.fix.isEmpty());
        return;
    }
    // Any fix installs into /etc/udev/rules.d and retriggers udev.
    QVERIFY2(c.fix.contains(QLatin1String("/etc/udev/rules.d")) && c.fix.contains(QLatin1String("udevadm trigger")),
             qPrintable(c.fix));
    if (shippedCopy) {
        // With the packaged copy, the fix installs that file, quoted, with mode 644.
        QVERIFY2(c.fix.startsWith(QStringLiteral("sudo install -m 644 '%1' /etc/udev/rules.d/").arg(copy)),
                 qPrintable(c.fix));
        return;
    }
    // The command's first part writes the rule's lines as the program has them.
    const QString print = c.fix.left(c.fix.indexOf(QLatin1String(" | sudo tee ")));
    QProcess sh;
    sh.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), print});
    QVERIFY(sh.waitForFinished());
    QByteArray expected;
    // Blank lines and # comment lines of the rule text are not expected in the printed rule.
    for (const QByteArray &line : udevrule::ruleText().toUtf8().split('\n')) {
        if (!line.trimmed().isEmpty() && !line.startsWith('#'))
            expected += line + '\n';
    }
    // The printed rule must carry the uaccess tag.
    QVERIFY(expected.contains("TAG+=\"uaccess\""));
    QCOMPARE(sh.readAllStandardOutput(), expected);
}

// ---- the operations -------------------------------------------------------------

void TestCtl::setKeySendsTheWholeMatrix()
{
    Tree tree;
    RecordingTarget t(tree);
    // Profile 2 active, holding the shipped defaults (its own key entries).
    t.store.setCurrentIndex(1);
    // P02 is made active and filled from the default file, so each slot holds that file's entries.
    QVERIFY(t.store.replaceFrom(1, t.store.defaultFilePath()));
    const int a = matrixOf(tree.root(), QStringLiteral("A"));
    QVERIFY(a >= 0);

    QVariantMap out;
    // Profile 0 means the active profile, reported back as profile 2; "a" finds A in any case.
    const CtlError e = configops::setKey(t, 0, QStringLiteral("a"), QStringLiteral("MUTE"), &out);
    QVERIFY2(!e.isError(), qPrintable(e.message));
    // Writes finish only when settled, and only then is the outcome recorded.
    t.settle();
    QCOMPARE(t.matrices.size(), 1);
    const QVariantList m = t.matrices.first();
    // 128 slots of two bytes each, low byte first: MUTE's word 0x30E2 goes in as 0xE2 then 0x30.
    QCOMPARE(m.size(), 256);
    QCOMPARE(m.value(2 * a).toInt(), 0xE2);
    QCOMPARE(m.value(2 * a + 1).toInt(), 0x30);
    // Every other key as the profile holds it; slots without a key 0.
    const QVariantList hw = readHwDefinition(tree.root(), 0);
    // Only slots the hardware definition gives to a key carry stored values.
    QSet<int> keySlots;
    for (int i = 2; i + 5 < hw.size(); i += 6)
        keySlots.insert(hw.at(i + 4).toInt());
    for (int slot = 0; slot < 128; ++slot) {
        if (slot == a)
            continue;
        const QVariantList stored = t.store.keyDefineOf(1, 0, slot);
        // Key slots send the profile's stored pair; other slots must be 0.
        const int low = keySlots.contains(slot) ? stored.value(0).toInt() : 0;
        const int high = keySlots.contains(slot) ? stored.value(1).toInt() : 0;
        QCOMPARE(m.value(2 * slot).toInt(), low);
        QCOMPARE(m.value(2 * slot + 1).toInt(), high);
    }
    QCOMPARE(out.value(QStringLiteral("function")).toString(), QStringLiteral("MUTE"));
    QCOMPARE(out.value(QStringLiteral("profile")).toInt(), 2);

    // A macro goes to its slot before the key points at it.
    QVERIFY(!configops::setKey(t, 2, QStringLiteral("A"), QStringLiteral("MACRO:Macro. 001"), &out).isError());
    t.settle();
    // Profile 2 was named directly this time; the macro was sent to slot 0, and the key's high
    // byte is 0x41, a single run.
    QCOMPARE(t.macros, QStringList{QStringLiteral("0:Macro. 001")});
    QCOMPARE(t.matrices.last().value(2 * a + 1).toInt(), 0x41);
}

void TestCtl::operationsRefuseBeforeTouchingAnything_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<int>("state");   // KeyboardStatus::State
    QTest::addColumn<QString>("error");
    const int ok = int(KeyboardStatus::State::Connected);
    // Profiles are 1-based, so 6 of 5 and 0 are both unknown.
    QTest::newRow("profile 6 of 5") << "profile 6" << ok << ctlerr::kNoSuchProfile;
    QTest::newRow("profile 0 is no number to set") << "profile 0" << ok << ctlerr::kNoSuchProfile;
    QTest::newRow("profile, no keyboard") << "profile 2" << int(KeyboardStatus::State::NotFound) << ctlerr::kNotConnected;
    QTest::newRow("profile, no permission") << "profile 2" << int(KeyboardStatus::State::NotAccessible)
                                            << ctlerr::kNotAccessible;
    // Key 3 names a profile other than the active one.
    QTest::newRow("key of another profile") << "key 3" << ok << ctlerr::kNotActive;
    QTest::newRow("no such key") << "key nokey" << ok << ctlerr::kNoSuchKey;
    QTest::newRow("key, no keyboard") << "key 0" << int(KeyboardStatus::State::NotFound) << ctlerr::kNotConnected;
    QTest::newRow("lighting of another profile") << "lighting 2" << ok << ctlerr::kNotActive;
    // Speed 9 is refused as a bad value even without a keyboard.
    QTest::newRow("lighting bad value first") << "lighting bad" << int(KeyboardStatus::State::NotFound)
                                              << ctlerr::kBadValue;
    // Export only takes an absolute path.
    QTest::newRow("export to a relative path") << "export rel" << ok << ctlerr::kBadValue;
}

void TestCtl::operationsRefuseBeforeTouchingAnything()
{
    QFETCH(QString, op);
    QFETCH(int, state);
    QFETCH(QString, error);
    Tree tree;
    RecordingTarget t(tree);
    // Each row's keyboard state replaces the default Connected.
    t.status.state = KeyboardStatus::State(state);
    const QByteArray p1 = tree.read(QStringLiteral("setting/p1.bin"));
    QVariantMap out;
    CtlError e;
    // The second word is the profile number, except nokey and bad, which use profile 0 with an
    // unknown key or a speed of 9; any other op exports profile 1 to a relative name.
    const QStringList w = op.split(QLatin1Char(' '));
    if (w[0] == QLatin1String("profile"))
        e = configops::setActiveProfile(t, w[1].toUInt());
    else if (w[0] == QLatin1String("key"))
        e = w[1] == QLatin1String("nokey") ? configops::setKey(t, 0, QStringLiteral("NOKEY"), QStringLiteral("MUTE"), &out)
                                           : configops::setKey(t, w[1].toUInt(), QStringLiteral("A"), QStringLiteral("MUTE"), &out);
    else if (w[0] == QLatin1String("lighting"))
        e = w[1] == QLatin1String("bad") ? configops::setLighting(t, 0, {{"speed", 9}}, &out)
                                         : configops::setLighting(t, w[1].toUInt(), {{"speed", 2}}, &out);
    else
        e = configops::exportProfile(t, 1, QStringLiteral("relative.pf"));
    QCOMPARE(e.name, error);
    QVERIFY(!e.message.isEmpty());
    // Settled so that any write that slipped through would be recorded.
    t.settle();
    QVERIFY(t.selected.isEmpty() && t.matrices.isEmpty() && t.lightings.isEmpty() && t.macros.isEmpty());
    // Syncs slot 0's settings so an unsaved change would reach p1.bin before it is compared.
    t.store.at(0)->sync();
    QCOMPARE(tree.read(QStringLiteral("setting/p1.bin")), p1);
    // Checked in the working folder, where a relative export would land.
    QVERIFY(!QFile::exists(QStringLiteral("relative.pf")));
}

void TestCtl::importChecksTheFile_data()
{
    QTest::addColumn<QByteArray>("content");   // empty: no file at all
    QTest::addColumn<bool>("accepted");
    // A colour record of seven values and a palette of 21, all within a byte.
    QTest::newRow("a profile") << QByteArray("[color]\nledType=2, 30, 3, 0, 1, 0, 0\ncolor=1, 2, 3, 4, 5, 6, 7, 8, 9, "
                                             "10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21\n")
                               << true;
    // A file with only key entries is accepted too.
    QTest::newRow("key entries only") << QByteArray("[keydefine0]\n0=41, 0\n") << true;
    QTest::newRow("no file") << QByteArray() << false;
    // Binary bytes with embedded zeros, kept by giving the length.
    QTest::newRow("not INI") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0", 11) << false;
    // Valid INI without any profile section is refused.
    QTest::newRow("other INI") << QByteArray("[General]\nname=x\n") << false;
    // A colour record needs seven values; a value over 255 is refused.
    QTest::newRow("short record") << QByteArray("[color]\nledType=1, 2, 3\n") << false;
    QTest::newRow("beyond a byte") << QByteArray("[color]\nledType=1, 2, 3, 4, 5, 6, 300\n") << false;
}

void TestCtl::importChecksTheFile()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, accepted);
    Tree tree;
    RecordingTarget t(tree);
    // The source sits beside the modules tree, not inside it.
    const QString source = tree.base() + QStringLiteral("/in.pf");
    if (!content.isEmpty()) {
        QFile f(source);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    const QByteArray p2 = tree.read(QStringLiteral("setting/p2.bin"));
    // Profile 2 is slot 1, p2.bin, as the replaced list shows.
    const CtlError e = configops::importProfile(t, 2, source);
    t.settle();
    if (accepted) {
        QVERIFY2(!e.isError(), qPrintable(e.message));
        // An accepted file is copied byte for byte.
        QCOMPARE(tree.read(QStringLiteral("setting/p2.bin")), content);
        QCOMPARE(t.replaced, QList<int>{1});
        return;
    }
    QCOMPARE(e.name, QString::fromLatin1(ctlerr::kBadFile));
    QCOMPARE(tree.read(QStringLiteral("setting/p2.bin")), p2);
    QVERIFY(t.replaced.isEmpty());
    // A refused source is left as it was.
    if (!content.isEmpty()) {
        QFile kept(source);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), content);
    }
}

// Export replaces what it is pointed at only when that is a regular file;
// a pipe, a link (a loop among them) or a folder is left as it is, with
// BadFile. Device nodes are the end-to-end test's (a mount namespace).
void TestCtl::exportWritesOnlyToARegularFileOrANewName_data()
{
    QTest::addColumn<QString>("target");   // what sits at the path first
    QTest::addColumn<QString>("error");
    QTest::newRow("a new name") << "none" << QString();
    QTest::newRow("a regular file") << "file" << QString();
    QTest::newRow("a pipe") << "fifo" << QString::fromLatin1(ctlerr::kBadFile);
    QTest::newRow("a link to a file") << "link" << QString::fromLatin1(ctlerr::kBadFile);
    QTest::newRow("a link loop") << "loop" << QString::fromLatin1(ctlerr::kBadFile);
    QTest::newRow("a folder") << "folder" << QString::fromLatin1(ctlerr::kBadFile);
    // The parent folder is missing.
    QTest::newRow("a folder that is not there") << "no folder" << QString::fromLatin1(ctlerr::kBadFile);
}

void TestCtl::exportWritesOnlyToARegularFileOrANewName()
{
    QFETCH(QString, target);
    QFETCH(QString, error);
    Tree tree;
    RecordingTarget t(tree);
    const QString base = tree.base();
    QString path = base + QStringLiteral("/out.pf");
    const QByteArray other("kept");
    const auto put = [](const QString &where, const QByteArray &bytes) {
        QFile f(where);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    };
    // Each row puts a different thing at the path: a regular file, a named pipe, a link to another
    // file, a link to itself or a folder; "no folder" moves the path under a missing folder.
    if (target == QLatin1String("file"))
        QVERIFY(put(path, other));
    else if (target == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (target == QLatin1String("link")) {
        QVERIFY(put(base + QStringLiteral("/other"), other));
        QVERIFY(QFile::link(base + QStringLiteral("/other"), path));
    } else if (target == QLatin1String("loop"))
        QVERIFY(QFile::link(path, path));
    else if (target == QLatin1String("folder"))
        QVERIFY(QDir().mkdir(path));
    else if (target == QLatin1String("no folder"))
        path = base + QStringLiteral("/missing/out.pf");
    // lstat describes a link itself, not what it points to.
    struct stat before {};
    const bool existed = ::lstat(QFile::encodeName(path).constData(), &before) == 0;

    const CtlError e = configops::exportProfile(t, 1, path);
    QCOMPARE(e.name, error);
    struct stat after {};
    if (error.isEmpty()) {
        QVERIFY2(!e.isError(), qPrintable(e.message));
        // The export has p1.bin's size and is a regular file, not a link.
        QCOMPARE(QFile(path).size(), QFile(tree.path(QStringLiteral("setting/p1.bin"))).size());
        QVERIFY(::lstat(QFile::encodeName(path).constData(), &after) == 0 && S_ISREG(after.st_mode));
        return;
    }
    QVERIFY(!e.message.isEmpty());
    // Left as it was: the same kind of thing, and a linked file unchanged.
    QCOMPARE(::lstat(QFile::encodeName(path).constData(), &after) == 0, existed);
    // And it is still the same kind of thing: pipe, link or folder.
    if (existed)
        QCOMPARE(after.st_mode & S_IFMT, before.st_mode & S_IFMT);
    // The file behind the link keeps its content.
    if (target == QLatin1String("link")) {
        QFile linked(base + QStringLiteral("/other"));
        QVERIFY(linked.open(QIODevice::ReadOnly));
        QCOMPARE(linked.readAll(), other);
    }
}

// A megabyte of key name, function, effect or path in does not come back as
// a megabyte of message.
void TestCtl::errorsRepeatOnlyTheStartOfAValue_data()
{
    QTest::addColumn<QString>("op");
    QTest::newRow("key") << "key";
    QTest::newRow("function") << "function";
    QTest::newRow("effect") << "effect";
    QTest::newRow("colour") << "colour";
    QTest::newRow("lighting setting") << "setting";
    QTest::newRow("import path") << "import";
}

void TestCtl::errorsRepeatOnlyTheStartOfAValue()
{
    QFETCH(QString, op);
    Tree tree;
    RecordingTarget t(tree);
    // One mebibyte of Z.
    const QString huge = QStringLiteral("Z").repeated(1024 * 1024);
    QVariantMap out;
    CtlError e;
    if (op == QLatin1String("key"))
        e = configops::getKey(t, 0, huge, &out);
    else if (op == QLatin1String("function"))
        e = configops::setKey(t, 0, QStringLiteral("A"), huge, &out);
    else if (op == QLatin1String("effect"))
        e = configops::setLighting(t, 0, {{"effect", huge}}, &out);
    else if (op == QLatin1String("colour"))
        e = configops::setLighting(t, 0, {{"color", huge}}, &out);
    else if (op == QLatin1String("setting"))
        e = configops::setLighting(t, 0, {{huge, 1}}, &out);
    else
        e = configops::importProfile(t, 1, QLatin1Char('/') + huge);
    QVERIFY(e.isError());
    // The message stays under 400 characters while still quoting the start of the value.
    QVERIFY2(e.message.size() < 400, qPrintable(e.message.left(400)));
    QVERIFY2(e.message.contains(QStringLiteral("ZZZZZZZZZZ")), qPrintable(e.message));
}

// A folder without search permission hides whether the file exists: the
// message says which it is, not "does not exist".
void TestCtl::aFolderThatMayNotBeEnteredIsSaidSo()
{
    // Made first, so even root is refused entry to the folder below.
    const WithoutFolderOverride asAUser;
    Tree tree;
    RecordingTarget t(tree);
    const QString closed = tree.base() + QStringLiteral("/closed");
    QVERIFY(QDir().mkdir(closed));
    QFile f(closed + QStringLiteral("/in.pf"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    // Read and write but no execute: the folder can be listed but not entered.
    QVERIFY(QFile::setPermissions(closed, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    const CtlError in = configops::importProfile(t, 1, closed + QStringLiteral("/in.pf"));
    const CtlError out = configops::exportProfile(t, 1, closed + QStringLiteral("/out.pf"));
    // Execute is restored before the checks, so an early return from a failed check still leaves
    // the folder removable.
    QFile::setPermissions(closed, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    for (const CtlError &e : {in, out}) {
        // Both import and export report BadFile and name the missing search permission.
        QCOMPARE(e.name, QString::fromLatin1(ctlerr::kBadFile));
        QVERIFY2(e.message.contains(QStringLiteral("search permission")), qPrintable(e.message));
    }
}

// ---- autostart ------------------------------------------------------------------

// How the writer's outcome reaches a script: success only when the keyboard
// took it; otherwise the reason, the exit code it stands for, and whether the
// change is kept and owed.
void TestCtl::outcomesAsErrors_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<int>("keyboard");   // KeyboardStatus::State
    QTest::addColumn<int>("exit");
    QTest::addColumn<QString>("says");
    const int ok = int(KeyboardStatus::State::Connected);
    QTest::newRow("delivered") << "delivered" << ok << int(kExitDone) << "";
    // Unplugged: the change is kept and owed, and the message says it goes out at the next
    // connection.
    QTest::newRow("unplugged") << "owed" << int(KeyboardStatus::State::NotFound) << int(kExitNoKeyboard)
                               << "saved in P02 and goes to the keyboard at its next connection";
    QTest::newRow("no permission") << "owed" << int(KeyboardStatus::State::NotAccessible)
                                   << int(kExitNotAccessible) << "saved in P02";
    QTest::newRow("busy") << "busy" << ok << int(kExitBusy) << "busy; the change is saved in P02";
    // Owed while connected means the keyboard did not answer in time, reported as busy.
    QTest::newRow("late or silent") << "owed" << ok << int(kExitBusy) << "did not take the request in time";
    QTest::newRow("refused") << "refused" << ok << int(kExitFailed) << "unchanged";
    // Delivered but not saved to the file: a failure naming the profile.
    QTest::newRow("not saved") << "unsaved" << ok << int(kExitFailed) << "not saved to P02";
}

void TestCtl::outcomesAsErrors()
{
    QFETCH(QString, what);
    QFETCH(int, keyboard);
    QFETCH(int, exit);
    QFETCH(QString, says);
    WriteOutcome o;
    // Index 1, shown to the user as P02.
    o.profile = 1;
    o.areas = {QStringLiteral("lighting")};
    // unsaved counts as delivered, so only the save failure is left to report.
    o.delivered = what == QLatin1String("delivered") || what == QLatin1String("unsaved");
    o.busy = what == QLatin1String("busy");
    o.refused = what == QLatin1String("refused");
    // Only the refused row is a whole-file replace; the others apply a change.
    o.kind = o.refused ? ChangeKind::Replace : ChangeKind::Apply;
    o.saved = what != QLatin1String("unsaved");
    // The path that could not be saved, set only when saving failed.
    o.notSaved = o.saved ? QString() : QStringLiteral("/ro/setting/p2.bin");
    const CtlError e = configops::outcomeError(o, KeyboardStatus::State(keyboard));
    QCOMPARE(exitCodeFor(e.name), exit);
    QVERIFY2(e.message.contains(says), qPrintable(e.message));
}

// With no keyboard a whole-file change is refused before the file changes:
// the keyboard's copy of the profile must not drift from it.
void TestCtl::importAndResetAreRefusedWithoutAKeyboard()
{
    Tree tree;
    RecordingTarget t(tree);
    t.status.state = KeyboardStatus::State::NotFound;
    const QString source = tree.base() + QStringLiteral("/in.pf");
    // base() is the parent of root, so ../in.pf lands at source.
    tree.write(QStringLiteral("../in.pf"), "[color]\nledType=2, 45, 2, 1, 3, 0, 0\n");
    const QByteArray p1 = tree.read(QStringLiteral("setting/p1.bin"));
    QCOMPARE(configops::importProfile(t, 1, source).name, QString::fromLatin1(ctlerr::kNotConnected));
    QCOMPARE(configops::resetProfile(t, 1).name, QString::fromLatin1(ctlerr::kNotConnected));
    t.settle();
    QCOMPARE(tree.read(QStringLiteral("setting/p1.bin")), p1);
    QVERIFY(t.replaced.isEmpty());
    // No history step was added for P01, index 0.
    QVERIFY(!t.history.stepsOf(0));
}

void TestCtl::autostartEntry()
{
    QTemporaryDir home;
    const QString path = autostartPath(home.path());
    // The entry lives in autostart under the given config folder.
    QCOMPARE(path, home.path() + QStringLiteral("/autostart/org.korvan.Config.desktop"));
    // An absolute XDG_CONFIG_HOME is used as the config folder.
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    QCOMPARE(autostartPath(), path);
    // A relative one is ignored in favour of ~/.config, as the XDG base directory rules ask.
    qputenv("XDG_CONFIG_HOME", "relative/ignored");
    QCOMPARE(autostartPath(), QDir::homePath() + QStringLiteral("/.config/autostart/org.korvan.Config.desktop"));
    qunsetenv("XDG_CONFIG_HOME");

    QVERIFY(!autostartEnabled(path));
    // A path with a space, a $ and a % to test quoting.
    const QString program = QStringLiteral("/opt/My $Apps/100%/korvan-config");
    QVERIFY(setAutostartEnabled(path, true, program));
    QVERIFY(autostartEnabled(path));
    QFile entry(path);
    QVERIFY(entry.open(QIODevice::ReadOnly));
    const QByteArray text = entry.readAll();
    // Exec quotes the path, escapes $ with a doubled backslash and doubles %, then adds
    // --background.
    QVERIFY2(text.contains("\nExec=\"/opt/My \\\\$Apps/100%%/korvan-config\" --background\n"), text.constData());
    entry.close();

    // Switched off by the desktop: not enabled; writing it again turns it on.
    QVERIFY(entry.open(QIODevice::Append));
    entry.write("Hidden=true\n");
    entry.close();
    QVERIFY(!autostartEnabled(path));
    QVERIFY(setAutostartEnabled(path, true, program));
    QVERIFY(autostartEnabled(path));
    // Disabling deletes the file; disabling again still succeeds.
    QVERIFY(setAutostartEnabled(path, false, program));
    QVERIFY(!QFile::exists(path));
    QVERIFY(setAutostartEnabled(path, false, program));
}

// No GUI application is needed.
QTEST_GUILESS_MAIN(TestCtl)
#include "tst_ctl.moc"
