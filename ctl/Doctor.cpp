/*
 * Runs each check that korvanctl doctor reports, and each one fills a Check with its name, whether
 * it passed, what it found and, on failure, one command that fixes it. Several checks call
 * enumerate, which takes the first device description, lists hidapi's entries for that USB id and
 * matches them to the command and notification interfaces. runAll asks once whether the program's
 * bus service answers and passes that answer to nodesAccessible and service. With the program
 * running, those two rely on its reported status or its lock and never open the keyboard. The
 * permission failures share permissionFix, which chooses between reapplying an installed rule and
 * installing the shipped one.
 */
#include "Doctor.h"

#include "AppSettingsStore.h"
#include "BusBackend.h"
#include "DevInfo.h"
#include "HardwareDefinition.h"
#include "InputSourceStatus.h"
#include "KeyboardStatus.h"
#include "PlatformInputSource.h"
#include "Protocol.h"
#include "RuntimeFiles.h"
#include "UserFiles.h"

#include <hidapi.h>

#include <QDBusConnection>
#include <QDBusError>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>


namespace doctor {

using namespace udevrule;

namespace {

// The rule file's name, used only in udevRule's message when none of the folders holds it.
const QString kRuleName = QStringLiteral("70-korvan-keyboard.rules");

// What enumerate saw: the device description it used, the matched interfaces (empty when nothing
// matched), and how many enumeration entries had a path.
struct Found {
    DevInfo info;
    std::optional<proto::Interfaces> interfaces;
    int entries = 0;
};

// Only the first entry of the device list is used, and an empty list gives a default Found with no
// interfaces and zero entries. hidapi's linked list is freed only after each entry has been copied
// into attached as QStrings.
Found enumerate(const QString &shippedRoot)
{
    Found f;
    const AppSettingsStore app(userFilesRoot(shippedRoot), shippedRoot);
    const QList<DevInfo> list = readDevInfoList(QStringLiteral(":/DevInfo.ini"), app.productNames());
    if (list.isEmpty())
        return f;
    f.info = list.first();
    QList<proto::EnumEntry> attached;
    hid_device_info *all = hid_enumerate(f.info.vid, f.info.pid);
    for (const hid_device_info *dev = all; dev; dev = dev->next) {
        // Entries without a path are neither matched nor counted.
        if (dev->path) {
            attached.append({QFile::decodeName(dev->path), dev->vendor_id, dev->product_id, dev->usage_page,
                             dev->usage});
            ++f.entries;
        }
    }
    hid_free_enumeration(all);
    f.interfaces = proto::matchInterfaces(f.info, attached);
    return f;
}

QString usbId(const DevInfo &d)
{
    // vid and pid as four lower-case hex digits each, joined by a colon: vid 0x1234 and pid 0x5
    // give "1234:0005", the form lsusb lists.
    return QStringLiteral("%1:%2").arg(d.vid, 4, 16, QLatin1Char('0')).arg(d.pid, 4, 16, QLatin1Char('0'));
}

// The rule installed where udev reads it: nothing more to install, its
// tag only has to reach the nodes there now.
QString permissionFix(const QString &shippedRoot)
{
    // A rule that already grants access in udev's folders only has to be applied, or the keyboard
    // replugged. Otherwise the fix is to install the shipped rule.
    const RuleFound rule = findRule(ruleFolders());
    if (rule.granting)
        return applyCommand() + QStringLiteral("   (or unplug the keyboard and plug it in again)");
    return installCommand(shippedRoot);
}

} // namespace

QVariantMap Check::toMap() const
{
    return {{QStringLiteral("name"), name},
            {QStringLiteral("ok"), ok},
            {QStringLiteral("found"), found},
            {QStringLiteral("fix"), fix}};
}






// Passes only when both the command path and the notification path are non-empty. Having only one
// of them asks for a replug. Having neither separates a device listed without usable interfaces
// (entries > 0) from no device at all.
Check keyboardPresent(const QString &shippedRoot)
{
    Check c;
    c.name = QStringLiteral("keyboard");
    const Found f = enumerate(shippedRoot);
    const bool command = f.interfaces && !f.interfaces->cmdPath.isEmpty();
    const bool notify = f.interfaces && !f.interfaces->inputPath.isEmpty();
    c.ok = command && notify;
    if (c.ok) {
        c.found = QStringLiteral("USB %1: command interface %2, notification interface %3")
                      .arg(usbId(f.info), f.interfaces->cmdPath, f.interfaces->inputPath);
    } else if (command || notify) {
        c.found = QStringLiteral("USB %1 with only its %2 interface").arg(usbId(f.info),
                      command ? QStringLiteral("command") : QStringLiteral("notification"));
        c.fix = QStringLiteral("unplug the keyboard and plug it in again");
    } else {
        c.found = f.entries ? QStringLiteral("USB %1 without the interfaces this program uses").arg(usbId(f.info))
                            : QStringLiteral("no USB device %1").arg(usbId(f.info));
        c.fix = QStringLiteral("connect the keyboard (lsusb should list %1)").arg(usbId(f.info));
    }
    return c;
}

Check nodesAccessible(const QString &shippedRoot, bool programRunning, const QVariantMap &programStatus)
{
    Check c;
    c.name = QStringLiteral("permissions");
    // With the program running, its own status decides, and a status without an "accessible" key
    // counts as accessible.
    if (programRunning) {
        const bool connected = programStatus.value(QStringLiteral("connected")).toBool();
        c.ok = programStatus.value(QStringLiteral("accessible"), true).toBool();
        c.found = connected ? QStringLiteral("korvan-config has the keyboard open")
                            : programStatus.value(QStringLiteral("status")).toString();
        if (!c.ok)
            c.fix = permissionFix(shippedRoot);
        return c;
    }
    const Found f = enumerate(shippedRoot);
    // With no matched interfaces there is nothing to open, so this check passes and leaves the
    // absence to keyboardPresent.
    if (!f.interfaces) {
        c.ok = true;
        c.found = QStringLiteral("no keyboard to open");
        return c;
    }
    DeviceEntry row;
    row.cmdPath = f.interfaces->cmdPath;
    row.inputPath = f.interfaces->inputPath;
    // probeKeyboard tries the two paths copied into row. Only the Connected state passes, and
    // otherwise its error text goes into found.
    const KeyboardStatus status = probeKeyboard(&row);
    c.ok = status.state == KeyboardStatus::State::Connected;
    c.found = c.ok ? QStringLiteral("%1 and %2 open for this user").arg(row.cmdPath, row.inputPath)
                   : QStringLiteral("cannot open %1: %2").arg(row.cmdPath, status.error);
    if (!c.ok)
        c.fix = permissionFix(shippedRoot);
    return c;
}

Check udevRule(const QString &shippedRoot, const QStringList &folders)
{
    Check c;
    c.name = QStringLiteral("udev-rule");
    // A rule file found in the given folders passes only if it grants access through the uaccess
    // tag. Otherwise reinstalling it is the fix.
    if (const RuleFound rule = findRule(folders); !rule.path.isEmpty()) {
        c.ok = rule.granting;
        c.found = c.ok ? QStringLiteral("installed: %1").arg(rule.path)
                       : QStringLiteral("%1 is installed without the uaccess tag").arg(rule.path);
        if (!c.ok)
            c.fix = installCommand(shippedRoot);
        return c;
    }
    // When no folder has the rule, the message separates a shipped copy, which lies where udev
    // does not read, from having none at all.
    const QString copy = shippedRule(shippedRoot);
    c.found = copy.isEmpty()
        ? QStringLiteral("not installed: %1 is in none of %2").arg(kRuleName, folders.join(QStringLiteral(", ")))
        : QStringLiteral("not installed where udev reads rules: only %1, which udev does not read").arg(copy);
    c.fix = installCommand(shippedRoot);
    return c;
}

Check keyCapture(const QString &shippedRoot)
{
    Check c;
    c.name = QStringLiteral("key-capture");
    const Found f = enumerate(shippedRoot);
    // The same choice and node test the program makes at start, without capturing.
    const InputSourceStatus status = probeInputSource(QString(), {UsbId{f.info.vid, f.info.pid}});
    c.found = status.text();
    // Only Reading passes. Having no nodes asks for the keyboard, having no access gets the
    // permission fix, and a failed or unknown source gets advice that depends on whether the X11
    // source was chosen.
    switch (status.access) {
    case InputSourceStatus::Access::Reading:
        c.ok = true;
        break;
    case InputSourceStatus::Access::NoNodes:
        c.fix = QStringLiteral("plug in the keyboard");
        break;
    case InputSourceStatus::Access::NotAccessible:
        c.fix = permissionFix(shippedRoot);
        break;
    case InputSourceStatus::Access::Failed:
    case InputSourceStatus::Access::Unknown:
        c.fix = status.kind == InputSourceKind::X11
                    ? QStringLiteral("start the desktop on an X server with XInput 2 (Xorg has it), "
                                     "or run korvan-config --input-source=evdev")
                    : QStringLiteral("run it in the desktop session of the user at the keyboard");
        break;
    }
    return c;
}

Check files(const QString &shippedRoot)
{
    Check c;
    c.name = QStringLiteral("files");
    // HWDef.bin must be readable and the header undamaged before the user folder is checked, and
    // reinstalling the run-time tree fixes either fault.
    const HwHeader header = readHwHeader(shippedRoot);
    const QString hwDef = shippedRoot + QStringLiteral("/setting/HWDef.bin");
    if (header.damaged || !QFileInfo(hwDef).isReadable()) {
        c.found = QStringLiteral("%1 is missing or damaged").arg(hwDef);
        c.fix = QStringLiteral("make install   (in the source folder: reinstalls the run-time tree)");
        return c;
    }
    const QString user = userFilesRoot(shippedRoot);
    // The user folder is derived from the run-time tree. If it cannot keep files, the fix gives
    // its ownership to the current user.
    c.ok = canKeepUserFilesIn(user);
    c.found = c.ok ? QStringLiteral("run-time tree %1, settings, profiles and macros in %2 (writable)")
                         .arg(QDir(shippedRoot).absolutePath(), QDir(user).absolutePath())
                   : QStringLiteral("%1 is not writable").arg(QDir(user).absolutePath());
    if (!c.ok)
        c.fix = QStringLiteral("sudo chown -R \"$USER\" '%1'").arg(QDir(user).absolutePath());
    return c;
}

Check service(const QDBusConnection &bus, bool programRunning, const QString &lockPath)
{
    Check c;
    c.name = QStringLiteral("dbus");
    // Without a session bus, nothing else is tested.
    if (!bus.isConnected()) {
        c.found = QStringLiteral("no session bus (%1)").arg(bus.lastError().message());
        c.fix = QStringLiteral("sudo apt-get install dbus-user-session, then log in again");
        return c;
    }
    if (programRunning) {
        c.ok = true;
        c.found = QStringLiteral("org.korvan.Config answers on the session bus");
        return c;
    }
    // No answer on the bus, so the program's lock shows whether a copy runs elsewhere. A stale
    // time of 0 means Qt never treats the lock as stale, so an old holder is never taken over.
    QLockFile lock(lockPath);
    lock.setStaleLockTime(0);
    // Only LockFailedError, meaning another process holds the lock, counts as running off this
    // bus. Any other result, including taking the lock, counts as not running, and the QLockFile
    // releases the lock when it goes out of scope.
    if (!takeLockFile(lock, 0) && lock.error() == QLockFile::LockFailedError) {
        qint64 pid = 0;
        QString host, app;
        lock.getLockInfo(&pid, &host, &app);
        c.found = QStringLiteral("korvan-config runs (pid %1) but is not on this session bus").arg(pid);
        c.fix = QStringLiteral("kill %1; korvan-config --background &   (restart it in this session)").arg(pid);
        return c;
    }
    c.ok = true;
    c.found = QStringLiteral("session bus up; korvan-config is not running, so korvanctl opens the keyboard itself");
    return c;
}

QList<Check> runAll(const QString &shippedRoot, const QDBusConnection &bus, const QString &lockPath,
                    const QVariantMap &programStatus)
{
    // The bus is asked once and the answer goes to both checks that depend on it. udevRule gets
    // its default folders, and the checks return in this order.
    const bool running = BusBackend::serviceRunning(bus);
    return {keyboardPresent(shippedRoot), nodesAccessible(shippedRoot, running, programStatus),
            udevRule(shippedRoot),
            keyCapture(shippedRoot), files(shippedRoot), service(bus, running, lockPath)};
}

} // namespace doctor
