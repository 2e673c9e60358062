#pragma once

#include "CtlBackend.h"

#include <QDBusConnection>
#include <QObject>
#include <QVariant>

class QDBusMessage;
class QDBusServiceWatcher;

// korvanctl with the program running: every command is a call of its session
// service, so the window shows what changed.
class BusBackend : public QObject, public CtlBackend
{
    Q_OBJECT
public:
    explicit BusBackend(const QDBusConnection &bus);

    // The program answers on this bus.
    static bool serviceRunning(const QDBusConnection &bus);

    QString via() const override { return QStringLiteral("dbus"); }
    CtlError status(QVariantMap *out) override;
    CtlError setActiveProfile(uint profile) override;
    CtlError exportProfile(uint profile, const QString &path) override;
    CtlError importProfile(uint profile, const QString &path) override;
    CtlError resetProfile(uint profile) override;
    CtlError getLighting(QVariantMap *out) override;
    CtlError setLighting(const QVariantMap &change, QVariantMap *out) override;
    CtlError getKey(const QString &key, QVariantMap *out) override;
    CtlError setKey(const QString &key, const QString &function, QVariantMap *out) override;
    CtlError keys(QList<QVariantMap> *out) override;
    CtlError functions(QList<QVariantMap> *out) override;
    CtlError macros(QList<QVariantMap> *out) override;
    CtlError watch(const Sink &sink, const std::function<void(const CtlError &)> &ended) override;

    // Profiles by application, which only the running program has.
    // {automatic, default, source, rules: [{app, title, profile}]}
    CtlError rules(QVariantMap *out);
    CtlError setRule(const QString &app, const QString &title, uint profile);
    CtlError removeRule(const QString &app);
    CtlError setDefaultProfile(uint profile);
    CtlError setAutomaticProfiles(bool on);
    // *profile: the profile the rules pick for app (0: none, it stays).
    CtlError focus(const QString &app, const QString &title, uint *profile);

    // D-Bus values (QDBusArgument inside variants) as plain maps and lists.
    static QVariant plain(const QVariant &value);

private slots:
    void onSignal(const QDBusMessage &message);

private:
    CtlError call(const QString &method, const QVariantList &args, QVariant *result = nullptr);
    CtlError callMap(const QString &method, const QVariantList &args, QVariantMap *out);
    CtlError callList(const QString &method, QList<QVariantMap> *out);
    // The interface's properties, as plain values.
    CtlError properties(QVariantMap *out);
    // args, and {"discard": true} when the caller asked for it.
    QVariantList withOptions(QVariantList args) const;

    QDBusConnection bus;
    Sink watchSink;
};
