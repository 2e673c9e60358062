#include "CommandLine.h"
#include "DevInfo.h"
#include "InputHooks.h"
#include "InterruptQuit.h"
#include "PlatformInputSource.h"
#include "SingleInstance.h"
#include "Widget.h"
#include "myQQuickView.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QQuickWindow>
#include <QTimer>

#include <malloc.h>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication::setApplicationName(QStringLiteral("korvan-config"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KORVAN_VERSION));
    if (const auto exitCode = answerCommandLine(argc, argv))
        return *exitCode;
    const QString inputSource = requestedInputSource(argc, argv);

    // The scene is flat 2D pictures: Qt Quick's software renderer draws it with
    // a fraction of the memory and start-up time of a GL context (which on
    // machines without a GPU is a CPU rasteriser anyway).
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);

    // Give freed heap back to the system instead of keeping it padded: start-up
    // (picture decoding, scene compilation) frees a lot that is never reused.
    mallopt(M_TRIM_THRESHOLD, 128 * 1024);
    mallopt(M_TOP_PAD, 64 * 1024);

    QApplication app(argc, argv);

    // A second copy would open the keyboard and the same files again.
    SingleInstance instance;
    if (!instance.claim()) {
        if (instance.activateRunning())
            return 0;
        std::fprintf(stderr, "korvan-config: another copy holds %s but does not answer\n",
                     qPrintable(instance.lockPath()));
        return 1;
    }

    // Everything the program keeps lies beside the executable.
    const QString exe = QCoreApplication::applicationFilePath();
    QDir::setCurrent(exe.left(exe.lastIndexOf(QLatin1Char('/'))));

    QFontDatabase::addApplicationFont(QStringLiteral("./IRANSansX-Regular.ttf"));

    int result = 0;
    {
        Widget widget;
        QObject::connect(&instance, &SingleInstance::activationRequested, &widget, &Widget::bringToFront);
        widget.checkDevice();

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
        widget.showNormal();
        widget.startUI();
        // Once the opening has ended, return what its animations left free.
        QTimer::singleShot(5000, [] { malloc_trim(0); });
        result = app.exec();

        hooks.removeHooks();
        setInputSourceStatusListener(nullptr);
    }
    return result;
}
