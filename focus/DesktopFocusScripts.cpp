/*
 * Starts the desktop's side of focus tracking over the session D-Bus. KWinFocusScript loads its
 * script file into KWin and runs it, setting loaded once loading succeeds so the destructor
 * unloads it again; when start() fails, problem holds a readable reason. GnomeFocusExtension only
 * asks the Shell for the extension's state, and its start() returns true before the answer
 * arrives; missing() is emitted later unless the extension is enabled or being enabled. Every call
 * waits at most kCallTimeoutMs.
 */
#include "DesktopFocusScripts.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFileInfo>
#include <QVariantMap>

namespace {
const QString kKWin = QStringLiteral("org.kde.KWin");
const QString kScripting = QStringLiteral("org.kde.kwin.Scripting");
// The desktop answers at once or not at all: the window must not wait long.
constexpr int kCallTimeoutMs = 500;
} // namespace

KWinFocusScript::KWinFocusScript(const QString &path, QObject *parent) : FocusSource(parent), scriptPath(path) {}

KWinFocusScript::~KWinFocusScript()
{
    // Only a script this object loaded is unloaded; the call blocks, so destruction can take up to
    // kCallTimeoutMs when KWin does not answer.
    if (!loaded)
        return;
    QDBusMessage unload = QDBusMessage::createMethodCall(kKWin, QStringLiteral("/Scripting"), kScripting,
                                                         QStringLiteral("unloadScript"));
    unload << QString::fromLatin1(kPluginName);
    QDBusConnection::sessionBus().call(unload, QDBus::Block, kCallTimeoutMs);
}

bool KWinFocusScript::start()
{
    if (!QFileInfo(scriptPath).isReadable()) {
        problem = QStringLiteral("the script %1 is missing").arg(scriptPath);
        return false;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    const auto call = [&bus](const QString &path, const QString &interface, const QString &method,
                             const QVariantList &args) {
        QDBusMessage m = QDBusMessage::createMethodCall(kKWin, path, interface, method);
        m.setArguments(args);
        return bus.call(m, QDBus::Block, kCallTimeoutMs);
    };
    // One copy of the script: a copy left by a crashed run goes first.
    call(QStringLiteral("/Scripting"), kScripting, QStringLiteral("unloadScript"), {QString::fromLatin1(kPluginName)});
    const QDBusMessage reply = call(QStringLiteral("/Scripting"), kScripting, QStringLiteral("loadScript"),
                                    {scriptPath, QString::fromLatin1(kPluginName)});
    // A reply without arguments carries no script id, so it fails like an error reply.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        problem = QStringLiteral("KWin does not load scripts (%1)").arg(reply.errorMessage());
        return false;
    }
    const int id = reply.arguments().constFirst().toInt();
    // Set before running, so the destructor unloads the script even when neither run path answers.
    loaded = true;
    // Plasma 5.27 and 6 name the script /Scripting/Script<id>; older ones /<id>.
    for (const QString &path : {QStringLiteral("/Scripting/Script%1").arg(id), QStringLiteral("/%1").arg(id)}) {
        // The first path whose run returns a normal reply ends the search; an error reply moves on
        // to the next path.
        if (call(path, QStringLiteral("org.kde.kwin.Script"), QStringLiteral("run"), {}).type()
            == QDBusMessage::ReplyMessage)
            return true;
    }
    problem = QStringLiteral("KWin loaded the script but does not run it");
    return false;
}

bool GnomeFocusExtension::start()
{
    QDBusMessage m = QDBusMessage::createMethodCall(QStringLiteral("org.gnome.Shell"),
                                                    QStringLiteral("/org/gnome/Shell"),
                                                    QStringLiteral("org.gnome.Shell.Extensions"),
                                                    QStringLiteral("GetExtensionInfo"));
    m << QString::fromLatin1(kUuid);
    // The watcher is a child of this object, so it is freed with it if no answer comes; once it
    // fires, the lambda deletes it later.
    auto *watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(m, kCallTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *w) {
        w->deleteLater();
        const QDBusPendingReply<QVariantMap> reply = *w;
        // The Shell's ExtensionState: 1 is enabled (active), 8 is being enabled.
        const int state = reply.isError() ? 0 : reply.value().value(QStringLiteral("state")).toInt();
        if (state != 1 && state != 8)
            emit missing(QString::fromLatin1(kUuid));
    });
    return true;
}
