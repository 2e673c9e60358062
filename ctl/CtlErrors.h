#pragma once

#include <QString>

// What a scripting operation can fail with. The names are the session
// interface's D-Bus error names; the command line turns each into its exit code.
namespace ctlerr {
inline constexpr char kNotConnected[] = "org.korvan.Config1.Error.NotConnected";
inline constexpr char kNotAccessible[] = "org.korvan.Config1.Error.NotAccessible";
inline constexpr char kBusy[] = "org.korvan.Config1.Error.Busy";
inline constexpr char kNoSuchKey[] = "org.korvan.Config1.Error.NoSuchKey";
inline constexpr char kNoSuchProfile[] = "org.korvan.Config1.Error.NoSuchProfile";
inline constexpr char kNoSuchFunction[] = "org.korvan.Config1.Error.NoSuchFunction";
inline constexpr char kNotActive[] = "org.korvan.Config1.Error.NotActive";
inline constexpr char kBadValue[] = "org.korvan.Config1.Error.BadValue";
inline constexpr char kBadFile[] = "org.korvan.Config1.Error.BadFile";
inline constexpr char kFailed[] = "org.korvan.Config1.Error.Failed";
// The window holds edits of the active profile that the call would drop.
inline constexpr char kPendingEdits[] = "org.korvan.Config1.Error.PendingEdits";
// Profiles by application: no rule for the application given.
inline constexpr char kNoSuchRule[] = "org.korvan.Config1.Error.NoSuchRule";
// The command needs the running program (the rules live in it).
inline constexpr char kNotRunning[] = "org.korvan.Config1.Error.NotRunning";
} // namespace ctlerr

// The command line's exit codes.
enum CtlExit {
    kExitDone = 0,
    kExitFailed = 1,
    kExitUsage = 2,
    kExitNoKeyboard = 3,
    kExitNotAccessible = 4,
    kExitBusy = 5,
    kExitBadFile = 6,
};

// An operation's failure: an error name from ctlerr (or any D-Bus error
// name a call came back with) and a sentence for the user. Empty name: none.
struct CtlError {
    QString name;
    QString message;
    bool isError() const { return !name.isEmpty(); }
    static CtlError none() { return {}; }
    static CtlError of(const char *name, const QString &message)
    {
        return {QString::fromLatin1(name), message};
    }
};

// A value the caller gave, as a message repeats it: at most a few dozen
// characters, so a megabyte in does not come back as a megabyte out.
QString echoed(const QString &value);

// The exit code of an error name; 0 for none.
int exitCodeFor(const QString &errorName);
