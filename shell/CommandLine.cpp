/*
 * Reads the command line before any window system is touched, then either lets the program run or
 * answers with help, version or an error. describe() declares every accepted option, including the
 * window system's own as hidden entries. answerCommandLine and requestedInputSource both build
 * their parser through describe(), so they agree on what parses. The --profile range comes from
 * the hardware definition beside the executable.
 */
#include "CommandLine.h"

#include "HardwareDefinition.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

namespace {

// The keyboard's profiles as the hardware definition beside the executable
// names them; 0 when it cannot be read. Asked before any application object
// exists, so the executable's place comes from the kernel.
int profileCount()
{
    // Resolving the link gives the executable's real directory, even when it was started through a
    // symlink or from another working directory.
    const QFileInfo exe(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath());
    return readHwHeader(exe.absolutePath() + QStringLiteral("/modules")).maxProfile;
}

QString profileRange(int count)
{
    // profileRange(1) gives "1" and profileRange(5) gives "1 to 5".
    return count == 1 ? QStringLiteral("1") : QStringLiteral("1 to %1").arg(count);
}

void describe(QCommandLineParser &parser, int profiles)
{
    parser.setApplicationDescription(
        QStringLiteral("Configuration utility of the Korvan Gaming Keyboard."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption(QCommandLineOption(
        QStringLiteral("background"),
        QStringLiteral("Start hidden in the tray (minimised where there is no tray), as at login.")));
    parser.addOption(QCommandLineOption(
        QStringLiteral("profile"),
        profiles > 0 ? QStringLiteral("Make on-board profile N (%1) the active one.").arg(profileRange(profiles))
                     : QStringLiteral("Make on-board profile N the active one."),
        QStringLiteral("N")));
    parser.addOption(QCommandLineOption(
        QStringLiteral("input-source"),
        QStringLiteral("Where keys typed in other programs are read from: x11 (XInput2) or "
                       "evdev (the keyboard's own input nodes). By default evdev on a Wayland "
                       "session or without XInput2, else x11."),
        QStringLiteral("x11|evdev")));
    // Qt's "-platform xcb" style: one dash, whole words.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // Options QApplication takes for itself; listed only so they are not
    // refused here (--help-all shows them).
    for (const char *name : {"platform", "platformtheme", "platformpluginpath", "plugin", "display",
                             "style", "stylesheet", "qwindowgeometry", "qwindowtitle",
                             "qwindowicon", "session"}) {
        // These options take a value, so "-style fusion" consumes "fusion" instead of leaving it
        // as a stray positional argument.
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char *name : {"reverse", "widgetcount"}) {
        // These are flags without a value.
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

} // namespace

std::optional<int> answerCommandLine(int &argc, char **argv, StartOptions *start)
{
    QStringList arguments;
    // Each argument is decoded with the locale's 8-bit encoding, as it arrives from the system.
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    const int profiles = profileCount();
    QCommandLineParser parser;
    describe(parser, profiles);
    // parse() is used instead of process() so the code chooses its own message and exit code for
    // every error.
    bool parsed = parser.parse(arguments);
    // This check runs before help and version are looked at, so "--help --input-source foo" still
    // exits with 2.
    if (parsed && parser.isSet(QStringLiteral("input-source"))) {
        const QString source = parser.value(QStringLiteral("input-source"));
        if (source != QLatin1String("x11") && source != QLatin1String("evdev")) {
            QCoreApplication core(argc, argv);
            std::fprintf(stderr, "%s\n\n%s",
                         qPrintable(QStringLiteral("Unknown input source '%1': use x11 or evdev.").arg(source)),
                         qPrintable(parser.helpText()));
            return 2;
        }
    }
    const bool answered = parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all"))
                       || parser.isSet(QStringLiteral("version"));
    QString badValue;
    int profile = 0;
    if (parsed && parser.isSet(QStringLiteral("profile"))) {
        bool ok = false;
        profile = parser.value(QStringLiteral("profile")).toInt(&ok);
        // Without a readable definition the start itself says there is no such profile.
        const int last = profiles > 0 ? profiles : kMaxProfiles;
        // With five profiles in the definition, "6", "0" and "two" are all refused. When the
        // definition is unreadable, the upper bound is kMaxProfiles instead.
        if (!ok || profile < 1 || profile > last) {
            badValue = QStringLiteral("--profile takes a number from %1, not '%2'.")
                           .arg(profileRange(last), parser.value(QStringLiteral("profile")));
            // Marking the parse as failed sends the command line down the error path below, where
            // badValue is printed.
            parsed = false;
        }
    }
    // The program runs only when everything parsed, no positional argument is left, and neither
    // help nor version was asked for. start may be null when the caller wants only the verdict.
    if (parsed && parser.positionalArguments().isEmpty() && !answered) {
        if (start) {
            start->background = parser.isSet(QStringLiteral("background"));
            start->profile = profile;
        }
        return std::nullopt;
    }

    // The help text names the executable through the application object; a
    // core one needs no display.
    QCoreApplication core(argc, argv);
    if (!parsed || !parser.positionalArguments().isEmpty()) {
        // badValue is checked first because the parser itself saw no error in that case. Next
        // comes a stray argument: "foo" gives "Unexpected argument 'foo'.".
        const QString error = !badValue.isEmpty() ? badValue
            : parsed ? QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments().constFirst())
            : parser.errorText();
        std::fprintf(stderr, "%s\n\n%s", qPrintable(error), qPrintable(parser.helpText()));
        return 2;
    }
    parser.process(core);   // prints help or version and exits with 0
    return 0;
}

QString requestedInputSource(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser parser;
    // Passing 0 profiles only changes the help wording; the declared options, and so what parses,
    // match answerCommandLine.
    describe(parser, 0);
    if (!parser.parse(arguments))
        return QString();
    return parser.value(QStringLiteral("input-source"));
}
