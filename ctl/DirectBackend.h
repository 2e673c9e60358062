#pragma once

#include "ConfigOps.h"
#include "CtlBackend.h"
#include "Hid_Thread.h"
#include "ProfileHistory.h"
#include "ProfileWriter.h"
#include "UnsentAreas.h"

#include <QLockFile>
#include <QTimer>

#include <memory>

class ProfileStore;

// korvanctl without the program: the keyboard through the program's own link
// (one operation per command, the same commands and bytes), and the profile
// files the program uses, replaced whole. It holds the program's one-copy
// lock meanwhile, so the program never opens the keyboard at the same time.
class DirectBackend : public CtlBackend, private ConfigTarget
{
public:
    // shippedRoot: the run-time tree "modules" beside the program.
    DirectBackend(const QString &shippedRoot, const QString &lockPath);
    ~DirectBackend() override;

    // Takes the lock, finds the keyboard and reads what the program reads at
    // start (firmware, active profile, lighting). Busy when a copy of the
    // program holds the lock (it runs, but its bus service is out of reach).
    CtlError open();

    QString via() const override { return QStringLiteral("direct"); }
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

private:
    // ConfigTarget
    QString shippedRoot() const override { return shipped; }
    QString userRoot() const override { return user; }
    ProfileStore *profiles() const override { return store.get(); }
    KeyNameMap keyNames() const override { return names; }
    quint8 layoutType() const override { return 0; }
    KeyboardStatus keyboard() const override { return found; }
    void selectProfile(int index) override;
    ProfileWriter &writer() override { return *profileWriter; }
    void sendMacro(int slot, const QString &name) override;

    // Runs op, waits for its writes and tells whether the keyboard took them
    // (or that they are owed to it); the profile files are on disk when it
    // returns.
    CtlError carryOut(const std::function<CtlError()> &op);
    void scan();
    void syncFromKeyboard();
    // The active profile's lighting from the keyboard, unless the profile
    // still owes its own to the keyboard.
    void readLighting();

    QString shipped;
    QString user;
    QLockFile lock;
    Hid_Thread link;
    std::unique_ptr<ProfileStore> store;
    std::unique_ptr<UnsentAreas> unsent;
    ProfileHistory history;
    std::unique_ptr<ProfileWriter> profileWriter;
    WriteOutcome lastOutcome;
    KeyNameMap names;
    KeyboardStatus found;
    quint16 firmware = 0;
    quint8 layoutMode = 0;
    QTimer watchTimer;
};
