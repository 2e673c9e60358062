#include "CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

namespace {

void describe(QCommandLineParser &parser)
{
    parser.setApplicationDescription(
        QStringLiteral("Configuration utility of the Korvan Gaming Keyboard."));
    parser.addHelpOption();
    parser.addVersionOption();
    // Qt's "-platform xcb" style: one dash, whole words.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // Options QApplication takes for itself; listed only so they are not
    // refused here (--help-all shows them).
    for (const char *name : {"platform", "platformtheme", "platformpluginpath", "plugin", "display",
                             "style", "stylesheet", "qwindowgeometry", "qwindowtitle",
                             "qwindowicon", "session"}) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char *name : {"reverse", "widgetcount"}) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

} // namespace

std::optional<int> answerCommandLine(int &argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    QCommandLineParser parser;
    describe(parser);
    const bool parsed = parser.parse(arguments);
    const bool answered = parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all"))
                       || parser.isSet(QStringLiteral("version"));
    if (parsed && parser.positionalArguments().isEmpty() && !answered)
        return std::nullopt;

    // The help text names the executable through the application object; a
    // core one needs no display.
    QCoreApplication core(argc, argv);
    if (!parsed || !parser.positionalArguments().isEmpty()) {
        const QString error = parsed
            ? QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments().constFirst())
            : parser.errorText();
        std::fprintf(stderr, "%s\n\n%s", qPrintable(error), qPrintable(parser.helpText()));
        return 2;
    }
    parser.process(core);   // prints help or version and exits with 0
    return 0;
}
