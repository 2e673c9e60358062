/*
 * Carries out korvanctl's commands on the keyboard itself, without the running program. open must
 * come first. It takes the lock file, checks the hardware definition, clears leftover temporaries,
 * builds the profile store, the file of unsent areas and the profile writer, then scans and, if a
 * keyboard is connected, syncs from it. Each command that can change something runs a configops
 * operation through carryOut, which wraps it in a link operation and then settles the writer
 * before judging the result. watch runs on a timer and turns listener notifications into events.
 */
#include "DirectBackend.h"

#include "AppSettingsStore.h"
#include "DeviceBytes.h"
#include "DevInfo.h"
#include "HardwareDefinition.h"
#include "MacroCode.h"
#include "MacroStore.h"
#include "ProfileStore.h"
#include "RuntimeFiles.h"
#include "UserFiles.h"

#include <QCoreApplication>
#include <QDir>

namespace {
// Period of watch's timer; each tick checks the listener while connected.
constexpr int kWatchTickMs = 500;
constexpr int kRescanTicks = 4;   // about the program's 2048 ms after a change
}

DirectBackend::DirectBackend(const QString &shippedRoot, const QString &lockPath)
    : shipped(shippedRoot), lock(lockPath)
{
    lock.setStaleLockTime(0);
}

DirectBackend::~DirectBackend()
{
    // Stops the listener that watch may have started, and ends any transfer still in progress.
    link.stopListener();
    link.finishTransfer();
}

CtlError DirectBackend::open()
{
    // The lock's folder may not exist yet; creating it first lets the lock be taken.
    QDir().mkpath(QFileInfo(lock.fileName()).absolutePath());
    // Another korvanctl finishes within moments; the program holds it for good.
    if (!takeLockFile(lock, 3000)) {
        if (lock.error() == QLockFile::LockFailedError) {
            qint64 pid = 0;
            QString host, app;
            lock.getLockInfo(&pid, &host, &app);
            // The holder's application name tells a second korvanctl apart from the program whose
            // D-Bus service could not be reached.
            if (app == QCoreApplication::applicationName())
                return CtlError::of(ctlerr::kBusy,
                                    QStringLiteral("another korvanctl (pid %1) has the keyboard; try again "
                                                   "when it has ended").arg(pid));
            return CtlError::of(ctlerr::kBusy,
                                QStringLiteral("%1 (pid %2) holds the keyboard, but its session service "
                                               "org.korvan.Config cannot be reached from here")
                                    .arg(app.isEmpty() ? QStringLiteral("another program") : app)
                                    .arg(pid));
        }
        // No runtime folder to lock in: no program can be running there either.
    }
    // A damaged hardware definition stops open before any user file is touched.
    const HwHeader header = readHwHeader(shipped);
    if (header.damaged)
        return CtlError::of(ctlerr::kFailed,
                            QStringLiteral("%1/setting/HWDef.bin cannot be read: install the program again").arg(shipped));
    user = userFilesRoot(shipped);
    // Holding the lock, what a killed save left is no one's: QSettings would
    // wait for its lock at the first write.
    removeLeftoverTemporaries(shipped);
    if (user != shipped)
        removeLeftoverTemporaries(user);
    store = std::make_unique<ProfileStore>(user, header.maxProfile, shipped);
    // The program's own file of what the keyboard is owed: a change this
    // command cannot deliver is sent by whichever runs next.
    unsent = std::make_unique<UnsentAreas>(user + QStringLiteral("/setting/unsent.bin"));
    // The writer shares the store, the unsent file, the history and this link. Its finished
    // outcome is kept in lastOutcome for carryOut to read.
    profileWriter = std::make_unique<ProfileWriter>(*store, *unsent, history, &link);
    profileWriter->setLayout(layoutType());
    QObject::connect(profileWriter.get(), &ProfileWriter::finished,
                     [this](const WriteOutcome &outcome) { lastOutcome = outcome; });
    names = buildKeyNameMap(shipped);
    scan();
    // Only a connected keyboard is read; otherwise commands answer from the stored profiles.
    if (found.state == KeyboardStatus::State::Connected)
        syncFromKeyboard();
    return CtlError::none();
}

void DirectBackend::scan()
{
    const AppSettingsStore app(user, shipped);
    // The device list is rebuilt on every scan. probeKeyboard gets null when the link's current
    // index lies outside the table.
    link.setDeviceList(readDevInfoList(QStringLiteral(":/DevInfo.ini"), app.productNames()));
    const QList<DeviceEntry> table = link.deviceTable();
    const uint index = link.currentDevice();
    found = probeKeyboard(index < uint(table.size()) ? &table.at(int(index)) : nullptr);
}

void DirectBackend::syncFromKeyboard()
{
    // What the program does when it finds the keyboard: its profile, then
    // what it is owed, then the lighting.
    ushort version = 0;
    uchar mode = 0;
    link.hid_80H_GetFWVersion(version, mode);
    firmware = version;
    layoutMode = mode;
    // The stored index stays when the keyboard does not answer.
    uchar profile = store->currentIndex();
    if (link.hid_A1H_GetCurrentProfile(profile))
        store->setCurrentIndex(profile);
    // Owed changes go out before the lighting is read, so the keyboard catches up first.
    if (!unsent->isEmpty()) {
        profileWriter->deliverOwed();
        profileWriter->settleNow();
    }
    readLighting();
}

void DirectBackend::readLighting()
{
    const int active = store->currentIndex();
    // While the active profile's lighting is still owed, the keyboard's copy is out of date and
    // would overwrite the stored one, so it is not read.
    if (unsent->owes(active, QStringLiteral("lighting")))
        return;
    uchar v[7] = {};
    if (link.hid_88H_GetLEDType(v[0], v[1], v[2], v[3], v[4], v[5], v[6]))
        store->setLedTypeOf(active, byteList(v, 7));
}

CtlError DirectBackend::carryOut(const std::function<CtlError()> &op)
{
    // Comparing the writer's change count before and after tells whether op queued anything.
    const quint64 changesBefore = profileWriter->changeCount();
    CtlError error;
    {
        // The Operation lives only while op runs; settleNow follows once it has ended.
        const Hid_Thread::Operation operation(&link);
        error = op();
    }
    profileWriter->settleNow();
    if (error.isError())
        return error;
    // A command that wrote nothing succeeds without consulting lastOutcome, which may still hold
    // an earlier write's result.
    if (profileWriter->changeCount() == changesBefore)
        return CtlError::none();
    return configops::outcomeError(lastOutcome, found.state);
}

// ---- the paths of the pages, on the command line's own link -----------------

void DirectBackend::selectProfile(int index)
{
    profileWriter->activate(index);
    // As the window after a switch: the profile takes the keyboard's lighting.
    readLighting();
}

void DirectBackend::sendMacro(int slot, const QString &name)
{
    const MacroStore macros(user);
    // The macro's lines and repeat count are encoded with the key-name map, then sent to the slot
    // as one block.
    MacroSlotBlock block = macroSlotBlock(encodeMacro(macros.lines(name), macros.repeat(name), names));
    link.hid_10H_SetMacroKey(uchar(slot), block.bytes.data());
}

// ---- commands ------------------------------------------------------------------

CtlError DirectBackend::status(QVariantMap *out)
{
    const bool connected = found.state == KeyboardStatus::State::Connected;
    *out = {{QStringLiteral("connected"), connected},
            {QStringLiteral("accessible"), found.state != KeyboardStatus::State::NotAccessible},
            {QStringLiteral("status"), found.text()},
            {QStringLiteral("firmware"), connected ? firmwareVersionText(firmware) : QString()},
            {QStringLiteral("layout"), int(layoutMode)},
            {QStringLiteral("activeProfile"), int(store->currentIndex()) + 1},
            {QStringLiteral("profileCount"), store->count()}};
    return CtlError::none();
}

CtlError DirectBackend::setActiveProfile(uint profile)
{
    return carryOut([&] { return configops::setActiveProfile(*this, profile); });
}

CtlError DirectBackend::exportProfile(uint profile, const QString &path)
{
    return carryOut([&] { return configops::exportProfile(*this, profile, path); });
}

CtlError DirectBackend::importProfile(uint profile, const QString &path)
{
    return carryOut([&] { return configops::importProfile(*this, profile, path); });
}

CtlError DirectBackend::resetProfile(uint profile)
{
    return carryOut([&] { return configops::resetProfile(*this, profile); });
}

CtlError DirectBackend::getLighting(QVariantMap *out)
{
    return carryOut([&] { return configops::getLighting(*this, 0, out); });
}

CtlError DirectBackend::setLighting(const QVariantMap &change, QVariantMap *out)
{
    return carryOut([&] { return configops::setLighting(*this, 0, change, out); });
}

CtlError DirectBackend::getKey(const QString &key, QVariantMap *out)
{
    return carryOut([&] { return configops::getKey(*this, 0, key, out); });
}

CtlError DirectBackend::setKey(const QString &key, const QString &function, QVariantMap *out)
{
    return carryOut([&] { return configops::setKey(*this, 0, key, function, out); });
}

CtlError DirectBackend::keys(QList<QVariantMap> *out)
{
    *out = configops::listKeys(*this);
    return CtlError::none();
}

CtlError DirectBackend::functions(QList<QVariantMap> *out)
{
    *out = configops::listFunctions(*this);
    return CtlError::none();
}

CtlError DirectBackend::macros(QList<QVariantMap> *out)
{
    *out = configops::listMacros(*this);
    return CtlError::none();
}

CtlError DirectBackend::watch(const Sink &sink, const std::function<void(const CtlError &)> &)
{
    // Events come from two places: lighting notifications from the link, and the timer, which
    // notices the keyboard going and coming.
    auto connection = [this, sink] {
        const bool connected = found.state == KeyboardStatus::State::Connected;
        sink({{QStringLiteral("signal"), QStringLiteral("ConnectionChanged")},
              {QStringLiteral("connected"), connected},
              {QStringLiteral("accessible"), found.state != KeyboardStatus::State::NotAccessible},
              {QStringLiteral("status"), found.text()}});
    };
    // A notification is stored as the program stores it, then told.
    link.setLightingSink([this, sink](const QVariantList &ledType) {
        // Queued onto the application object, so the store is changed and the event sent from the
        // event loop, not from where the link calls the sink.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [this, sink, ledType] {
                store->setLedType(ledType);
                store->current()->sync();
                QVariantMap event;
                // The event is the map lighting get returns, plus the signal name.
                configops::getLighting(*this, 0, &event);
                event.insert(QStringLiteral("signal"), QStringLiteral("LightingChanged"));
                sink(event);
            },
            Qt::QueuedConnection);
    });
    // With a keyboard present, the link turns to it now; otherwise this waits until a rescan finds
    // one.
    if (found.state == KeyboardStatus::State::Connected)
        link.swichCurDevice(0);
    // The listener ends when the keyboard goes; then it is looked for again.
    auto ticks = std::make_shared<int>(0);
    QObject::connect(&watchTimer, &QTimer::timeout, [this, ticks, connection, sink] {
        const bool connected = found.state == KeyboardStatus::State::Connected;
        if (connected) {
            // A stopped listener while marked connected means the keyboard has gone. The state
            // drops to NotFound and one ConnectionChanged is sent.
            if (!link.listenerRunning()) {
                found.state = KeyboardStatus::State::NotFound;
                found.error.clear();
                connection();
            }
            return;
        }
        // While disconnected, only every fourth tick rescans: ticks 4, 8, 12 and so on.
        if (++*ticks % kRescanTicks)
            return;
        const KeyboardStatus before = found;
        scan();
        // Nothing is sent when the scan finds the same status as before.
        if (found == before)
            return;
        connection();
        if (found.state == KeyboardStatus::State::Connected) {
            // A keyboard that comes back is synced as at open, then its profile is reported, since
            // it may have changed while away.
            syncFromKeyboard();
            link.swichCurDevice(0);
            sink({{QStringLiteral("signal"), QStringLiteral("ProfileChanged")},
                  {QStringLiteral("profile"), int(store->currentIndex()) + 1}});
        }
    });
    watchTimer.start(kWatchTickMs);
    return CtlError::none();
}
