/*
 * Runs the command-line tool's operations as blocking D-Bus calls to the running program's session
 * service, at one fixed service name, path and interface. call() builds and sends each message,
 * turns an error reply into a CtlError and flattens the first reply argument with plain();
 * callMap() and callList() reshape that result. status() and rules() read all the interface's
 * properties in one GetAll. Writing calls pass their arguments through withOptions(), which
 * appends a discard option when discardEdits is set. watch() subscribes three signals that
 * onSignal() turns into flat event maps for the stored sink, and reports the service's end through
 * a watcher.
 */
#include "BusBackend.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusServiceWatcher>
#include <QDBusVariant>

namespace {
const QString kService = QStringLiteral("org.korvan.Config");
const QString kPath = QStringLiteral("/org/korvan/Config");
const QString kInterface = QStringLiteral("org.korvan.Config1");
// A command waits for the keyboard; a program that hangs is told as busy.
constexpr int kCallTimeoutMs = 30000;
} // namespace

BusBackend::BusBackend(const QDBusConnection &b) : bus(b)
{
    // Registered so qdbus_cast can unpack the "aa{sv}" lists plain() meets.
    qDBusRegisterMetaType<QList<QVariantMap>>();
}

bool BusBackend::serviceRunning(const QDBusConnection &bus)
{
    // Connection and interface are checked first, so a disconnected bus answers false instead of
    // calling through a null interface.
    return bus.isConnected() && bus.interface() && bus.interface()->isServiceRegistered(kService).value();
}

QVariant BusBackend::plain(const QVariant &value)
{
    // A QDBusVariant wrapper is unwrapped, and its contents are flattened in turn.
    if (value.userType() == qMetaTypeId<QDBusVariant>())
        return plain(value.value<QDBusVariant>().variant());
    if (value.userType() != qMetaTypeId<QDBusArgument>()) {
        // Maps and lists that are already decoded are walked, so D-Bus values nested in them are
        // flattened too.
        if (value.userType() == QMetaType::QVariantMap) {
            QVariantMap m = value.toMap();
            for (auto it = m.begin(); it != m.end(); ++it)
                it.value() = plain(it.value());
            return m;
        }
        if (value.userType() == QMetaType::QVariantList) {
            QVariantList l = value.toList();
            for (QVariant &v : l)
                v = plain(v);
            return l;
        }
        return value;
    }
    // Only four signatures are decoded; any other QDBusArgument becomes an invalid QVariant.
    const QDBusArgument arg = value.value<QDBusArgument>();
    const QString signature = arg.currentSignature();
    if (signature == QLatin1String("a{sv}"))
        return plain(qdbus_cast<QVariantMap>(arg));
    if (signature == QLatin1String("aa{sv}")) {
        QVariantList out;
        for (const QVariantMap &m : qdbus_cast<QList<QVariantMap>>(arg))
            out << plain(m);
        return out;
    }
    if (signature == QLatin1String("av"))
        return plain(qdbus_cast<QVariantList>(arg));
    if (signature == QLatin1String("as"))
        return qdbus_cast<QStringList>(arg);
    return QVariant();
}

CtlError BusBackend::call(const QString &method, const QVariantList &args, QVariant *result)
{
    QDBusMessage message = QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
    message.setArguments(args);
    // QDBus::Block waits up to 30 s. A call that times out comes back as an error reply and is
    // returned as such.
    const QDBusMessage reply = bus.call(message, QDBus::Block, kCallTimeoutMs);
    if (reply.type() == QDBusMessage::ErrorMessage)
        return {reply.errorName(), reply.errorMessage()};
    // Only the first reply argument is kept; a reply without arguments gives an invalid QVariant.
    if (result)
        *result = reply.arguments().isEmpty() ? QVariant() : plain(reply.arguments().constFirst());
    return CtlError::none();
}

CtlError BusBackend::callMap(const QString &method, const QVariantList &args, QVariantMap *out)
{
    QVariant result;
    const CtlError e = call(method, args, &result);
    // On error out is left untouched.
    if (!e.isError())
        *out = result.toMap();
    return e;
}

CtlError BusBackend::callList(const QString &method, QList<QVariantMap> *out)
{
    QVariant result;
    const CtlError e = call(method, {}, &result);
    if (!e.isError()) {
        // Entries that are no maps become empty maps. out is appended to, not cleared first.
        for (const QVariant &v : result.toList())
            out->append(v.toMap());
    }
    return e;
}

CtlError BusBackend::properties(QVariantMap *out)
{
    QDBusMessage message = QDBusMessage::createMethodCall(kService, kPath,
                                                          QStringLiteral("org.freedesktop.DBus.Properties"),
                                                          QStringLiteral("GetAll"));
    message << kInterface;
    // GetAll takes the interface name as its one argument. A reply without arguments flattens to
    // an empty map.
    const QDBusMessage reply = bus.call(message, QDBus::Block, kCallTimeoutMs);
    if (reply.type() == QDBusMessage::ErrorMessage)
        return {reply.errorName(), reply.errorMessage()};
    *out = plain(reply.arguments().value(0)).toMap();
    return CtlError::none();
}

CtlError BusBackend::status(QVariantMap *out)
{
    QVariantMap props;
    // Missing properties fall back to false, an empty string or 0 through the conversions below.
    if (const CtlError e = properties(&props); e.isError())
        return e;
    *out = {{QStringLiteral("connected"), props.value(QStringLiteral("Connected")).toBool()},
            {QStringLiteral("accessible"), props.value(QStringLiteral("Accessible")).toBool()},
            {QStringLiteral("status"), props.value(QStringLiteral("StatusText")).toString()},
            {QStringLiteral("firmware"), props.value(QStringLiteral("FirmwareVersion")).toString()},
            {QStringLiteral("layout"), props.value(QStringLiteral("Layout")).toInt()},
            {QStringLiteral("activeProfile"), props.value(QStringLiteral("ActiveProfile")).toInt()},
            {QStringLiteral("profileCount"), props.value(QStringLiteral("ProfileCount")).toInt()}};
    return CtlError::none();
}

CtlError BusBackend::rules(QVariantMap *out)
{
    QVariantMap props;
    if (const CtlError e = properties(&props); e.isError())
        return e;
    // Without a Rules property the service is taken to have no profiles by application.
    if (!props.contains(QStringLiteral("Rules")))
        return CtlError::of(ctlerr::kFailed, QStringLiteral("this korvan-config has no profiles by application"));
    *out = {{QStringLiteral("automatic"), props.value(QStringLiteral("AutomaticProfiles")).toBool()},
            {QStringLiteral("default"), props.value(QStringLiteral("DefaultProfile")).toInt()},
            {QStringLiteral("source"), props.value(QStringLiteral("FocusSource")).toString()},
            {QStringLiteral("rules"), props.value(QStringLiteral("Rules")).toList()}};
    return CtlError::none();
}

CtlError BusBackend::setRule(const QString &app, const QString &title, uint profile)
{
    return call(QStringLiteral("SetRule"), {app, title, profile});
}

CtlError BusBackend::removeRule(const QString &app)
{
    return call(QStringLiteral("RemoveRule"), {app});
}

CtlError BusBackend::setDefaultProfile(uint profile)
{
    return call(QStringLiteral("SetDefaultProfile"), {profile});
}

CtlError BusBackend::setAutomaticProfiles(bool on)
{
    return call(QStringLiteral("SetAutomaticProfiles"), {on});
}

CtlError BusBackend::focus(const QString &app, const QString &title, uint *profile)
{
    QVariant result;
    // profile is written even when the call fails; an invalid result converts to 0.
    const CtlError e = call(QStringLiteral("SetFocusedApplication"), {app, title}, &result);
    *profile = result.toUInt();
    return e;
}

QVariantList BusBackend::withOptions(QVariantList args) const
{
    // The form with options only when there is one: older programs know
    // the calls without.
    if (discardEdits)
        args << QVariantMap{{QStringLiteral("discard"), true}};
    // Used only by calls that change a profile; exports and reads pass their arguments bare.
    return args;
}

CtlError BusBackend::setActiveProfile(uint profile)
{
    return call(QStringLiteral("SetActiveProfile"), withOptions({profile}));
}

CtlError BusBackend::exportProfile(uint profile, const QString &path)
{
    return call(QStringLiteral("ExportProfile"), {profile, path});
}

CtlError BusBackend::importProfile(uint profile, const QString &path)
{
    return call(QStringLiteral("ImportProfile"), withOptions({profile, path}));
}

CtlError BusBackend::resetProfile(uint profile)
{
    return call(QStringLiteral("ResetProfile"), withOptions({profile}));
}

CtlError BusBackend::getLighting(QVariantMap *out)
{
    // Every lighting and key call passes 0u as its first argument.
    return callMap(QStringLiteral("GetLighting"), {0u}, out);
}

CtlError BusBackend::setLighting(const QVariantMap &change, QVariantMap *out)
{
    return callMap(QStringLiteral("SetLighting"), withOptions({0u, change}), out);
}

CtlError BusBackend::getKey(const QString &key, QVariantMap *out)
{
    return callMap(QStringLiteral("GetKey"), {0u, key}, out);
}

CtlError BusBackend::setKey(const QString &key, const QString &function, QVariantMap *out)
{
    return callMap(QStringLiteral("SetKey"), withOptions({0u, key, function}), out);
}

CtlError BusBackend::keys(QList<QVariantMap> *out)
{
    return callList(QStringLiteral("ListKeys"), out);
}

CtlError BusBackend::functions(QList<QVariantMap> *out)
{
    return callList(QStringLiteral("ListFunctions"), out);
}

CtlError BusBackend::macros(QList<QVariantMap> *out)
{
    return callList(QStringLiteral("ListMacros"), out);
}

CtlError BusBackend::watch(const Sink &sink, const std::function<void(const CtlError &)> &ended)
{
    // The sink is stored before connecting, so a signal that arrives early already reaches it.
    watchSink = sink;
    for (const char *name : {"LightingChanged", "ProfileChanged", "ConnectionChanged"}) {
        // If one signal cannot be connected, those connected before it stay connected and the
        // error is returned.
        if (!bus.connect(kService, kPath, kInterface, QString::fromLatin1(name), this,
                         SLOT(onSignal(QDBusMessage))))
            return CtlError::of(ctlerr::kFailed, QStringLiteral("cannot listen to %1").arg(QLatin1String(name)));
    }
    // The watcher is parented to this object, so it lives as long as the backend. ended is copied
    // into the lambda.
    auto *watcher = new QDBusServiceWatcher(kService, bus, QDBusServiceWatcher::WatchForUnregistration, this);
    connect(watcher, &QDBusServiceWatcher::serviceUnregistered, this, [ended] {
        ended(CtlError::of(ctlerr::kFailed, QStringLiteral("korvan-config has ended")));
    });
    // The name may have gone between the choice of route and now.
    if (!serviceRunning(bus))
        return CtlError::of(ctlerr::kFailed, QStringLiteral("korvan-config has ended"));
    return CtlError::none();
}

void BusBackend::onSignal(const QDBusMessage &message)
{
    const QVariantList args = message.arguments();
    QVariantMap event;
    const QString member = message.member();
    if (member == QLatin1String("LightingChanged")) {
        // The profile comes first and the lighting map second. The profile key is inserted after
        // flattening, so it wins over any profile entry in the map.
        event = plain(args.value(1)).toMap();
        event.insert(QStringLiteral("profile"), args.value(0).toInt());
    } else if (member == QLatin1String("ProfileChanged")) {
        event.insert(QStringLiteral("profile"), args.value(0).toInt());
    } else if (member == QLatin1String("ConnectionChanged")) {
        event.insert(QStringLiteral("connected"), args.value(0).toBool());
        event.insert(QStringLiteral("accessible"), args.value(1).toBool());
        event.insert(QStringLiteral("status"), args.value(2).toString());
    }
    // Every event carries the signal's name, members not matched above included.
    event.insert(QStringLiteral("signal"), member);
    // Without a sink the event is built and dropped.
    if (watchSink)
        watchSink(event);
}
