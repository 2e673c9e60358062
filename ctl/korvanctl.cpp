// korvanctl: the keyboard from the command line. Parsing, the operations and
// the output live in the library beside this file; here they are wired.
#include "BusBackend.h"
#include "CtlArgs.h"
#include "CtlOutput.h"
#include "DirectBackend.h"
#include "Doctor.h"
#include "HardwareDefinition.h"
#include "SingleInstance.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QFileInfo>

#include <cstdio>
#include <memory>

namespace {

// Set once in main right after parsing, before anything is printed. printDocument and report read
// it, so each command prints either JSON on stdout or the human text.
bool jsonOutput = false;

// The text goes out in the local 8-bit encoding and is flushed at once. Each line then reaches a
// pipe as soon as it is printed, which matters while watch is running.
void print(const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
}

// In JSON mode the document is serialised and the text is ignored; otherwise only the text is
// printed. Every caller builds both, so the two modes carry the same content.
void printDocument(const QVariantMap &document, const QString &text)
{
    if (jsonOutput) {
        const QByteArray out = ctlout::json(document);
        std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
        std::fflush(stdout);
    } else {
        print(text);
    }
}

// A result that is not an error returns kExitDone without printing. An error prints one stderr
// line, using the name when the message is empty. In JSON mode its error document also goes to
// stdout, so a script that reads only stdout still gets a parseable answer. The exit code is
// derived from the error name.
int report(const CtlError &error)
{
    if (!error.isError())
        return kExitDone;
    std::fprintf(stderr, "korvanctl: %s\n", qPrintable(error.message.isEmpty() ? error.name : error.message));
    if (jsonOutput) {
        const QByteArray out = ctlout::json(ctlout::errorDocument(error));
        std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    }
    return exitCodeFor(error.name);
}

// The link logs every failed transfer for the program's log; here the exit
// code and one sentence tell it.
void quietMessages(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    // Debug and info messages are dropped, and anything more severe still reaches stderr with the
    // program prefix. main installs this handler only while KORVAN_DEBUG is empty.
    if (type == QtDebugMsg || type == QtInfoMsg)
        return;
    std::fprintf(stderr, "korvanctl: %s\n", qPrintable(message));
}

// Wraps each map as a QVariant so the whole list can sit as one value of a document map.
QVariantList listOf(const QList<QVariantMap> &maps)
{
    QVariantList out;
    for (const QVariantMap &m : maps)
        out << m;
    return out;
}

// Pads to two digits with zeros: 3 gives "P03" and 12 gives "P12".
QString profileName(int profile)
{
    return QStringLiteral("P%1").arg(profile, 2, 10, QLatin1Char('0'));
}

QString rulesText(const QVariantMap &doc)
{
    // The header reports automatic switching as on or off, plus the focus source.
    QString text = QStringLiteral("profiles by application: %1 (the application in front comes from: %2)\n")
                       .arg(doc.value(QStringLiteral("automatic")).toBool() ? QStringLiteral("on")
                                                                             : QStringLiteral("off"),
                            doc.value(QStringLiteral("source")).toString());
    // Each rule gives one line. App "term" with title "vim" and profile 2 gives "  term (title
    // contains "vim") -> P02". An empty title drops the parenthesis.
    for (const QVariant &v : doc.value(QStringLiteral("rules")).toList()) {
        const QVariantMap rule = v.toMap();
        const QString title = rule.value(QStringLiteral("title")).toString();
        text += QStringLiteral("  %1%2 -> %3\n")
                    .arg(rule.value(QStringLiteral("app")).toString(),
                         title.isEmpty() ? QString() : QStringLiteral(" (title contains \"%1\")").arg(title),
                         profileName(rule.value(QStringLiteral("profile")).toInt()));
    }
    // A default of 0, which is also what a missing key yields, means no fallback profile. That
    // case prints the "current profile stays" line.
    const int def = doc.value(QStringLiteral("default")).toInt();
    text += def ? QStringLiteral("  any other -> %1\n").arg(profileName(def))
                : QStringLiteral("  any other: the current profile stays\n");
    return text;
}

// korvanctl focus and korvanctl rules, through the running program.
int followCommand(BusBackend &&backend, const CtlArgs &args)
{
    CtlError error;
    if (args.command == CtlArgs::Command::Focus) {
        uint profile = 0;
        // focus fills in the profile that the rules pick for this app and title. A result of 0
        // means no rule matched.
        if ((error = backend.focus(args.app, args.title, &profile)).isError())
            return report(error);
        printDocument({{QStringLiteral("app"), args.app}, {QStringLiteral("title"), args.title},
                       {QStringLiteral("profile"), int(profile)}},
                      profile ? QStringLiteral("%1 -> %2\n").arg(args.app, profileName(int(profile)))
                              : QStringLiteral("%1: no rule, the current profile stays\n").arg(args.app));
        return kExitDone;
    }
    // Any other action value, including none, changes nothing and only lists the rules. "keep" is
    // the same call as "default" with profile 0.
    const QString &action = args.rulesAction;
    if (action == QLatin1String("add"))
        error = backend.setRule(args.app, args.title, args.profile);
    else if (action == QLatin1String("remove"))
        error = backend.removeRule(args.app);
    else if (action == QLatin1String("default"))
        error = backend.setDefaultProfile(args.profile);
    else if (action == QLatin1String("keep"))
        error = backend.setDefaultProfile(0);
    else if (action == QLatin1String("on") || action == QLatin1String("off"))
        error = backend.setAutomaticProfiles(action == QLatin1String("on"));
    QVariantMap doc;
    // After a failed change the rules are not read back, so report shows the change's own error.
    // After a success, the printed document is what the program holds now.
    if (!error.isError())
        error = backend.rules(&doc);
    if (error.isError())
        return report(error);
    printDocument(doc, rulesText(doc));
    return kExitDone;
}

} // namespace

int main(int argc, char *argv[])
{
    // The application object exists before any Qt call below. Its arguments and applicationDirPath
    // are read from it.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("korvanctl"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KORVAN_VERSION));
    if (qEnvironmentVariableIsEmpty("KORVAN_DEBUG"))
        qInstallMessageHandler(quietMessages);

    // The modules directory beside the executable serves three uses: the hardware header read, the
    // direct backend and the doctor checks.
    const QString shipped = QCoreApplication::applicationDirPath() + QStringLiteral("/modules");
    // The profiles this keyboard has, as its hardware definition names them.
    const int profileCount = readHwHeader(shipped).maxProfile;
    // The profile count is read before parsing because it bounds profile arguments and is shown in
    // the usage text; mid(1) drops the program name.
    const CtlArgs args = parseCtlArgs(app.arguments().mid(1), profileCount);
    // Set before the help, version and usage-error branches, so a parse error already honours the
    // JSON flag.
    jsonOutput = args.json;
    if (args.help) {
        print(ctlUsage(profileCount));
        return kExitDone;
    }
    if (args.version) {
        print(QStringLiteral("korvanctl %1\n").arg(QCoreApplication::applicationVersion()));
        return kExitDone;
    }
    // A parse error prints the usage error to stderr and, in JSON mode, a kBadValue document to
    // stdout. It exits with kExitUsage directly instead of through report.
    if (!args.error.isEmpty()) {
        std::fputs(qPrintable(ctlUsageError(args.error)), stderr);
        if (jsonOutput) {
            const QByteArray out = ctlout::json(ctlout::errorDocument(CtlError::of(ctlerr::kBadValue, args.error)));
            std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
        }
        return kExitUsage;
    }

    const QString lockPath = SingleInstance(SingleInstance::defaultDirectory()).lockPath();
    // A relative file argument is resolved against korvanctl's working directory. Both backends
    // get the same absolute path, and the messages print that path.
    const QString file = args.file.isEmpty() ? QString() : QFileInfo(args.file).absoluteFilePath();
    const QDBusConnection bus = QDBusConnection::sessionBus();
    // Checked once: doctor, the focus and rules commands, and the backend choice all follow from
    // this one answer.
    const bool programRunning = BusBackend::serviceRunning(bus);

    if (args.command == CtlArgs::Command::Doctor) {
        QVariantMap programStatus;
        // Without the program, the checks get an empty status map.
        if (programRunning)
            BusBackend(bus).status(&programStatus);
        QVariantList checks;
        bool allOk = true;
        // allOk is the AND of every check, so a single failing check makes the exit kExitFailed.
        // An empty list of checks counts as all ok.
        for (const doctor::Check &c : doctor::runAll(shipped, bus, lockPath, programStatus)) {
            checks << c.toMap();
            allOk = allOk && c.ok;
        }
        printDocument({{QStringLiteral("ok"), allOk}, {QStringLiteral("checks"), checks}},
                      ctlout::doctorText(checks));
        return allOk ? kExitDone : kExitFailed;
    }

    // Profiles by application live in the running program only.
    if (args.command == CtlArgs::Command::Focus || args.command == CtlArgs::Command::Rules) {
        // These commands have no direct-backend path, so without the program they end with a
        // kNotRunning error.
        if (!programRunning)
            return report(CtlError::of(ctlerr::kNotRunning,
                                       QStringLiteral("korvan-config is not running: profiles by application "
                                                      "live in it (start it, e.g. with --background)")));
        return followCommand(BusBackend(bus), args);
    }

    // Through the program when it runs; never both.
    std::unique_ptr<CtlBackend> backend;
    if (programRunning) {
        backend = std::make_unique<BusBackend>(bus);
    } else {
        // The direct backend must open before use, and a failed open is reported before any
        // command runs.
        auto direct = std::make_unique<DirectBackend>(shipped, lockPath);
        if (const CtlError e = direct->open(); e.isError())
            return report(e);
        backend = std::move(direct);
    }
    // The discard flag is passed to whichever backend was chosen.
    backend->setDiscardEdits(args.discard);

    CtlError error;
    QVariantMap result;
    switch (args.command) {
    case CtlArgs::Command::Status:
    case CtlArgs::Command::Profile: {
        // A profile command with a number switches first, then reads status. Without a number,
        // which arrives as 0 or below, it only reads. The status read is skipped after a failed
        // switch.
        if (args.command == CtlArgs::Command::Profile && args.profile > 0)
            error = backend->setActiveProfile(args.profile);
        if (!error.isError())
            error = backend->status(&result);
        if (error.isError())
            return report(error);
        // "via" is added after the read, so the output tells which backend answered.
        result.insert(QStringLiteral("via"), backend->via());
        // The profile command prints just the two profile fields and always exits kExitDone. The
        // accessibility and connection codes below apply only to status.
        if (args.command == CtlArgs::Command::Profile) {
            printDocument({{QStringLiteral("activeProfile"), result.value(QStringLiteral("activeProfile"))},
                           {QStringLiteral("profileCount"), result.value(QStringLiteral("profileCount"))}},
                          ctlout::profileText(result));
            return kExitDone;
        }
        printDocument(result, ctlout::statusText(result));
        // A status is read either way; the code tells a script what it found.
        if (!result.value(QStringLiteral("accessible")).toBool())
            return kExitNotAccessible;
        return result.value(QStringLiteral("connected")).toBool() ? kExitDone : kExitNoKeyboard;
    }
    case CtlArgs::Command::Export:
    case CtlArgs::Command::Import:
    case CtlArgs::Command::Reset: {
        // All three commands use args.profile. Export and import also use the absolute file path
        // computed above.
        if (args.command == CtlArgs::Command::Export)
            error = backend->exportProfile(args.profile, file);
        else if (args.command == CtlArgs::Command::Import)
            error = backend->importProfile(args.profile, file);
        else
            error = backend->resetProfile(args.profile);
        if (error.isError())
            return report(error);
        // The document always carries the profile; only export and import add the file.
        QVariantMap doc{{QStringLiteral("profile"), int(args.profile)}};
        QString text;
        if (args.command == CtlArgs::Command::Export) {
            doc.insert(QStringLiteral("file"), file);
            text = QStringLiteral("profile %1 exported to %2\n").arg(args.profile).arg(file);
        } else if (args.command == CtlArgs::Command::Import) {
            doc.insert(QStringLiteral("file"), file);
            text = QStringLiteral("profile %1 imported from %2\n").arg(args.profile).arg(file);
        } else {
            text = QStringLiteral("profile %1 reset to the default\n").arg(args.profile);
        }
        printDocument(doc, text);
        return kExitDone;
    }
    case CtlArgs::Command::LightingGet:
    case CtlArgs::Command::LightingSet:
        // Get and set both fill result with the lighting settings.
        error = args.command == CtlArgs::Command::LightingGet ? backend->getLighting(&result)
                                                               : backend->setLighting(args.lighting, &result);
        if (error.isError())
            return report(error);
        if (args.command == CtlArgs::Command::LightingGet) {
            // Without the keyboard the answer is what this computer keeps for
            // the profile; a script and a reader are told so.
            QVariantMap status;
            // A failed status read counts as not connected. The note goes to stderr, so stdout
            // carries only the lighting document.
            const bool connected = !backend->status(&status).isError()
                                   && status.value(QStringLiteral("connected")).toBool();
            result.insert(QStringLiteral("connected"), connected);
            if (!connected)
                std::fprintf(stderr, "korvanctl: %s\n", qPrintable(ctlout::storedLightingNote(result, status)));
        }
        printDocument(result, ctlout::lightingText(result));
        return kExitDone;
    case CtlArgs::Command::KeyGet:
    case CtlArgs::Command::KeySet:
        // KeyGet reads the key's function, and KeySet assigns args.function to it. Both return the
        // key's entry in result.
        error = args.command == CtlArgs::Command::KeyGet ? backend->getKey(args.key, &result)
                                                         : backend->setKey(args.key, args.function, &result);
        if (error.isError())
            return report(error);
        printDocument(result, ctlout::keyText(result));
        return kExitDone;
    case CtlArgs::Command::Keys:
    case CtlArgs::Command::Functions:
    case CtlArgs::Command::Macros: {
        QList<QVariantMap> list;
        QString name;
        // The formatter is chosen together with the backend call and the JSON key, so one print
        // path serves three commands. For example, keys prints {"keys": [...]}.
        QString (*text)(const QVariantList &) = nullptr;
        if (args.command == CtlArgs::Command::Keys) {
            error = backend->keys(&list);
            name = QStringLiteral("keys");
            text = ctlout::keysText;
        } else if (args.command == CtlArgs::Command::Functions) {
            error = backend->functions(&list);
            name = QStringLiteral("functions");
            text = ctlout::functionsText;
        } else {
            error = backend->macros(&list);
            name = QStringLiteral("macros");
            text = ctlout::macrosText;
        }
        if (error.isError())
            return report(error);
        const QVariantList items = listOf(list);
        printDocument({{name, items}}, text(items));
        return kExitDone;
    }
    case CtlArgs::Command::Watch: {
        // code stays kExitDone unless the error callback runs. That callback reports the error and
        // ends the event loop with the reported code, which main then returns.
        int code = kExitDone;
        error = backend->watch(
            [](const QVariantMap &event) { printDocument(event, ctlout::eventText(event)); },
            [&code](const CtlError &e) {
                code = report(e);
                QCoreApplication::exit(code);
            });
        if (error.isError())
            return report(error);
        // Blocks, printing each event through the first callback, until QCoreApplication::exit is
        // called.
        app.exec();
        return code;
    }
    // Doctor, Focus and Rules have already returned above, so only None really reaches the
    // kExitUsage fall-through.
    case CtlArgs::Command::Doctor:
    case CtlArgs::Command::Focus:
    case CtlArgs::Command::Rules:
    case CtlArgs::Command::None:
        break;
    }
    return kExitUsage;
}
