#include "ConfigService.h"

#include "DeviceBytes.h"
#include "Hid_Thread.h"
#include "ProfileStore.h"
#include "Widget.h"
#include "myQQuickView.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusConnectionInterface>
#include <QDBusMetaType>
#include <QDebug>
#include <QElapsedTimer>
#include <QQuickItem>
#include <QTimer>

namespace {

// How long a reply waits for the writes of its operation at most; they end
// far sooner unless the keyboard hangs.
constexpr int kWriteWaitMs = 10000;
constexpr int kPollMs = 8;

// The running program as the place the operations act: the view's own
// operations, and the scene told to show what changed.
class ProgramTarget : public ConfigTarget
{
public:
    explicit ProgramTarget(Widget *w) : widget(w) {}

    QString shippedRoot() const override { return QStringLiteral("./modules"); }
    QString userRoot() const override { return view()->userFilesRoot(); }
    ProfileStore *profiles() const override { return view()->profileStore(); }
    KeyNameMap keyNames() const override { return view()->keyNames(); }
    quint8 layoutType() const override { return view()->layoutType(); }
    KeyboardStatus keyboard() const override { return widget->keyboardStatus(); }
    // Read once per layout: a burst of calls must not parse it per call.
    QVariantList hardwareDefinition() const override
    {
        if (hwDefinition.isEmpty() || hwDefinitionLayout != layoutType()) {
            hwDefinitionLayout = layoutType();
            hwDefinition = ConfigTarget::hardwareDefinition();
        }
        return hwDefinition;
    }

    void selectProfile(int index) override { widget->selectProfile(index); }

    void sendLighting(const lighting::State &state, int picture) override
    {
        const Hid_Thread::Operation operation(&widget->link());
        // The colour page's Apply: table, the shown user picture, record.
        view()->ui_30H_SetColor(state.palette);
        if (picture >= 0)
            view()->ui_12H_SetUserPicture(uchar(picture), 0, view()->ui_92H_GetUserPicture(uchar(picture)));
        const QVariantList &r = state.record;
        view()->ui_08H_SetLEDType(uchar(listInt(r, 0)), uchar(listInt(r, 1)), uchar(listInt(r, 2)),
                                  uchar(listInt(r, 3)), uchar(listInt(r, 4)), uchar(listInt(r, 5)),
                                  uchar(listInt(r, 6)));
        // Both lighting pages and the preview take the new state.
        view()->zzzMorvel();
    }

    void sendKeyMatrix(const QVariantList &src256) override
    {
        view()->ui_0C0DH_SetKeyMatrix(src256);
        if (QObject *page = scene("_Page_Keydefine"))
            QMetaObject::invokeMethod(page, "initUI", Q_ARG(QVariant, false), Q_ARG(QVariant, QVariant()));
    }

    void sendMacro(int slot, const QString &name) override { view()->ui_10H_SetMacroKey(slot, name); }

    void profileReplaced(int index) override
    {
        // As the profile menu does: the active profile is taken again.
        if (index == int(profiles()->currentIndex()))
            selectProfile(index);
    }

private:
    myQQuickView *view() const { return widget->view(); }
    QObject *scene(const char *name) const
    {
        QQuickItem *root = view()->rootObject();
        return root ? root->findChild<QObject *>(QString::fromLatin1(name)) : nullptr;
    }

    Widget *widget;
    mutable QVariantList hwDefinition;
    mutable quint8 hwDefinitionLayout = 0;
};

} // namespace

// ---- org.freedesktop.Application -------------------------------------------

ApplicationAdaptor::ApplicationAdaptor(ConfigService *s) : QDBusAbstractAdaptor(s), service(s) {}

void ApplicationAdaptor::Activate(const QVariantMap &)
{
    service->window()->bringToFront();
}

void ApplicationAdaptor::Open(const QStringList &, const QVariantMap &)
{
    service->window()->bringToFront();
}

void ApplicationAdaptor::ActivateAction(const QString &name, const QVariantList &, const QVariantMap &)
{
    // The tray's entries: a click shows the window, About, "Quit (&Q)" quits.
    if (name == QLatin1String("show"))
        service->window()->bringToFront();
    else if (name == QLatin1String("about"))
        service->window()->showAbout();
    else if (name == QLatin1String("quit"))
        service->window()->exitSYS();
    else
        service->reject(QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"),
                        QStringLiteral("no action '%1' (show, about, quit)").arg(echoed(name)));
}

// ---- org.korvan.Config1 -------------------------------------------------------

Config1Adaptor::Config1Adaptor(ConfigService *s) : QDBusAbstractAdaptor(s), service(s) {}

bool Config1Adaptor::connected() const { return service->properties().value(QStringLiteral("Connected")).toBool(); }
bool Config1Adaptor::accessible() const { return service->properties().value(QStringLiteral("Accessible")).toBool(); }
QString Config1Adaptor::statusText() const { return service->properties().value(QStringLiteral("StatusText")).toString(); }
QString Config1Adaptor::firmwareVersion() const { return service->properties().value(QStringLiteral("FirmwareVersion")).toString(); }
uint Config1Adaptor::layout() const { return service->properties().value(QStringLiteral("Layout")).toUInt(); }
uint Config1Adaptor::activeProfile() const { return service->properties().value(QStringLiteral("ActiveProfile")).toUInt(); }
uint Config1Adaptor::profileCount() const { return service->properties().value(QStringLiteral("ProfileCount")).toUInt(); }

void Config1Adaptor::SetActiveProfile(uint profile)
{
    service->run([this, profile](QVariant *) { return configops::setActiveProfile(service->target(), profile); });
}

void Config1Adaptor::ExportProfile(uint profile, const QString &path)
{
    service->run([=](QVariant *) { return configops::exportProfile(service->target(), profile, path); });
}

void Config1Adaptor::ImportProfile(uint profile, const QString &path)
{
    service->run([=](QVariant *) { return configops::importProfile(service->target(), profile, path); });
}

void Config1Adaptor::ResetProfile(uint profile)
{
    service->run([=](QVariant *) { return configops::resetProfile(service->target(), profile); });
}

QVariantMap Config1Adaptor::GetLighting(uint profile)
{
    service->answer([=](QVariant *result) {
        QVariantMap out;
        const CtlError e = configops::getLighting(service->target(), profile, &out);
        *result = out;
        return e;
    });
    return {};
}

QVariantMap Config1Adaptor::SetLighting(uint profile, const QVariantMap &settings)
{
    service->run([=](QVariant *result) {
        QVariantMap out;
        const CtlError e = configops::setLighting(service->target(), profile, settings, &out);
        *result = out;
        return e;
    });
    return {};
}

QVariantMap Config1Adaptor::GetKey(uint profile, const QString &keyName)
{
    service->answer([=](QVariant *result) {
        QVariantMap out;
        const CtlError e = configops::getKey(service->target(), profile, keyName, &out);
        *result = out;
        return e;
    });
    return {};
}

QVariantMap Config1Adaptor::SetKey(uint profile, const QString &keyName, const QString &function)
{
    service->run([=](QVariant *result) {
        QVariantMap out;
        const CtlError e = configops::setKey(service->target(), profile, keyName, function, &out);
        *result = out;
        return e;
    });
    return {};
}

QList<QVariantMap> Config1Adaptor::ListFunctions()
{
    service->answer([this](QVariant *result) {
        *result = QVariant::fromValue(configops::listFunctions(service->target()));
        return CtlError::none();
    });
    return {};
}

QList<QVariantMap> Config1Adaptor::ListMacros()
{
    service->answer([this](QVariant *result) {
        *result = QVariant::fromValue(configops::listMacros(service->target()));
        return CtlError::none();
    });
    return {};
}

// ---- the service ----------------------------------------------------------------

ConfigService::ConfigService(Widget *w) : QObject(w), widget(w), programTarget(std::make_unique<ProgramTarget>(w))
{
    qDBusRegisterMetaType<QList<QVariantMap>>();
    new ApplicationAdaptor(this);
    config = new Config1Adaptor(this);

    myQQuickView *view = widget->view();
    connect(widget, &Widget::keyboardStatusChanged, this, &ConfigService::publishChanges);
    connect(view, &myQQuickView::currentProfileChanged, this, &ConfigService::publishChanges);
    connect(view, &myQQuickView::lightingStored, this, &ConfigService::lightingTouched);
    published = properties();
    lastConnected = published.value(QStringLiteral("Connected")).toBool();
    lastAccessible = published.value(QStringLiteral("Accessible")).toBool();
}

ConfigService::~ConfigService() = default;

bool ConfigService::registerOnSessionBus()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        qInfo().noquote() << QStringLiteral("No session bus (%1): korvanctl reaches the keyboard without this program.")
                                 .arg(bus.lastError().message());
        return false;
    }
    if (!bus.registerObject(QString::fromLatin1(kObjectPath), this, QDBusConnection::ExportAdaptors)) {
        qWarning().noquote() << "D-Bus: cannot register" << kObjectPath << bus.lastError().message();
        return false;
    }
    if (!bus.registerService(QString::fromLatin1(kServiceName))) {
        qWarning().noquote() << "D-Bus: the name" << kServiceName << "is taken:" << bus.lastError().message();
        bus.unregisterObject(QString::fromLatin1(kObjectPath));
        return false;
    }
    return true;
}

QVariantMap ConfigService::properties() const
{
    const KeyboardStatus status = widget->keyboardStatus();
    myQQuickView *view = widget->view();
    const bool connected = status.state == KeyboardStatus::State::Connected;
    return {
        {QStringLiteral("Connected"), connected},
        {QStringLiteral("Accessible"), status.state != KeyboardStatus::State::NotAccessible},
        {QStringLiteral("StatusText"), status.text()},
        {QStringLiteral("FirmwareVersion"), connected ? firmwareVersionText(view->firmwareVersion()) : QString()},
        {QStringLiteral("Layout"), uint(view->firmwareLayoutMode())},
        {QStringLiteral("ActiveProfile"), uint(view->profileStore()->currentIndex()) + 1},
        {QStringLiteral("ProfileCount"), uint(view->profileStore()->count())},
    };
}

void ConfigService::publishChanges()
{
    const QVariantMap now = properties();
    QVariantMap changed;
    for (auto it = now.cbegin(); it != now.cend(); ++it) {
        if (published.value(it.key()) != it.value())
            changed.insert(it.key(), it.value());
    }
    published = now;
    if (changed.isEmpty())
        return;
    QDBusMessage signal = QDBusMessage::createSignal(QString::fromLatin1(kObjectPath),
                                                     QStringLiteral("org.freedesktop.DBus.Properties"),
                                                     QStringLiteral("PropertiesChanged"));
    signal << QString::fromLatin1(kInterface) << changed << QStringList();
    QDBusConnection::sessionBus().send(signal);

    const uint profile = now.value(QStringLiteral("ActiveProfile")).toUInt();
    if (changed.contains(QStringLiteral("ActiveProfile")))
        emit config->ProfileChanged(profile);
    const bool connected = now.value(QStringLiteral("Connected")).toBool();
    const bool accessible = now.value(QStringLiteral("Accessible")).toBool();
    if (connected != lastConnected || accessible != lastAccessible || changed.contains(QStringLiteral("StatusText")))
        emit config->ConnectionChanged(connected, accessible, now.value(QStringLiteral("StatusText")).toString());
    lastConnected = connected;
    lastAccessible = accessible;
}

void ConfigService::lightingTouched()
{
    // An apply stores the table, the pictures and the record one after the
    // other: one signal for all of them, from the event loop.
    if (lightingPending)
        return;
    lightingPending = true;
    QTimer::singleShot(0, this, [this] {
        lightingPending = false;
        QVariantMap lighting;
        if (!configops::getLighting(*programTarget, 0, &lighting).isError())
            emit config->LightingChanged(lighting.value(QStringLiteral("profile")).toUInt(), lighting);
    });
}

void ConfigService::reject(const QString &name, const QString &message)
{
    sendErrorReply(name, message);
}

void ConfigService::run(const Op &op)
{
    // Taken now: the events processed while the link waits may deliver
    // other calls.
    const QDBusMessage call = message();
    // A call that arrives while another request (from here or from the
    // window) waits for the link gets no turn in its middle.
    if (inOperation || widget->link().inWait()) {
        sendErrorReply(QString::fromLatin1(ctlerr::kBusy),
                       QStringLiteral("another request is still being carried out"));
        return;
    }
    inOperation = true;
    Hid_Thread &link = widget->link();
    const quint64 failedBefore = link.failedTransfers();
    const quint64 busyBefore = link.busyFailures();
    QVariant result;
    CtlError error;
    {
        const Hid_Thread::Operation operation(&link);
        error = op(&result);
    }
    if (error.isError()) {
        inOperation = false;
        call.setDelayedReply(true);
        QDBusConnection::sessionBus().send(call.createErrorReply(error.name, error.message));
        return;
    }
    call.setDelayedReply(true);
    finish(call, result, failedBefore, busyBefore, 0);
}

void ConfigService::answer(const Op &op)
{
    QVariant result;
    const CtlError error = op(&result);
    const QDBusMessage call = message();
    call.setDelayedReply(true);
    QDBusConnection::sessionBus().send(error.isError() ? call.createErrorReply(error.name, error.message)
                                       : result.isValid() ? call.createReply(result)
                                                          : call.createReply());
}

void ConfigService::finish(const QDBusMessage &call, const QVariant &result, quint64 failedBefore,
                           quint64 busyBefore, int waitedMs)
{
    Hid_Thread &link = widget->link();
    if (!link.transfersIdle() && waitedMs < kWriteWaitMs) {
        QTimer::singleShot(kPollMs, this, [=] { finish(call, result, failedBefore, busyBefore, waitedMs + kPollMs); });
        return;
    }
    inOperation = false;
    // What was stored is on disk before the caller reads the files.
    ProfileStore *store = widget->view()->profileStore();
    for (int i = 0; i < store->count(); ++i)
        store->at(i)->sync();

    QDBusMessage reply;
    if (!link.transfersIdle()) {
        reply = call.createErrorReply(QString::fromLatin1(ctlerr::kBusy),
                                      QStringLiteral("the keyboard has not taken the request within %1 s").arg(kWriteWaitMs / 1000));
    } else if (link.busyFailures() != busyBefore) {
        reply = call.createErrorReply(QString::fromLatin1(ctlerr::kBusy), QStringLiteral("the keyboard was busy"));
    } else if (link.failedTransfers() != failedBefore) {
        const QList<DeviceEntry> table = link.deviceTable();
        const uint index = link.currentDevice();
        const bool gone = index >= uint(table.size()) || table.at(int(index)).cmdPath.isEmpty();
        reply = gone ? call.createErrorReply(QString::fromLatin1(ctlerr::kNotConnected), QStringLiteral("Keyboard not found."))
                     : call.createErrorReply(QString::fromLatin1(ctlerr::kFailed),
                                             QStringLiteral("the keyboard did not take the request"));
    } else {
        reply = result.isValid() ? call.createReply(result) : call.createReply();
    }
    QDBusConnection::sessionBus().send(reply);
    publishChanges();
}
