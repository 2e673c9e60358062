#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

// The command line of korvanctl, parsed without any I/O.
struct CtlArgs {
    enum class Command { None, Status, Profile, Export, Import, Reset, LightingGet, LightingSet,
                         KeyGet, KeySet, Functions, Macros, Watch, Doctor };
    Command command = Command::None;
    bool json = false;
    bool help = false;
    bool version = false;
    // Drop edits the window has not applied yet instead of refusing.
    bool discard = false;
    uint profile = 0;          // profile/export/import/reset; 0 = none given
    QString file;              // export/import, as given
    QString key;               // key get/set
    QString function;          // key set
    QVariantMap lighting;      // lighting set: effect, color, brightness, speed, direction
    QString error;             // bad usage: what is wrong (exit 2)
};

CtlArgs parseCtlArgs(const QStringList &arguments);   // without the program name

// The usage text for --help, with the exit codes.
QString ctlUsage();
