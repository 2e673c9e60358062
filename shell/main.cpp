#include "AppProfiles.h"
#include "CommandLine.h"
#include "ConfigService.h"
#include "DevInfo.h"
#include "InputHooks.h"
#include "InterruptQuit.h"
#include "PlatformInputSource.h"
#include "PromptAnimationDriver.h"
#include "SingleInstance.h"
#include "Widget.h"
#include "myQQuickView.h"

#include "LanguagePacks.h"
#include "Placeholders.h"

#include <QApplication>
#include <QDBusInterface>
#include <QDBusVariant>
#include <QDir>
#include <QTimer>

#include <fontconfig/fontconfig.h>
#include <malloc.h>

#include <thread>

#include <cstdio>

namespace {

// How long a start waits for a korvanctl command to end: a command takes
// well under a second; `korvanctl watch` holds the keyboard until stopped.
constexpr int kCtlCommandWaitMs = 3000;

// On stderr and as a desktop notification: there is no window yet.
void tellKeyboardHeld(const QString &holder, qint64 pid)
{
    static constexpr char kEnglish[] = "%1 (pid %2) is using the keyboard; stop it or wait.";
    std::fprintf(stderr, "korvan-config: %s\n",
                 qPrintable(QString::fromLatin1(kEnglish).arg(holder).arg(pid)));
    const QString root = QCoreApplication::applicationDirPath() + QStringLiteral("/modules");
    const LanguagePack pack = readLanguagePack(root, packCodeFor(root, QLocale::system()));
    const QString text = packSentence(pack.status, QStringLiteral("keyboardHeldBy"), QString::fromLatin1(kEnglish),
                                      {holder, QString::number(pid)});
    QDBusInterface notifications(QStringLiteral("org.freedesktop.Notifications"),
                                 QStringLiteral("/org/freedesktop/Notifications"),
                                 QStringLiteral("org.freedesktop.Notifications"));
    notifications.setTimeout(2000);
    if (notifications.isValid())
        notifications.call(QStringLiteral("Notify"), QCoreApplication::applicationName(), 0u,
                           QStringLiteral("org.korvan.Config"), QStringLiteral("Korvan Gaming Keyboard"), text,
                           QStringList(), QVariantMap(), -1);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication::setApplicationName(QStringLiteral("korvan-config"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KORVAN_VERSION));
    StartOptions start;
    if (const auto exitCode = answerCommandLine(argc, argv, &start))
        return *exitCode;
    const QString inputSource = requestedInputSource(argc, argv);

    // Give freed heap back to the system instead of keeping it padded: start-up
    // (picture decoding, scene compilation) frees a lot that is never reused.
    mallopt(M_TRIM_THRESHOLD, 128 * 1024);
    mallopt(M_TOP_PAD, 64 * 1024);

    // fontconfig reads its configuration and font caches on first use, some
    // ten milliseconds of XML parsing: done on another core while the
    // application and its window system start. fontconfig makes its default
    // configuration once, whichever thread comes first. Started hidden, the
    // program draws no text until its window is first shown.
    struct Joined {
        std::thread thread;
        ~Joined()
        {
            if (thread.joinable())
                thread.join();
        }
    } fontConfig{start.background ? std::thread() : std::thread([] { FcInit(); })};

    QApplication app(argc, argv);
    // Wayland compositors find the window's icon and name through the desktop entry.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.korvan.Config"));
    // The opening and every other animation move on their first frame.
    PromptAnimationDriver animationDriver;
    animationDriver.install();

    // A second copy would open the keyboard and the same files again.
    SingleInstance instance;
    if (!instance.claim()) {
        qint64 pid = 0;
        if (instance.holder(&pid) == QLatin1String("korvanctl")) {
            // korvanctl holds the keyboard for the moment of one command.
            if (!instance.claim(kCtlCommandWaitMs)) {
                const QString holder = instance.holder(&pid);
                tellKeyboardHeld(holder.isEmpty() ? QStringLiteral("korvanctl") : holder, pid);
                return 1;
            }
        } else {
            // --profile is the running copy's to carry out, so window and
            // keyboard agree: as a click on the profile, so its window asks
            // about edits not applied yet rather than dropping them.
            if (start.profile > 0) {
                QDBusInterface running(QString::fromLatin1(ConfigService::kServiceName),
                                       QString::fromLatin1(ConfigService::kObjectPath),
                                       QStringLiteral("org.freedesktop.Application"));
                running.call(QStringLiteral("ActivateAction"), QStringLiteral("profile"),
                             QVariantList{QVariant::fromValue(QDBusVariant(uint(start.profile)))}, QVariantMap());
            }
            if (instance.activateRunning()) {
                // Started from a terminal or a script, the start would
                // otherwise end without a word.
                std::printf("korvan-config is already running; its window was raised.\n");
                return 0;
            }
            // It may have ended meanwhile.
            if (!instance.claim()) {
                std::fprintf(stderr, "korvan-config: another copy holds %s but does not answer\n",
                             qPrintable(instance.lockPath()));
                return 1;
            }
        }
    }

    // Everything the program keeps lies beside the executable.
    const QString exe = QCoreApplication::applicationFilePath();
    QDir::setCurrent(exe.left(exe.lastIndexOf(QLatin1Char('/'))));

    if (fontConfig.thread.joinable())
        fontConfig.thread.join();

    int result = 0;
    {
        Widget widget(QStringLiteral("./modules"), start.background ? Widget::Scene::WhenShown : Widget::Scene::AtOnce);
        QObject::connect(&instance, &SingleInstance::activationRequested, &widget, &Widget::bringToFront);
        widget.checkDevice();
        if (start.profile > 0) {
            // Before the scene starts: it shows the profile the view holds.
            if (start.profile > widget.view()->maxProfile())
                std::fprintf(stderr, "korvan-config: no profile %d; the keyboard has %d\n", start.profile,
                             int(widget.view()->maxProfile()));
            else if (widget.keyboardStatus().state != KeyboardStatus::State::Connected)
                std::fprintf(stderr, "korvan-config: profile %d not activated: %s\n", start.profile,
                             qPrintable(widget.keyboardStatus().text()));
            else
                widget.view()->ui_21H_SetCurrentProfile(start.profile - 1);
        }
        ConfigService service(&widget);
        // Its D-Bus methods are there from the first call on.
        AppProfiles appProfiles(&widget, &service);
        service.registerOnSessionBus();

        // Capture reads the nodes of the listed keyboards only, never others.
        QList<UsbId> keyboards;
        for (const DevInfo &d : readDevInfoList(QStringLiteral(":/DevInfo.ini"), {}))
            keyboards << UsbId{d.vid, d.pid};
        setInputSourceStatusListener([&widget](const InputSourceStatus &s) {
            widget.showInputSourceStatus(s);
        });
        InputHooks &hooks = InputHooks::instance();
        installPlatformCapture(hooks, inputSource, keyboards, widget.view()->layoutType() == 0);
        hooks.setKeyboardCallback(&Widget::keyboardHookCallback, &widget);
        hooks.setMouseCallback(&Widget::mouseHookCallback, &widget);

        closeOnInterrupt(widget);
        if (!start.background)
            widget.showNormal();
        else if (!QSystemTrayIcon::isSystemTrayAvailable())
            widget.showMinimized();
        widget.startUI();
        // Once the opening has ended, return what its animations left free.
        QTimer::singleShot(5000, [] { malloc_trim(0); });
        result = app.exec();

        hooks.removeHooks();
        setInputSourceStatusListener(nullptr);
    }
    return result;
}
