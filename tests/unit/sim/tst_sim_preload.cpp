// The preloaded contract: a plain hidapi program with libkorvan-sim.so in
// front of hidapi-hidraw, KORVAN_SIM_DIR set, driven by korvan-simctl.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Builds the environment every hidprobe run gets. It is the caller's environment plus the
// simulator library in LD_PRELOAD and the simulator folder in KORVAN_SIM_DIR, so the program talks
// to the simulated keyboard kept in that folder.
QProcessEnvironment preloadEnv(const QString &dir)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LD_PRELOAD", KSIM_LIB);
    env.insert("KORVAN_SIM_DIR", dir);
    // In a sanitizer build the preloaded library comes before the ASan runtime.
    const QString asan = env.value("ASAN_OPTIONS");
    // Any options already set are kept and this one is added after a colon; with none set, the
    // value is just this one option.
    env.insert("ASAN_OPTIONS", (asan.isEmpty() ? "" : asan + ":") + "verify_asan_link_order=0");
    return env;
}

// The result of one child process. `code` stays -1 when the process timed out or did not exit
// normally, so a test that expects 0, 1 or 2 fails.
struct Run {
    int code = -1;
    QString out, err;
};

// Runs hidprobe under the preload and waits up to 20 s. On timeout it kills and reaps the process
// and says so in `err`. Standard output is trimmed so one-line answers such as "led 09 08 ..."
// compare directly; standard error is kept as it is.
Run probe(const QString &dir, const QStringList &args)
{
    QProcess p;
    p.setProcessEnvironment(preloadEnv(dir));
    p.start(HIDPROBE, args);
    Run r;
    if (!p.waitForFinished(20000)) {
        p.kill();
        p.waitForFinished();
        r.err = "hidprobe did not finish";
        return r;
    }
    // A crashed process reports -1, not the exit code that QProcess would give for it.
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// Runs the control tool with the preload variables removed, so the tool itself is not simulated;
// it reaches the folder through --dir instead. On timeout it returns a default Run (code -1, no
// output). Output is not trimmed because `state` text is matched with its trailing newlines.
Run simctl(const QString &dir, const QStringList &args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("LD_PRELOAD");
    env.remove("KORVAN_SIM_DIR");
    p.setProcessEnvironment(env);
    p.start(SIMCTL, QStringList{"--dir", dir} + args);
    Run r;
    if (!p.waitForFinished(20000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// A probe that waits for a notification in the background.
struct Waiter {
    QProcess p;
    // Starts a probe that waits up to 15000 for a notification. It returns true only after the
    // probe prints "waiting", so simctl commands sent afterwards reach a program that is already
    // listening. It returns false if no output arrives for 10 s or the probe ends.
    bool start(const QString &dir)
    {
        p.setProcessEnvironment(preloadEnv(dir));
        p.start(HIDPROBE, {"wait-notify", "15000"});
        while (p.waitForReadyRead(10000))
            if (p.canReadLine() && p.readLine().trimmed() == "waiting")
                return true;
        return false;
    }
    QString finish()
    {
        // The result is the probe's whole trimmed output, e.g. "notify 88 ..." on success or
        // "error" when the keyboard went away.
        if (!p.waitForFinished(20000))
            p.kill();
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }
    ~Waiter()
    {
        // A probe still running when a test fails is killed here, so no child process outlives the
        // test.
        if (p.state() != QProcess::NotRunning) {
            p.kill();
            p.waitForFinished();
        }
    }
};

// Returns the lines of traffic.log, each "<time> <direction> <kind> <bytes>". A missing file gives
// an empty list, and empty lines (such as after the final newline) are dropped.
QStringList logLines(const QString &dir)
{
    QFile f(dir + "/traffic.log");
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
}

// Returns n bytes counting up from `first` in two-digit upper-case hex, wrapping at 256. For
// example, seq(254, 3) gives "FE FF 00", and seq(200, 128) wraps to 00 after 56 bytes.
QString seq(int first, int n)
{
    QStringList s;
    for (int i = 0; i < n; ++i)
        s << QString("%1").arg((first + i) & 0xff, 2, 16, QChar('0')).toUpper();
    return s.join(' ');
}

} // namespace

class TstSimPreload : public QObject
{
    Q_OBJECT
private slots:
    void notifyReachesWaitingProgram_data();
    void notifyReachesWaitingProgram();
    void statePersistsAcrossRuns();
    void controlWhileRunning();
    void simctlWithoutSimulator_data();
    void simctlWithoutSimulator();
    void stateFileOffline();
};

// With the temporary folder's prefix, the long row is 88 + 1 + 60 = 149 characters. That is past
// the 108 bytes of sun_path, so the socket cannot simply live at that folder's path.
void TstSimPreload::notifyReachesWaitingProgram_data()
{
    QTest::addColumn<QString>("sub");
    QTest::newRow("short folder") << QString("sim");
    // Longer than a Unix socket path can be.
    QTest::newRow("long folder") << QString(QString("very-long-folder-name-").repeated(4) + "/"
                                            + QString("another-long-folder-").repeated(3));
}

void TstSimPreload::notifyReachesWaitingProgram()
{
    QFETCH(QString, sub);
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QString dir = tmp.path() + "/" + sub;   // the simulator creates it
    Waiter w;
    QVERIFY(w.start(dir));
    // The last byte is given as "0x07", so the tool accepts hex as well as decimal. The expected
    // report puts 88 and three zeros before the seven bytes and one zero after them.
    const Run n = simctl(dir, {"notify", "1", "2", "3", "4", "5", "6", "0x07"});
    QVERIFY2(n.code == 0, qPrintable(n.err));
    QCOMPARE(w.finish(), QString("notify 88 00 00 00 01 02 03 04 05 06 07 00"));
    QVERIFY(!QFile::exists(dir + "/sim.sock"));   // removed when the program ended

    const QStringList log = logLines(dir);
    QVERIFY(!log.isEmpty());
    // The notification is the last traffic of the run; its time stamp is matched loosely.
    QVERIFY(QRegularExpression("^\\d+ device-to-host notify 88 00 00 00 01 02 03 04 05 06 07 00$")
                .match(log.last()).hasMatch());
    // The keyboard keeps it as its lighting record.
    const Run s = simctl(dir, {"state"});
    QCOMPARE(s.code, 0);
    QVERIFY2(s.out.contains("profile 0 (active):\n  lighting: 01 02 03 04 05 06 07\n"), qPrintable(s.out));
}

void TstSimPreload::statePersistsAcrossRuns()
{
    QTemporaryDir tmp;
    const QString dir = tmp.path();
    // Each probe is its own process, so the values read back below must have come through the
    // state kept in the folder. Going by the log, set-block sends a feature header, then output
    // reports of 64 bytes: one for 0x30 and two for 0x10.
    QCOMPARE(probe(dir, {"set-led", "9", "8", "7", "6", "5", "4", "3"}).code, 0);
    QCOMPARE(probe(dir, {"set-block", "0x30", "0", "0", "16"}).code, 0);
    QCOMPARE(probe(dir, {"set-block", "0x10", "7", "0", "200"}).code, 0);

    Run r = probe(dir, {"get-led"});
    QCOMPARE(r.code, 0);
    QCOMPARE(r.out, QString("led 09 08 07 06 05 04 03"));
    // Reading uses the write command with 80H added (0x30 → 0xB0, 0x10 → 0x90). The keyboard
    // echoes the header, then answers with input reports of the same sizes.
    r = probe(dir, {"get-block", "0xB0", "0", "0"});
    QCOMPARE(r.code, 0);
    QCOMPARE(r.out, "block " + seq(16, 64));
    r = probe(dir, {"get-block", "0x90", "7", "0"});
    QCOMPARE(r.out, "block " + seq(200, 128));

    const QStringList expected = {
        "host-to-device feature 00 08 09 08 07 06 05 04 03",
        "host-to-device feature 00 30 00 00 00 00 55 AA 00",
        "host-to-device output 00 " + seq(16, 64),
        "host-to-device feature 00 10 00 07 00 00 55 AA 00",
        "host-to-device output 00 " + seq(200, 64),
        "host-to-device output 00 " + seq(200 + 64, 64),
        "host-to-device feature 00 88 00 00 00 00 55 AA 00",
        "device-to-host feature 00 88 09 08 07 06 05 04 03",
        "host-to-device feature 00 B0 00 00 00 00 55 AA 00",
        "device-to-host feature 00 B0 00 00 00 00 55 AA 00",
        "device-to-host input " + seq(16, 64),
        "host-to-device feature 00 90 00 07 00 00 55 AA 00",
        "device-to-host feature 00 90 00 07 00 00 55 AA 00",
        "device-to-host input " + seq(200, 64),
        "device-to-host input " + seq(200 + 64, 64),
    };
    const QStringList log = logLines(dir);
    // The counts are compared first, so a missing or extra line fails before the loop indexes
    // `expected`.
    QCOMPARE(log.size(), expected.size());
    const QRegularExpression line("^(\\d+) (.*)$");
    // Time stamps are stripped; only the text after the first space must match.
    for (int i = 0; i < log.size(); ++i) {
        const auto m = line.match(log[i]);
        QVERIFY2(m.hasMatch(), qPrintable(log[i]));
        QCOMPARE(m.captured(2), expected[i]);
    }
    // Within one run the time stamps follow the pacing: outputs 8 ms apart.
    const qint64 a = line.match(log[4]).captured(1).toLongLong();
    const qint64 b = line.match(log[5]).captured(1).toLongLong();
    QVERIFY2(b - a >= 7, qPrintable(log[4].left(20) + " / " + log[5].left(20)));
}

void TstSimPreload::controlWhileRunning()
{
    QTemporaryDir tmp;
    const QString dir = tmp.path();
    Waiter w;
    QVERIFY(w.start(dir));
    Run s = simctl(dir, {"state"});
    QCOMPARE(s.code, 0);
    QVERIFY(s.out.startsWith("plugged in: yes\n"));
    QVERIFY(s.out.contains("faults: none\n"));

    // The faults are set in the order delay, error-after, open-error, yet `state` lists them as
    // delay, open-error, error-after. The listing order is fixed, not the order in which they were
    // set.
    QCOMPARE(simctl(dir, {"fault", "delay", "250"}).code, 0);
    QCOMPARE(simctl(dir, {"fault", "error-after", "1"}).code, 0);
    QCOMPARE(simctl(dir, {"fault", "open-error"}).code, 0);
    s = simctl(dir, {"state"});
    QVERIFY2(s.out.contains("faults: delay 250, open-error, error-after 1\n"), qPrintable(s.out));
    QCOMPARE(simctl(dir, {"clear-faults"}).code, 0);
    QVERIFY(simctl(dir, {"state"}).out.contains("faults: none\n"));

    // Bad arguments are refused by the tool before they reach the simulator.
    QCOMPARE(simctl(dir, {"fault", "delay", "soon"}).code, 2);

    // Unplugging ends the waiting probe with "error" instead of a notification. After that no
    // simulator runs, so `plug` exits with 1.
    QCOMPARE(simctl(dir, {"unplug"}).code, 0);
    QCOMPARE(w.finish(), QString("error"));
    QCOMPARE(simctl(dir, {"plug"}).code, 1);   // nobody runs any more

    // Each start of the program finds the keyboard attached again.
    QCOMPARE(probe(dir, {"get-led"}).code, 0);
}

// Exit 1 means the command needs a running simulator. Exit 2 is a usage error refused before any
// contact. Exit 0 is for `state` and `reset`, which work on the state file alone, even when a
// stale socket exists. `says` must appear somewhere in standard output or standard error.
void TstSimPreload::simctlWithoutSimulator_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("staleSocket");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("says");
    const QString none = "no simulator is running";
    QTest::newRow("notify") << QStringList{"notify", "1", "2", "3", "4", "5", "6", "7"} << false << 1 << none;
    QTest::newRow("plug") << QStringList{"plug"} << false << 1 << none;
    QTest::newRow("unplug") << QStringList{"unplug"} << false << 1 << none;
    QTest::newRow("fault") << QStringList{"fault", "no-reply", "3"} << false << 1 << none;
    QTest::newRow("clear-faults") << QStringList{"clear-faults"} << false << 1 << none;
    QTest::newRow("socket of an ended run") << QStringList{"unplug"} << true << 1 << none;
    QTest::newRow("state") << QStringList{"state"} << true << 0 << "firmware version: 0x0123";
    QTest::newRow("reset") << QStringList{"reset"} << false << 0 << "";
    QTest::newRow("notify too few bytes") << QStringList{"notify", "1", "2"} << false << 2 << "usage";
    QTest::newRow("notify byte 256") << QStringList{"notify", "1", "2", "3", "4", "5", "6", "256"} << false << 2 << "0 to 255";
    QTest::newRow("unknown fault") << QStringList{"fault", "fire"} << false << 2 << "unknown fault";
    QTest::newRow("unknown command") << QStringList{"explode"} << false << 2 << "unknown command";
}

void TstSimPreload::simctlWithoutSimulator()
{
    QFETCH(QStringList, args);
    QFETCH(bool, staleSocket);
    QFETCH(int, code);
    QFETCH(QString, says);
    QTemporaryDir tmp;
    if (staleSocket) {
        // What a killed program leaves behind: the file, with nobody listening.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un sa{};
        sa.sun_family = AF_UNIX;
        const QByteArray path = QFile::encodeName(tmp.path() + "/sim.sock");
        // The path plus its terminating zero must fit in sun_path, or bind could not name it.
        QVERIFY(path.size() < int(sizeof sa.sun_path));
        std::memcpy(sa.sun_path, path.constData(), size_t(path.size()) + 1);
        // Binding creates the socket file. Closing without listen or unlink leaves a file on which
        // no connection is accepted.
        QCOMPARE(::bind(fd, reinterpret_cast<sockaddr *>(&sa), sizeof sa), 0);
        ::close(fd);
    }
    const Run r = simctl(tmp.path(), args);
    QCOMPARE(r.code, code);
    QVERIFY2((r.out + r.err).contains(says), qPrintable(r.out + r.err));
}

void TstSimPreload::stateFileOffline()
{
    QTemporaryDir tmp;
    const QString dir = tmp.path();
    QCOMPARE(probe(dir, {"set-led", "1", "1", "1", "1", "1", "1", "1"}).code, 0);
    // Going by the state output below, a 0x0C block shows under "key matrix" as rows of 32 bytes,
    // the first labelled 000.
    QCOMPARE(probe(dir, {"set-block", "0x0C", "0", "0", "5"}).code, 0);
    Run s = simctl(dir, {"state"});
    QCOMPARE(s.code, 0);
    QVERIFY(s.out.contains("simulator: not running\n"));
    QVERIFY(s.out.contains("lighting: 01 01 01 01 01 01 01"));
    QVERIFY(s.out.contains("  key matrix:\n    000: " + seq(5, 32) + "\n"));

    // reset rewrites the file; the next run starts from factory state.
    QCOMPARE(simctl(dir, {"reset"}).code, 0);
    // After reset, the tool's view and a fresh program run both start from zeroed lighting.
    QVERIFY(simctl(dir, {"state"}).out.contains("lighting: 00 00 00 00 00 00 00"));
    QCOMPARE(probe(dir, {"get-led"}).out, QString("led 00 00 00 00 00 00 00"));

    // An unreadable state file is kept aside, never silently overwritten.
    QFile f(dir + "/onboard.state");
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The header is valid but the led line is short: two bytes where seven are expected.
    f.write("korvan-sim-state 1\nled 0 0102\n");   // cut short
    f.close();
    s = simctl(dir, {"state"});
    // With the file unreadable, `state` exits with 1 and names the file.
    QCOMPARE(s.code, 1);
    QVERIFY(s.err.contains("onboard.state"));
    // The program still starts, from factory state. It reports on standard error where the bad
    // file was kept, and onboard.state.bad holds the written bytes unchanged.
    const Run r = probe(dir, {"get-led"});
    QCOMPARE(r.out, QString("led 00 00 00 00 00 00 00"));
    QVERIFY(r.err.contains("kept as"));
    QFile bad(dir + "/onboard.state.bad");
    QVERIFY(bad.open(QIODevice::ReadOnly));
    QCOMPARE(bad.readAll(), QByteArray("korvan-sim-state 1\nled 0 0102\n"));
}

// No GUI application is created; QProcess and QTest's waits need only a core event loop.
QTEST_GUILESS_MAIN(TstSimPreload)
#include "tst_sim_preload.moc"
