#pragma once

#include "ConfigOps.h"

#include <QDBusAbstractAdaptor>
#include <QDBusContext>
#include <QDBusMessage>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>

class Widget;
class ConfigService;
class AppProfiles;
struct WriteOutcome;

// org.freedesktop.Application: what a desktop asks of an application by its
// bus name. Activate raises the window; ActivateAction runs the tray's actions.
class ApplicationAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")
public:
    explicit ApplicationAdaptor(ConfigService *service);

public slots:
    void Activate(const QVariantMap &platformData);
    void Open(const QStringList &uris, const QVariantMap &platformData);
    void ActivateAction(const QString &name, const QVariantList &parameter, const QVariantMap &platformData);

private:
    ConfigService *service;
};

// org.korvan.Config1: the keyboard for scripts. Profiles are numbered from 1
// as the window shows them; 0 stands for the active profile where one is read
// or changed.
class Config1Adaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.korvan.Config1")
    Q_PROPERTY(bool Connected READ connected)
    Q_PROPERTY(bool Accessible READ accessible)
    Q_PROPERTY(QString StatusText READ statusText)
    Q_PROPERTY(QString FirmwareVersion READ firmwareVersion)
    Q_PROPERTY(uint Layout READ layout)
    Q_PROPERTY(uint ActiveProfile READ activeProfile)
    Q_PROPERTY(uint ProfileCount READ profileCount)
    // Profiles by application: [{app, title, profile}], first match wins.
    Q_PROPERTY(QList<QVariantMap> Rules READ rules)
    Q_PROPERTY(bool AutomaticProfiles READ automaticProfiles)
    Q_PROPERTY(uint DefaultProfile READ defaultProfile)
    Q_PROPERTY(QString FocusSource READ focusSource)
public:
    explicit Config1Adaptor(ConfigService *service);

    bool connected() const;
    bool accessible() const;
    QString statusText() const;
    QString firmwareVersion() const;
    uint layout() const;
    uint activeProfile() const;
    uint profileCount() const;
    QList<QVariantMap> rules() const;
    bool automaticProfiles() const;
    uint defaultProfile() const;
    QString focusSource() const;

public slots:
    // The calls that change the active profile refuse with PendingEdits while
    // the window holds edits not applied yet; the forms with `options` take
    // {"discard": true} to drop them first.
    void SetActiveProfile(uint profile);
    void SetActiveProfile(uint profile, const QVariantMap &options);
    void ExportProfile(uint profile, const QString &path);
    void ImportProfile(uint profile, const QString &path);
    void ImportProfile(uint profile, const QString &path, const QVariantMap &options);
    void ResetProfile(uint profile);
    void ResetProfile(uint profile, const QVariantMap &options);
    QVariantMap GetLighting(uint profile);
    QVariantMap SetLighting(uint profile, const QVariantMap &settings);
    QVariantMap SetLighting(uint profile, const QVariantMap &settings, const QVariantMap &options);
    QVariantMap GetKey(uint profile, const QString &keyName);
    QVariantMap SetKey(uint profile, const QString &keyName, const QString &function);
    QVariantMap SetKey(uint profile, const QString &keyName, const QString &function,
                       const QVariantMap &options);
    QList<QVariantMap> ListKeys();
    QList<QVariantMap> ListFunctions();
    QList<QVariantMap> ListMacros();
    // Profiles by application. A rule for app and title is replaced in place.
    void SetRule(const QString &app, const QString &title, uint profile);
    void RemoveRule(const QString &app);
    // 0: keep the current profile when no rule matches.
    void SetDefaultProfile(uint profile);
    void SetAutomaticProfiles(bool on);
    // The application in front, from a desktop's script or anyone's; the
    // answer is the profile the rules pick for it (0: none, it stays).
    uint SetFocusedApplication(const QString &appId, const QString &title);

signals:
    void LightingChanged(uint profile, const QVariantMap &lighting);
    void ProfileChanged(uint profile);
    void ConnectionChanged(bool connected, bool accessible, const QString &statusText);
    void ProfileFollowed(const QString &appId, uint profile);

private:
    ConfigService *service;
};

// The program's session service "org.korvan.Config" on /org/korvan/Config.
// Each method runs as one operation on the link through the view's own
// operations, so the window shows the result at once; the answer goes back
// once the keyboard has taken the last report (or not: then a named error).
// (Qt gives the call's context to the adaptors' parent: this object.)
class ConfigService : public QObject, protected QDBusContext
{
    Q_OBJECT
public:
    static constexpr const char *kServiceName = "org.korvan.Config";
    static constexpr const char *kObjectPath = "/org/korvan/Config";
    static constexpr const char *kInterface = "org.korvan.Config1";

    explicit ConfigService(Widget *widget);
    ~ConfigService() override;

    // Registers the object and takes the bus name. False (with the reason
    // logged) without a session bus or when another copy holds the name.
    bool registerOnSessionBus();

    Widget *window() const { return widget; }
    ConfigTarget &target() const { return *programTarget; }
    // The properties as the interface publishes them.
    QVariantMap properties() const;

    // Runs op for the D-Bus call being delivered; its result (or error) is
    // the reply, given once the writer's operation it started has ended.
    using Op = std::function<CtlError(QVariant *result)>;
    void run(const Op &op);
    // The same for a call that changes profile `profile` (0: the active one)
    // or, with switching, makes it active: refused while the window holds
    // edits of the active profile not applied yet, unless options discard them.
    void runChanging(uint profile, bool switching, const QVariantMap &options, const Op &op);
    // For a call that only reads what the program holds: answered at once,
    // with no turn on the link and nothing to wait for or publish.
    void answerNow(const Op &op);
    // Answers the call being delivered with an error.
    void reject(const QString &name, const QString &message);

    // Profiles by application: its rules and the follower's switches.
    void setAppProfiles(AppProfiles *profiles);
    AppProfiles *appProfiles() const { return followers; }
    // Makes profile (1-based) active as SetActiveProfile does, for a caller
    // that is no D-Bus call: Busy while the link or another call is busy.
    CtlError switchProfile(uint profile);

private:
    void answer(const WriteOutcome &outcome);
    void publishChanges();
    void lightingTouched();

    Widget *widget;
    std::unique_ptr<ConfigTarget> programTarget;
    Config1Adaptor *config = nullptr;
    AppProfiles *followers = nullptr;
    bool inOperation = false;
    // The call waiting for the writer's operation `waitingFor`.
    quint64 waitingFor = 0;
    QDBusMessage waitingCall;
    QVariant waitingResult;
    bool lightingPending = false;
    QVariantMap lastLighting;   // as the last LightingChanged told it
    QVariantMap published;
    bool lastConnected = false;
    bool lastAccessible = false;
};
