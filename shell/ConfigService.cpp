/*
 * Publishes the running program on the session bus with two interfaces. The freedesktop
 * Application interface handles activation and tray actions. The configuration interface offers
 * properties, signals and methods that reach the keyboard through the same view and profile writer
 * the window uses; ProgramTarget adapts the window to ConfigTarget so configops functions can act
 * on it. Reads and rule-file changes are answered at once by answerNow. Calls that may reach the
 * keyboard go through run(), which holds the link and, when the writer starts an operation, parks
 * the reply until answer() sees it finish.
 */
#include "ConfigService.h"

#include "AppProfiles.h"
#include "DeviceBytes.h"
#include "Hid_Thread.h"
#include "ProfileStore.h"
#include "ProfileWriter.h"
#include "SceneSeam.h"
#include "Widget.h"
#include "myQQuickView.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusConnectionInterface>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QDebug>
#include <QElapsedTimer>
#include <QTimer>

#include <utility>

namespace {

// The running program as the place the operations act: the view's own
// operations, and the scene told to show what changed.
class ProgramTarget : public ConfigTarget
{
public:
    explicit ProgramTarget(Widget *w) : widget(w) {}

    // The path is relative, so it resolves against the process's working directory.
    QString shippedRoot() const override { return QStringLiteral("./modules"); }
    QString userRoot() const override { return view()->userFilesRoot(); }
    ProfileStore *profiles() const override { return view()->profileStore(); }
    KeyNameMap keyNames() const override { return view()->keyNames(); }
    quint8 layoutType() const override { return view()->layoutType(); }
    KeyboardStatus keyboard() const override { return widget->keyboardStatus(); }
    // Read once per layout: a burst of calls must not parse it per call.
    QVariantList hardwareDefinition() const override
    {
        // The definition is read again when nothing is cached or the layout type has changed. An
        // empty read is never kept, so it is tried again on the next call.
        if (hwDefinition.isEmpty() || hwDefinitionLayout != layoutType()) {
            hwDefinitionLayout = layoutType();
            // The base class does the actual read; this override only keeps its result.
            hwDefinition = ConfigTarget::hardwareDefinition();
        }
        return hwDefinition;
    }

    void selectProfile(int index) override { widget->selectProfile(index); }
    ProfileWriter &writer() override { return view()->profileWriter(); }
    void sendMacro(int slot, const QString &name) override { view()->ui_10H_SetMacroKey(slot, name); }
    // Both lighting pages and the preview take the new state.
    void lightingChanged() override { view()->zzzMorvel(); }
    void keysChanged() override
    {
        emit view()->seam()->keyMatrixReplaced();
    }

private:
    myQQuickView *view() const { return widget->view(); }

    Widget *widget;
    // These fields are mutable so the const accessor can fill the cache.
    mutable QVariantList hwDefinition;
    mutable quint8 hwDefinitionLayout = 0;
};

} // namespace

// ---- org.freedesktop.Application -------------------------------------------

ApplicationAdaptor::ApplicationAdaptor(ConfigService *s) : QDBusAbstractAdaptor(s), service(s) {}

void ApplicationAdaptor::Activate(const QVariantMap &)
{
    // Activation and opening both only raise the window; the platform data and the file list are
    // ignored.
    service->window()->bringToFront();
}

void ApplicationAdaptor::Open(const QStringList &, const QVariantMap &)
{
    service->window()->bringToFront();
}

void ApplicationAdaptor::ActivateAction(const QString &name, const QVariantList &parameter, const QVariantMap &)
{
    // The tray's entries: a click shows the window, About, "Quit" quits;
    // "profile" N asks for profile N as a click on it would (a later start
    // with --profile N): the window asks first about edits not applied yet.
    if (name == QLatin1String("profile")) {
        // The parameter arrives as the first element of an array of variants, so the number may be
        // wrapped in a QDBusVariant that must be unwrapped first. With five profiles, 0 and 6 are
        // rejected and 3 asks for index 2.
        QVariant value = parameter.value(0);
        if (value.canConvert<QDBusVariant>())
            value = qvariant_cast<QDBusVariant>(value).variant();
        bool ok = false;
        const uint number = value.toUInt(&ok);
        const uint count = uint(service->window()->view()->profileStore()->count());
        if (!ok || number < 1 || number > count) {
            service->reject(QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"),
                            QStringLiteral("the action 'profile' takes a profile from 1 to %1").arg(count));
            return;
        }
        Widget *window = service->window();
        window->bringToFront();
        // After the reply: the question may wait for the user.
        QTimer::singleShot(0, window, [window, number] { window->requestProfile(int(number) - 1); });
    } else if (name == QLatin1String("show"))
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

// Each property getter reads the same map that publishChanges compares, so a Get and a
// PropertiesChanged report the same values.
bool Config1Adaptor::connected() const { return service->properties().value(QStringLiteral("Connected")).toBool(); }
bool Config1Adaptor::accessible() const { return service->properties().value(QStringLiteral("Accessible")).toBool(); }
QString Config1Adaptor::statusText() const { return service->properties().value(QStringLiteral("StatusText")).toString(); }
QString Config1Adaptor::firmwareVersion() const { return service->properties().value(QStringLiteral("FirmwareVersion")).toString(); }
uint Config1Adaptor::layout() const { return service->properties().value(QStringLiteral("Layout")).toUInt(); }
uint Config1Adaptor::activeProfile() const { return service->properties().value(QStringLiteral("ActiveProfile")).toUInt(); }
uint Config1Adaptor::profileCount() const { return service->properties().value(QStringLiteral("ProfileCount")).toUInt(); }

// Each rule's profile is rewritten as uint so it has the same D-Bus type as the other profile
// numbers. With no AppProfiles attached, the list is empty.
QList<QVariantMap> Config1Adaptor::rules() const
{
    QList<QVariantMap> out;
    if (AppProfiles *p = service->appProfiles()) {
        for (const QVariant &rule : p->rulesList()) {
            QVariantMap m = rule.toMap();
            m.insert(QStringLiteral("profile"), m.value(QStringLiteral("profile")).toUInt());
            out << m;
        }
    }
    return out;
}

// Reports off when setAppProfiles() has attached nothing; defaultProfile below reports 0 in that
// case.
bool Config1Adaptor::automaticProfiles() const
{
    return service->appProfiles() && service->appProfiles()->automatic();
}

uint Config1Adaptor::defaultProfile() const
{
    return service->appProfiles() ? uint(service->appProfiles()->defaultProfile()) : 0;
}

QString Config1Adaptor::focusSource() const
{
    return FocusSourceStatus::kindName(currentFocusSourceStatus().kind);
}

// The overloads without options pass an empty map, so discard is off and unapplied edits in the
// window block the call.
void Config1Adaptor::SetActiveProfile(uint profile)
{
    SetActiveProfile(profile, {});
}

void Config1Adaptor::SetActiveProfile(uint profile, const QVariantMap &options)
{
    // switching is true only here: a switch disturbs the window's edits when it leaves the active
    // profile, not when it targets it.
    service->runChanging(profile, true, options,
                         [this, profile](QVariant *) { return configops::setActiveProfile(service->target(), profile); });
}

void Config1Adaptor::ExportProfile(uint profile, const QString &path)
{
    // Exporting changes no profile, so it skips runChanging's pending-edit check but still takes
    // the link through run().
    service->run([=](QVariant *) { return configops::exportProfile(service->target(), profile, path); });
}

void Config1Adaptor::ImportProfile(uint profile, const QString &path)
{
    ImportProfile(profile, path, {});
}

void Config1Adaptor::ImportProfile(uint profile, const QString &path, const QVariantMap &options)
{
    service->runChanging(profile, false, options,
                         [=](QVariant *) { return configops::importProfile(service->target(), profile, path); });
}

void Config1Adaptor::ResetProfile(uint profile)
{
    ResetProfile(profile, {});
}

void Config1Adaptor::ResetProfile(uint profile, const QVariantMap &options)
{
    service->runChanging(profile, false, options,
                         [=](QVariant *) { return configops::resetProfile(service->target(), profile); });
}

QVariantMap Config1Adaptor::GetLighting(uint profile)
{
    // The {} returned below is not the reply. answerNow marks the reply as delayed and sends the
    // error or the map itself, so the return value is discarded. The same holds for the other
    // methods that return {} or 0.
    service->answerNow([=](QVariant *result) {
        QVariantMap out;
        const CtlError e = configops::getLighting(service->target(), profile, &out);
        *result = out;
        return e;
    });
    return {};
}

QVariantMap Config1Adaptor::SetLighting(uint profile, const QVariantMap &settings)
{
    return SetLighting(profile, settings, {});
}

QVariantMap Config1Adaptor::SetLighting(uint profile, const QVariantMap &settings, const QVariantMap &options)
{
    // The map that configops fills travels with the reply, which answer() may send only later if a
    // write is still running.
    service->runChanging(profile, false, options, [=](QVariant *result) {
        QVariantMap out;
        const CtlError e = configops::setLighting(service->target(), profile, settings, &out);
        *result = out;
        return e;
    });
    return {};
}

QVariantMap Config1Adaptor::GetKey(uint profile, const QString &keyName)
{
    service->answerNow([=](QVariant *result) {
        QVariantMap out;
        const CtlError e = configops::getKey(service->target(), profile, keyName, &out);
        *result = out;
        return e;
    });
    return {};
}

QVariantMap Config1Adaptor::SetKey(uint profile, const QString &keyName, const QString &function)
{
    return SetKey(profile, keyName, function, {});
}

QVariantMap Config1Adaptor::SetKey(uint profile, const QString &keyName, const QString &function,
                                   const QVariantMap &options)
{
    service->runChanging(profile, false, options, [=](QVariant *result) {
        QVariantMap out;
        const CtlError e = configops::setKey(service->target(), profile, keyName, function, &out);
        *result = out;
        return e;
    });
    return {};
}

QList<QVariantMap> Config1Adaptor::ListKeys()
{
    service->answerNow([this](QVariant *result) {
        *result = QVariant::fromValue(configops::listKeys(service->target()));
        return CtlError::none();
    });
    return {};
}

QList<QVariantMap> Config1Adaptor::ListFunctions()
{
    service->answerNow([this](QVariant *result) {
        *result = QVariant::fromValue(configops::listFunctions(service->target()));
        return CtlError::none();
    });
    return {};
}

QList<QVariantMap> Config1Adaptor::ListMacros()
{
    service->answerNow([this](QVariant *result) {
        *result = QVariant::fromValue(configops::listMacros(service->target()));
        return CtlError::none();
    });
    return {};
}

namespace {
// Rule calls need an AppProfiles; until setAppProfiles() attaches one, they fail with kFailed.
CtlError withRules(ConfigService *service, const std::function<CtlError(AppProfiles *)> &op)
{
    if (AppProfiles *p = service->appProfiles())
        return op(p);
    return CtlError::of(ctlerr::kFailed, QStringLiteral("profiles by application are not running"));
}
} // namespace

// The rules change files only, never the keyboard: answered at once.
void Config1Adaptor::SetRule(const QString &app, const QString &title, uint profile)
{
    service->answerNow([=](QVariant *) { return withRules(service, [&](AppProfiles *p) { return p->setRule(app, title, profile); }); });
}

void Config1Adaptor::RemoveRule(const QString &app)
{
    service->answerNow([=](QVariant *) { return withRules(service, [&](AppProfiles *p) { return p->removeRule(app); }); });
}

void Config1Adaptor::SetDefaultProfile(uint profile)
{
    service->answerNow([=](QVariant *) { return withRules(service, [&](AppProfiles *p) { return p->setDefaultProfile(profile); }); });
}

void Config1Adaptor::SetAutomaticProfiles(bool on)
{
    service->answerNow([=](QVariant *) { return withRules(service, [&](AppProfiles *p) { return p->setAutomatic(on); }); });
}

uint Config1Adaptor::SetFocusedApplication(const QString &appId, const QString &title)
{
    // The reply is the profile number. It stays 0 when no AppProfiles is attached; otherwise it is
    // whatever feed() writes.
    service->answerNow([=](QVariant *result) {
        uint profile = 0;
        const CtlError e = withRules(service, [&](AppProfiles *p) { return p->feed(appId, title, &profile); });
        *result = profile;
        return e;
    });
    return 0;
}

// ---- the service ----------------------------------------------------------------

ConfigService::ConfigService(Widget *w) : QObject(w), widget(w), programTarget(std::make_unique<ProgramTarget>(w))
{
    // Registering the type lets QList<QVariantMap> be marshalled as an array of dictionaries,
    // which the rules property and the list methods need.
    qDBusRegisterMetaType<QList<QVariantMap>>();
    // The adaptors are children of this object; registerObject with ExportAdaptors makes them
    // visible on the bus.
    new ApplicationAdaptor(this);
    config = new Config1Adaptor(this);

    myQQuickView *view = widget->view();
    connect(widget, &Widget::keyboardStatusChanged, this, &ConfigService::publishChanges);
    connect(view, &myQQuickView::currentProfileChanged, this, &ConfigService::publishChanges);
    connect(view, &myQQuickView::lightingStored, this, &ConfigService::lightingTouched);
    // A file replaced whole (import, RESET, undo) may change the active
    // profile's lighting too; an unchanged one tells nothing.
    connect(&view->profileWriter(), &ProfileWriter::profileReplaced, this, &ConfigService::lightingTouched);
    // Every write the profile writer finishes is offered to answer(), which ignores it unless a
    // parked call is waiting for that write.
    connect(&view->profileWriter(), &ProfileWriter::finished, this, &ConfigService::answer);
    // These are seeded now so the first publishChanges reports only changes made after
    // construction. ConnectionChanged then fires only on a real flip.
    published = properties();
    lastConnected = published.value(QStringLiteral("Connected")).toBool();
    lastAccessible = published.value(QStringLiteral("Accessible")).toBool();
    // This is the baseline for lightingTouched's comparison. Profile 0 means the active one, as
    // runChanging also treats it.
    configops::getLighting(*programTarget, 0, &lastLighting);
}

ConfigService::~ConfigService() = default;

bool ConfigService::registerOnSessionBus()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Without a session bus the program still runs; it just cannot be reached this way.
    if (!bus.isConnected()) {
        qInfo().noquote() << QStringLiteral("No session bus (%1): korvanctl reaches the keyboard without this program.")
                                 .arg(bus.lastError().message());
        return false;
    }
    if (!bus.registerObject(QString::fromLatin1(kObjectPath), this, QDBusConnection::ExportAdaptors)) {
        qWarning().noquote() << "D-Bus: cannot register" << kObjectPath << bus.lastError().message();
        return false;
    }
    // The object path is registered before the name. If the name is taken, the object is withdrawn
    // again so no object stays registered without its name.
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
    // Accessible is true for every state except NotAccessible, NotFound included, while Connected
    // needs the Connected state. FirmwareVersion is empty unless connected. ActiveProfile is
    // 1-based, so store index 0 reads as 1.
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
    // Each key is compared with the last published value. If only ActiveProfile goes from 1 to 2,
    // the signal carries a map with that single entry.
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
    // The arguments follow the PropertiesChanged form: interface name, changed values, then an
    // empty list of invalidated names.
    signal << QString::fromLatin1(kInterface) << changed << QStringList();
    QDBusConnection::sessionBus().send(signal);

    const uint profile = now.value(QStringLiteral("ActiveProfile")).toUInt();
    if (changed.contains(QStringLiteral("ActiveProfile")))
        emit config->ProfileChanged(profile);
    const bool connected = now.value(QStringLiteral("Connected")).toBool();
    const bool accessible = now.value(QStringLiteral("Accessible")).toBool();
    // ConnectionChanged fires when either flag flips or the status text changes. It does not fire
    // for firmware, layout or profile changes alone.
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
        // Stored again as it was (the window's first show reads the
        // keyboard's lighting into its pages) is no change.
        if (configops::getLighting(*programTarget, 0, &lighting).isError() || lighting == lastLighting)
            return;
        lastLighting = lighting;
        // The profile in the signal comes from the lighting map itself, not from the 0 used to
        // read it.
        emit config->LightingChanged(lighting.value(QStringLiteral("profile")).toUInt(), lighting);
    });
}

void ConfigService::setAppProfiles(AppProfiles *profiles)
{
    // The pointer is stored so the adaptor's rule calls and properties can reach the running
    // AppProfiles.
    followers = profiles;
    connect(profiles, &AppProfiles::profileFollowed, config, &Config1Adaptor::ProfileFollowed);
    connect(profiles, &AppProfiles::rulesChanged, this, [this] {
        // All three rule properties are sent together on any rule change. They are not compared
        // with earlier values and are not part of published.
        QVariantMap changed{{QStringLiteral("Rules"), QVariant::fromValue(config->rules())},
                            {QStringLiteral("AutomaticProfiles"), config->automaticProfiles()},
                            {QStringLiteral("DefaultProfile"), config->defaultProfile()}};
        QDBusMessage signal = QDBusMessage::createSignal(QString::fromLatin1(kObjectPath),
                                                         QStringLiteral("org.freedesktop.DBus.Properties"),
                                                         QStringLiteral("PropertiesChanged"));
        signal << QString::fromLatin1(kInterface) << changed << QStringList();
        QDBusConnection::sessionBus().send(signal);
    });
}

CtlError ConfigService::switchProfile(uint profile)
{
    // This path has no bus reply, so the same busy test as run() returns its error to the caller
    // instead.
    if (inOperation || widget->link().inWait())
        return CtlError::of(ctlerr::kBusy, QStringLiteral("another request is still being carried out"));
    inOperation = true;
    CtlError error;
    {
        // The Operation scoped to these braces brackets the configops call on the link and ends
        // before publishChanges reads the new state.
        const Hid_Thread::Operation operation(&widget->link());
        error = configops::setActiveProfile(*programTarget, profile);
    }
    inOperation = false;
    publishChanges();
    return error;
}

void ConfigService::reject(const QString &name, const QString &message)
{
    sendErrorReply(name, message);
}

void ConfigService::runChanging(uint profile, bool switching, const QVariantMap &options, const Op &op)
{
    myQQuickView *view = widget->view();
    const uint active = uint(view->profileStore()->currentIndex()) + 1;
    // With P02 active: SetActiveProfile(2) leaves the window's edits alone, while
    // SetActiveProfile(3) does not. SetLighting on 0 or 2 touches them; SetLighting on 4 does not.
    const bool touchesActive = switching ? profile != active : (profile == 0 || profile == active);
    const QString pending = view->pendingEdits();
    // The check is skipped while another operation runs, because run() then rejects the call as
    // busy anyway.
    if (touchesActive && !pending.isEmpty() && !inOperation) {
        if (!options.value(QStringLiteral("discard")).toBool()) {
            // The active number is padded to two digits, so 2 appears as "P02".
            sendErrorReply(QString::fromLatin1(ctlerr::kPendingEdits),
                           QStringLiteral("the window has changes of P%1 not applied yet (%2): apply or discard "
                                          "them there, or pass discard")
                               .arg(active, 2, 10, QLatin1Char('0'))
                               .arg(pending));
            return;
        }
        // With discard set, the window's unapplied edits are dropped before the operation runs.
        view->discardPendingEdits();
    }
    run(op);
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
    ProfileWriter &writer = widget->view()->profileWriter();
    // Comparing the writer's change counter after op shows whether op started a write through it.
    const quint64 changesBefore = writer.changeCount();
    QVariant result;
    CtlError error;
    {
        const Hid_Thread::Operation operation(&widget->link());
        error = op(&result);
    }
    // This is set after op because the reply goes out either now or later from answer(); either
    // way, Qt must not answer from the adaptor's return value.
    call.setDelayedReply(true);
    if (error.isError()) {
        inOperation = false;
        QDBusConnection::sessionBus().send(call.createErrorReply(error.name, error.message));
        return;
    }
    // A call that changed nothing through the writer is answered now; one
    // that did, once its operation has ended (answer()).
    if (writer.changeCount() == changesBefore || !writer.inProgress()) {
        inOperation = false;
        QDBusConnection::sessionBus().send(result.isValid() ? call.createReply(result) : call.createReply());
        publishChanges();
        return;
    }
    // Otherwise the call is parked and inOperation stays set. Further calls get kBusy until
    // answer() sees an outcome with this writer id.
    waitingFor = writer.currentId();
    waitingCall = call;
    waitingResult = result;
}

void ConfigService::answerNow(const Op &op)
{
    // No busy test and no link operation here: the reply goes out as soon as op returns, even
    // while another call is parked in run().
    QVariant result;
    const CtlError error = op(&result);
    const QDBusMessage call = message();
    call.setDelayedReply(true);
    QDBusConnection::sessionBus().send(error.isError() ? call.createErrorReply(error.name, error.message)
                                       : result.isValid() ? call.createReply(result)
                                                          : call.createReply());
}

void ConfigService::answer(const WriteOutcome &outcome)
{
    // waitingFor is 0 when no call is parked. Outcomes with any other id, such as writes the
    // window started itself, pass through without a reply.
    if (waitingFor == 0 || outcome.id != waitingFor)
        return;
    waitingFor = 0;
    inOperation = false;
    const QDBusMessage call = std::exchange(waitingCall, QDBusMessage());
    const QVariant result = std::exchange(waitingResult, QVariant());
    // The outcome is turned into a D-Bus error in light of the current keyboard state. On success,
    // the reply carries the result stored when the call was parked.
    const CtlError error = configops::outcomeError(outcome, widget->keyboardStatus().state);
    QDBusMessage reply;
    if (error.isError())
        reply = call.createErrorReply(error.name, error.message);
    else
        reply = result.isValid() ? call.createReply(result) : call.createReply();
    QDBusConnection::sessionBus().send(reply);
    publishChanges();
}
