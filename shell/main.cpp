#include "InputHooks.h"
#include "PlatformInputSource.h"
#include "Widget.h"
#include "myQQuickView.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QQuickWindow>
#include <QTimer>

#include <malloc.h>

int main(int argc, char *argv[])
{
    // The scene is flat 2D pictures: Qt Quick's software renderer draws it with
    // a fraction of the memory and start-up time of a GL context (which on
    // machines without a GPU is a CPU rasteriser anyway).
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);

    // Give freed heap back to the system instead of keeping it padded: start-up
    // (picture decoding, scene compilation) frees a lot that is never reused.
    mallopt(M_TRIM_THRESHOLD, 128 * 1024);
    mallopt(M_TOP_PAD, 64 * 1024);

    QApplication app(argc, argv);

    // Everything the program keeps lies beside the executable.
    const QString exe = QCoreApplication::applicationFilePath();
    QDir::setCurrent(exe.left(exe.lastIndexOf(QLatin1Char('/'))));

    QFontDatabase::addApplicationFont(QStringLiteral("./IRANSansX-Regular.ttf"));

    int result = 0;
    {
        Widget widget;
        widget.checkDevice();

        InputHooks &hooks = InputHooks::instance();
        hooks.setSource(createPlatformInputSource());
        hooks.installHooks(widget.view()->layoutType() == 0);
        hooks.setKeyboardCallback(&Widget::keyboardHookCallback, &widget);
        hooks.setMouseCallback(&Widget::mouseHookCallback, &widget);

        widget.showNormal();
        widget.startUI();
        // Once the opening has ended, return what its animations left free.
        QTimer::singleShot(5000, [] { malloc_trim(0); });
        result = app.exec();

        hooks.removeHooks();
    }
    return result;
}
