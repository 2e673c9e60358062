#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

// The command line of korvanctl, parsed without any I/O.
struct CtlArgs {
    enum class Command { None, Status, Profile, Export, Import, Reset, LightingGet, LightingSet,
                         KeyGet, KeySet, Keys, Functions, Macros, Watch, Doctor,
                         Focus, Rules };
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
    // focus APP [TITLE]; rules add APP N [--title T] / remove APP
    QString app;
    QString title;
    QString rulesAction;       // rules: list, add, remove, default, keep, on, off
    QString error;             // bad usage: what is wrong (exit 2)
};

// arguments without the program name; profileCount: the keyboard's profiles,
// as its hardware definition has them (1 to profileCount are taken).
CtlArgs parseCtlArgs(const QStringList &arguments, int profileCount);

// The usage text for --help, with the exit codes.
QString ctlUsage(int profileCount);

// What a usage error prints on stderr: one line, and where the help is.
QString ctlUsageError(const QString &why);
