/*
 * Turns an error name into the command line's exit code, and shortens caller values that messages
 * repeat. exitCodeFor looks the name up in a fixed table of the session interface's errors and a
 * few of the bus's own. An empty name means success (0). Any name the table lacks counts as a
 * general failure.
 */
#include "CtlErrors.h"

QString echoed(const QString &value)
{
    constexpr int kShown = 40;
    if (value.size() <= kShown)
        return value;
    // A value of 100 characters comes back as its first 40, followed by "… (100 characters)".
    return value.left(kShown) + QStringLiteral("… (%1 characters)").arg(value.size());
}

int exitCodeFor(const QString &name)
{
    if (name.isEmpty())
        return kExitDone;
    struct Row {
        const char *name;
        int code;
    };
    static const Row rows[] = {
        {ctlerr::kNotConnected, kExitNoKeyboard},
        {ctlerr::kNotAccessible, kExitNotAccessible},
        {ctlerr::kBusy, kExitBusy},
        {ctlerr::kPendingEdits, kExitBusy},
        {ctlerr::kNoSuchKey, kExitUsage},
        {ctlerr::kNoSuchProfile, kExitUsage},
        {ctlerr::kNoSuchFunction, kExitUsage},
        {ctlerr::kBadValue, kExitUsage},
        {ctlerr::kNoSuchRule, kExitUsage},
        {ctlerr::kNotRunning, kExitFailed},
        {ctlerr::kBadFile, kExitBadFile},
        {ctlerr::kNotActive, kExitFailed},
        {ctlerr::kFailed, kExitFailed},
        // The bus's own: a program that does not answer in time is busy.
        {"org.freedesktop.DBus.Error.NoReply", kExitBusy},
        {"org.freedesktop.DBus.Error.Timeout", kExitBusy},
        {"org.freedesktop.DBus.Error.TimedOut", kExitBusy},
        {"org.freedesktop.DBus.Error.InvalidArgs", kExitUsage},
    };
    for (const Row &row : rows) {
        if (name == QLatin1String(row.name))
            return row.code;
    }
    // Other D-Bus errors, and any new ctlerr name left out of the table, end as exit 1.
    return kExitFailed;
}
