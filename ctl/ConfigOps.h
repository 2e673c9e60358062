#pragma once

#include "CtlErrors.h"
#include "CtlLighting.h"
#include "KeyTables.h"
#include "KeyboardStatus.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

class ProfileStore;
class ProfileWriter;
struct WriteOutcome;

// Where the scripting operations act: the running program (its view, through
// the operations the pages call, so the window shows the result) or the
// command line's own link to the keyboard (no window). Each send* runs as one
// operation on the link.
class ConfigTarget
{
public:
    virtual ~ConfigTarget() = default;

    virtual QString shippedRoot() const = 0;   // HWDef.bin, KeyCodeDef.bin, pD.bin
    virtual QString userRoot() const = 0;      // the profiles and macros
    virtual ProfileStore *profiles() const = 0;
    virtual KeyNameMap keyNames() const = 0;
    virtual quint8 layoutType() const = 0;
    virtual KeyboardStatus keyboard() const = 0;
    // The layout's hardware definition (readHwDefinition of shippedRoot()).
    virtual QVariantList hardwareDefinition() const;

    // Every change of a profile goes through it; what reached the keyboard
    // is told by its outcome once the link has settled.
    virtual ProfileWriter &writer() = 0;
    // Makes profile index (0-based) the active one, as a click on it would.
    virtual void selectProfile(int index) = 0;
    // Sends macro `name` to keyboard slot `slot`.
    virtual void sendMacro(int slot, const QString &name) = 0;
    // What shows the active profile's lighting or keys reads them again.
    virtual void lightingChanged() {}
    virtual void keysChanged() {}
};

// The operations of the session interface and the command line. Profiles are
// numbered from 1 as the window shows them; 0 stands for the active one where
// a profile is read or changed. Every operation checks what it is given before
// it touches a file or the keyboard; what reaches the keyboard is told by the
// caller once the link has finished (the writes run on the pool).
namespace configops {

CtlError keyboardReady(const ConfigTarget &t);
// 0 -> the active profile (when allowed); 1..count -> number - 1.
CtlError profileIndex(const ConfigTarget &t, uint number, bool activeAllowed, int *index);
int activeIndex(const ConfigTarget &t);

CtlError setActiveProfile(ConfigTarget &t, uint number);
CtlError exportProfile(ConfigTarget &t, uint number, const QString &path);
CtlError importProfile(ConfigTarget &t, uint number, const QString &path);
CtlError resetProfile(ConfigTarget &t, uint number);
CtlError getLighting(ConfigTarget &t, uint number, QVariantMap *out);
CtlError setLighting(ConfigTarget &t, uint number, const QVariantMap &change, QVariantMap *out);
CtlError getKey(ConfigTarget &t, uint number, const QString &key, QVariantMap *out);
CtlError setKey(ConfigTarget &t, uint number, const QString &key, const QString &function,
                QVariantMap *out);
// The layout's keys with the names they are found by (keynames::toMap).
QList<QVariantMap> listKeys(const ConfigTarget &t);
QList<QVariantMap> listFunctions(const ConfigTarget &t);
QList<QVariantMap> listMacros(const ConfigTarget &t);

// How a writer's operation ended, as the scripting interface reports it:
// none when it reached the keyboard; otherwise why not, and that the change
// is kept in the profile and owed to the keyboard (or was refused).
CtlError outcomeError(const WriteOutcome &outcome, KeyboardStatus::State keyboard);

// Why a file cannot be imported as a profile; empty when it can. Damaged or
// foreign INI files, lists of the wrong length or values beyond a byte.
QString profileFileProblem(const QString &path);

} // namespace configops
