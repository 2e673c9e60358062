#include "Ui_Controler.h"

#include "AppSettingsStore.h"
#include "SceneSeam.h"
#include "SceneProbe.h"
#include "myQQuickView.h"

#include <QGuiApplication>
#include <QScreen>
#include <QtMath>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSystemTrayIcon>
#include <QWidget>
#include <QWindow>

#include <algorithm>

Ui_Controler::Ui_Controler(QObject *parent) : QObject(parent) {}

void Ui_Controler::setupView(QWidget *window, QObject *hid, const QString &modulesRoot, bool loadScene)
{
    if (window->objectName().isEmpty())
        window->setObjectName(QStringLiteral("Widget"));
    mainWindow = window;
    window->setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    window->setWindowOpacity(1.0);
    window->setAttribute(Qt::WA_TranslucentBackground);
    window->setStyleSheet(QStringLiteral("background:transparent;"));

    quickView = new myQQuickView(window, modulesRoot);
    quickView->setObjectName(QStringLiteral("ui_View"));
    // The scene draws its own translucent frame over the desktop.
    quickView->setAttribute(Qt::WA_AlwaysStackOnTop);
    quickView->setClearColor(Qt::transparent);
    quickView->setResizeMode(QQuickWidget::SizeViewToRootObject);

    hidObject = hid;
    // The QML engine is made with the scene: started hidden, the program
    // runs without one until the window is first shown.
    if (loadScene)
        this->loadScene();
    else
        window->resize(quickView->size());

    window->setWindowTitle(quickView->appSettings()->windowTitle());
    // The scene's surface takes the focus: a screen reader names it as the window.
    quickView->setAccessibleName(window->windowTitle());
}

void Ui_Controler::loadScene()
{
    if (sceneLoaded())
        return;
    QWidget *window = mainWindow;
    publishTo(quickView->engine());
    quickView->setSource(QUrl(QStringLiteral("qrc:/modules/qml/main.qml")));
    if (QQuickItem *scene = quickView->rootObject()) {
        const QSize design(int(scene->width()), int(scene->height()));
        // At a large scale factor (or on a small screen) the whole design,
        // close button included, is drawn smaller rather than cut off.
        const QScreen *screen = window->screen();
        const QRect area = screen ? screen->availableGeometry() : QRect();
        scale = area.isEmpty() ? 1.0 : fitScale(design, area.size());
        if (scale < 1.0) {
            scene->setTransformOrigin(QQuickItem::TopLeft);
            scene->setScale(scale);
        }
        quickView->resize(qFloor(design.width() * scale), qFloor(design.height() * scale));
        window->resize(quickView->size());
        if (scale < 1.0)
            window->move(area.topLeft() + QPoint((area.width() - window->width()) / 2,
                                                 (area.height() - window->height()) / 2));
        SceneProbe::attachIfRequested(scene);
    }
}

void Ui_Controler::publishTo(QQmlEngine *engine)
{
    QQmlContext *context = engine->rootContext();
    // Before the scene loads, so its bindings never see them undefined.
    context->setContextProperty(QStringLiteral("ui_View"), quickView.data());
    context->setContextProperty(QStringLiteral("hid"), hidObject.data());
    context->setContextProperty(QStringLiteral("ui_Ctl"), this);
    quickView->seam()->attachTo(engine);
}


bool Ui_Controler::sceneLoaded() const
{
    return quickView && quickView->rootObject();
}

qreal fitScale(const QSize &design, const QSize &available)
{
    if (design.isEmpty() || available.isEmpty())
        return 1.0;
    return std::min({1.0, qreal(available.width()) / design.width(),
                     qreal(available.height()) / design.height()});
}

void Ui_Controler::onMinimize()
{
    if (!mainWindow)
        return;
    // A hidden window comes back only through the tray icon; where there is no
    // tray it would be lost, so it is minimised to the task bar instead.
    if (QSystemTrayIcon::isSystemTrayAvailable())
        mainWindow->setVisible(false);
    else
        mainWindow->showMinimized();
}

void Ui_Controler::onClose()
{
    if (!mainWindow)
        return;
    const bool wasHidden = !mainWindow->isVisible();
    mainWindow->close();
    // Closing a window hidden in the tray is no "last window closed": end the
    // program the same way it ends when the window is shown.
    if (wasHidden && QGuiApplication::quitOnLastWindowClosed())
        QCoreApplication::quit();
}

bool Ui_Controler::moveBySystem()
{
    // A Wayland client cannot place its window: the compositor moves it,
    // following the pointer, from the press on.
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return false;
    QWindow *handle = mainWindow->windowHandle();
    return handle && handle->startSystemMove();
}

void Ui_Controler::onXChanged(int x)
{
    if (!mainWindow || (x != 0 && moveBySystem()))
        return;
    mainWindow->move(mainWindow->x() + qRound(x * scale), mainWindow->y());
}

void Ui_Controler::onYChanged(int y)
{
    if (!mainWindow || (y != 0 && moveBySystem()))
        return;
    mainWindow->move(mainWindow->x(), mainWindow->y() + qRound(y * scale));
}

void Ui_Controler::setBusy(int busyTime)
{
    if (!quickView || !quickView->rootObject())
        return;
    QMetaObject::invokeMethod(quickView->rootObject(), "setProtectUI", Qt::DirectConnection,
                              Q_ARG(QVariant, QVariant(busyTime)));
}

void Ui_Controler::setBusy()
{
    setBusy(0);
}
