/*
 * Turns the scripting tool's argument list into a CtlArgs and writes its usage texts. parseCtlArgs
 * makes two passes: first it sorts flags and --name options from plain words, then it matches the
 * first word as the command and checks the words after it, including profile numbers against the
 * keyboard's count. A usage mistake does not stop the program here; it comes back as a CtlArgs
 * whose command is None and whose error holds the reason. ctlUsageError turns that reason into the
 * one line that is printed, and ctlUsage shows the same profile range in the help text.
 */
#include "CtlArgs.h"

#include "CtlErrors.h"
#include "HardwareDefinition.h"

#include <algorithm>

namespace {

// Accepts only a whole number from 1 to count and leaves *out untouched on failure. With count 4,
// "4" gives 4, while "0", "5", "-1" and "two" all fail, so a stored number is never 0.
bool profileNumber(const QString &text, int count, uint *out)
{
    bool ok = false;
    const uint n = text.toUInt(&ok);
    if (!ok || n < 1 || n > uint(count))
        return false;
    *out = n;
    return true;
}

// Takes the arguments by value, so flags already parsed, such as json, survive in the error
// result. Setting command to None is what marks the result as a usage error.
CtlArgs usageError(CtlArgs a, const QString &why)
{
    a.command = CtlArgs::Command::None;
    a.error = why;
    return a;
}

// Gives "1" for a single profile, so the message never reads "1 to 1". A count of 3 gives "1 to
// 3".
QString profileRange(int count)
{
    return count == 1 ? QStringLiteral("1") : QStringLiteral("1 to %1").arg(count);
}

} // namespace

// Flags may appear before, between or after the words, and each one is handled in a single pass.
// Only after that pass does the first remaining word pick the command, and the words after it are
// checked against that command's rules.
CtlArgs parseCtlArgs(const QStringList &arguments, int profileCount)
{
    CtlArgs a;
    // Without a readable hardware definition the operations say why; here
    // any number a definition may give passes.
    const int count = profileCount > 0 ? profileCount : kMaxProfiles;
    // Captures a by reference, so the error it returns carries whatever was parsed before the bad
    // number.
    auto badProfile = [&](const QString &given) {
        return usageError(a, QStringLiteral("a profile is a number from %1, not '%2'")
                                 .arg(profileRange(count), echoed(given)));
    };
    QStringList words;
    // Options of the subcommands take a value, in the next word or after "=".
    static const QStringList lightingOptions = {QStringLiteral("effect"), QStringLiteral("color"),
                                                QStringLiteral("brightness"), QStringLiteral("speed"),
                                                QStringLiteral("direction")};
    // Set when --title appears, even with an empty value. It is checked after the command is
    // known, because --title is valid only for 'rules add'.
    bool titleGiven = false;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &arg = arguments.at(i);
        if (arg == QLatin1String("--json")) {
            a.json = true;
        } else if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            a.help = true;
        } else if (arg == QLatin1String("--version")) {
            a.version = true;
        } else if (arg == QLatin1String("--discard")) {
            a.discard = true;
        } else if (arg == QLatin1String("--")) {
            words += arguments.mid(i + 1);
            break;
        } else if (arg.startsWith(QLatin1String("--"))) {
            QString name = arg.mid(2);
            QString value;
            const int eq = name.indexOf(QLatin1Char('='));
            if (eq >= 0) {
                value = name.mid(eq + 1);
                name = name.left(eq);
            } else if (lightingOptions.contains(name) || name == QLatin1String("title")) {
                if (i + 1 >= arguments.size())
                    return usageError(a, QStringLiteral("--%1 needs a value").arg(name));
                value = arguments.at(++i);
            }
            if (name == QLatin1String("title")) {
                a.title = value;
                titleGiven = true;
                continue;
            }
            if (!lightingOptions.contains(name))
                return usageError(a, QStringLiteral("unknown option '%1'").arg(echoed(arg)));
            a.lighting.insert(name, value);
        } else if (arg.size() > 1 && arg.startsWith(QLatin1Char('-')) && !arg.at(1).isDigit()) {
            return usageError(a, QStringLiteral("unknown option '%1'").arg(echoed(arg)));
        } else {
            words << arg;
        }
    }
    // Help and version skip all command checks. Still, an unknown option earlier in the list has
    // already returned its error from inside the loop.
    if (a.help || a.version)
        return a;
    if (words.isEmpty())
        return usageError(a, QStringLiteral("no command given"));

    const QString cmd = words.takeFirst();
    // Counts only the words after the command word, which has already been removed by takeFirst.
    auto expect = [&](int min, int max) {
        return words.size() >= min && words.size() <= max;
    };
    const bool lightingCmd = cmd == QLatin1String("lighting");
    // Lighting options given to any other command are refused here, before the command is matched.
    // Without this, "status --color red" would quietly ignore the color.
    if (!a.lighting.isEmpty() && !(lightingCmd && words.value(0) == QLatin1String("set")))
        return usageError(a, QStringLiteral("--effect, --color, --brightness, --speed and --direction "
                                            "belong to 'lighting set'"));
    if (cmd == QLatin1String("status") && expect(0, 0)) {
        a.command = CtlArgs::Command::Status;
    } else if (cmd == QLatin1String("profile") && expect(0, 1)) {
        a.command = CtlArgs::Command::Profile;
        // With no number, a.profile keeps its default and the command only shows the active
        // profile.
        if (!words.isEmpty() && !profileNumber(words.at(0), count, &a.profile))
            return badProfile(words.at(0));
    } else if ((cmd == QLatin1String("export") || cmd == QLatin1String("import")) && expect(2, 2)) {
        a.command = cmd == QLatin1String("export") ? CtlArgs::Command::Export : CtlArgs::Command::Import;
        if (!profileNumber(words.at(0), count, &a.profile))
            return badProfile(words.at(0));
        a.file = words.at(1);
        // Catches an explicitly empty word such as "" given as FILE.
        if (a.file.isEmpty())
            return usageError(a, QStringLiteral("no file given"));
    } else if (cmd == QLatin1String("reset") && expect(1, 1)) {
        a.command = CtlArgs::Command::Reset;
        if (!profileNumber(words.at(0), count, &a.profile))
            return badProfile(words.at(0));
    } else if (lightingCmd && expect(1, 1) && words.at(0) == QLatin1String("get")) {
        a.command = CtlArgs::Command::LightingGet;
    } else if (lightingCmd && expect(1, 1) && words.at(0) == QLatin1String("set")) {
        // A bare 'lighting set' has nothing to change, so it is a usage error.
        if (a.lighting.isEmpty())
            return usageError(a, QStringLiteral("lighting set needs at least one of --effect, --color, "
                                                "--brightness, --speed, --direction"));
        a.command = CtlArgs::Command::LightingSet;
    } else if (cmd == QLatin1String("key") && expect(2, 2) && words.at(0) == QLatin1String("get")) {
        a.command = CtlArgs::Command::KeyGet;
        a.key = words.at(1);
    } else if (cmd == QLatin1String("key") && expect(3, 3) && words.at(0) == QLatin1String("set")) {
        a.command = CtlArgs::Command::KeySet;
        a.key = words.at(1);
        a.function = words.at(2);
    } else if (cmd == QLatin1String("keys") && expect(0, 0)) {
        a.command = CtlArgs::Command::Keys;
    } else if (cmd == QLatin1String("functions") && expect(0, 0)) {
        a.command = CtlArgs::Command::Functions;
    } else if (cmd == QLatin1String("macros") && expect(0, 0)) {
        a.command = CtlArgs::Command::Macros;
    } else if (cmd == QLatin1String("watch") && expect(0, 0)) {
        a.command = CtlArgs::Command::Watch;
    } else if (cmd == QLatin1String("doctor") && expect(0, 0)) {
        a.command = CtlArgs::Command::Doctor;
    } else if (cmd == QLatin1String("focus") && expect(1, 2) && !titleGiven) {
        a.command = CtlArgs::Command::Focus;
        a.app = words.at(0);
        // value(1) yields an empty string when TITLE is left out.
        a.title = words.value(1);
        if (a.app.isEmpty())
            return usageError(a, QStringLiteral("focus needs an application id"));
    } else if (cmd == QLatin1String("rules") && expect(0, 3)) {
        a.command = CtlArgs::Command::Rules;
        // 'rules' with no words means 'rules list'. takeFirst leaves only the action's own
        // arguments in words.
        a.rulesAction = words.isEmpty() ? QStringLiteral("list") : words.takeFirst();
        const QString &action = a.rulesAction;
        // These four actions take no further words. 'keep' is its own action, so "rules default
        // keep" fails as a bad profile number.
        const auto simple = {QStringLiteral("list"), QStringLiteral("keep"), QStringLiteral("on"), QStringLiteral("off")};
        if (action == QLatin1String("add") && words.size() == 2) {
            a.app = words.at(0);
            if (a.app.isEmpty())
                return usageError(a, QStringLiteral("rules add needs an application id"));
            if (!profileNumber(words.at(1), count, &a.profile))
                return badProfile(words.at(1));
        } else if (action == QLatin1String("remove") && words.size() == 1) {
            a.app = words.at(0);
        } else if (action == QLatin1String("default") && words.size() == 1) {
            if (!profileNumber(words.at(0), count, &a.profile))
                return badProfile(words.at(0));
        } else if (!(std::find(simple.begin(), simple.end(), action) != simple.end() && words.isEmpty())) {
            return usageError(a, QStringLiteral("rules takes list, add APP N [--title T], remove APP, "
                                                "default N, keep, on or off"));
        }
        if (titleGiven && action != QLatin1String("add"))
            return usageError(a, QStringLiteral("--title belongs to 'rules add'"));
    } else {
        // Tells a misspelled command apart from a known command given the wrong number or kind of
        // words.
        static const QStringList known = {
            QStringLiteral("status"), QStringLiteral("profile"), QStringLiteral("export"),
            QStringLiteral("import"), QStringLiteral("reset"), QStringLiteral("lighting"),
            QStringLiteral("key"), QStringLiteral("keys"), QStringLiteral("functions"), QStringLiteral("macros"),
            QStringLiteral("watch"), QStringLiteral("doctor"), QStringLiteral("focus"), QStringLiteral("rules")};
        if (!known.contains(cmd))
            return usageError(a, QStringLiteral("unknown command '%1'").arg(echoed(cmd)));
        return usageError(a, QStringLiteral("wrong arguments for '%1'").arg(cmd));
    }
    // Rules actions other than add were refused above; this check catches --title on every other
    // command.
    if (titleGiven && a.command != CtlArgs::Command::Rules)
        return usageError(a, QStringLiteral("--title belongs to 'rules add'"));
    using C = CtlArgs::Command;
    // These commands change a profile; export and a bare 'profile' only read. Since a given number
    // is never 0, a.profile != 0 marks 'profile N' as a change.
    const bool changes = a.command == C::Import || a.command == C::Reset || a.command == C::LightingSet
                         || a.command == C::KeySet || (a.command == C::Profile && a.profile != 0);
    // --discard is refused on read-only commands instead of being ignored.
    if (a.discard && !changes)
        return usageError(a, QStringLiteral("--discard belongs to a command that changes a profile"));
    return a;
}

QString ctlUsageError(const QString &why)
{
    // A newline or carriage return inside a repeated argument would otherwise split the message.
    // With them turned into spaces, a script reading stderr sees exactly one line.
    QString line = why;
    // One line, whatever the argument it repeats held.
    line.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    // "no command given" becomes "korvanctl: no command given; see korvanctl --help" plus a
    // newline.
    return QStringLiteral("korvanctl: %1; see korvanctl --help\n").arg(line);
}

QString ctlUsage(int profileCount)
{
    // When the count cannot be read, the help says so instead of showing a range. For 5 profiles
    // the line reads "N is a profile, 1 to 5 on this keyboard."
    const QString range = profileCount > 0
        ? QStringLiteral("  N is a profile, %1 on this keyboard.\n").arg(profileRange(profileCount))
        : QStringLiteral("  N is a profile; this keyboard's number of profiles cannot be read.\n");
    // The only %1 placeholder in the text is the range line. The exit codes listed at the end are
    // for the caller to match; parsing itself only fills the error.
    return QStringLiteral(
        "Usage: korvanctl [--json] COMMAND [ARGUMENTS]\n"
        "Configures the Korvan Gaming Keyboard from scripts. With korvan-config running it\n"
        "goes through the program (D-Bus org.korvan.Config), so window and keyboard agree;\n"
        "otherwise it opens the keyboard itself.\n"
        "\n"
        "Commands:\n"
        "  status                     connection, firmware, active profile\n"
        "  profile [N]                show the active profile, or make profile N active\n"
        "  export N FILE              copy profile N to FILE\n"
        "  import N FILE              replace profile N by FILE (a damaged FILE changes nothing)\n"
        "  reset N                    replace profile N by the default profile\n"
        "  lighting get               the active profile's key lighting\n"
        "  lighting set [--effect NAME] [--color #RRGGBB|loop] [--brightness 0-4]\n"
        "               [--speed 0-4] [--direction right|left]\n"
        "  key get KEY                what KEY does in the active profile\n"
        "  key set KEY FUNCTION       give KEY a function (see 'functions')\n"
        "  keys                       every KEY by name, with the other names it takes\n"
        "  functions                  every FUNCTION a key can take\n"
        "  macros                     the macros and their keyboard slots\n"
        "  watch                      print changes as they happen, one line each\n"
        "  doctor                     check what the keyboard needs, and say how to fix it\n"
        "  focus APP [TITLE]          tell the program APP is in front (profiles by application)\n"
        "  rules [list]               the profiles by application, and whether they are on\n"
        "  rules add APP N [--title T]  APP (and a title containing T) switches to profile N\n"
        "  rules remove APP           drop APP's rules\n"
        "  rules default N | keep     the profile when no rule matches, or keep the current one\n"
        "  rules on | off             follow the application in front, or not\n"
        "                             (focus and rules need korvan-config running)\n"
        "\n"
        "%1"
        "  KEY and FUNCTION names match in any case; spaces, '-' and '_' between\n"
        "  words may be left out (CapsLock is CAPS LOCK).\n"
        "\n"
        "Options:\n"
        "  --json                     one JSON document (watch: one JSON object per line)\n"
        "  --discard                  profile, import, reset, lighting set, key set: drop the\n"
        "                             window's changes not applied yet instead of refusing\n"
        "  -h, --help                 this text\n"
        "  --version                  the version\n"
        "\n"
        "Exit codes:\n"
        "  0 done   1 failed   2 bad usage   3 no keyboard\n"
        "  4 keyboard not accessible (permissions)   5 busy / timed out / the window has\n"
        "  changes not applied yet   6 bad file\n"
        "  A change the keyboard did not take (exit 3, 4 or 5) is kept in the profile and\n"
        "  sent when the keyboard is next connected.\n").arg(range);
}
