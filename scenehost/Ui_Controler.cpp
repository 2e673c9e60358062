#include "Ui_Controler.h"

#include "Hid_Thread.h"
#include "SceneHost.h"
#include "SceneKeyFilter.h"
#include "SceneProbe.h"
#include "SceneSeam.h"
#include "SoundBoard.h"
#include "myQQuickView.h"

#include <QDebug>
#include <QJSValue>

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

Ui_Controler::Ui_Controler(QWidget *window, myQQuickView *view, QObject *hid)
    : mainWindow(window), quickView(view), hidObject(hid)
{
    sceneHost = new SceneHost(view, window);
    // The window may be on screen already (minimised, or shown without a
    // scene): a child made now is not shown with it.
    sceneHost->show();
    setParent(sceneHost);
    // The scene's surface takes the focus: a screen reader names it as the window.
    sceneHost->setAccessibleName(window->windowTitle());
    view->setSounds(new SoundBoard(view->modulesRoot(), sceneHost));
    sceneHost->setEnabled(view->isEnabled());
    connect(view, &myQQuickView::enabledChanged, sceneHost, &QWidget::setEnabled);
    // The window hands the scene's window every key and click, Tab included.
    sceneHost->quickWindow()->installEventFilter(new SceneKeyFilter(view, sceneHost));
}

void Ui_Controler::load()
{
    if (loaded())
        return;
    QWidget *window = mainWindow;
    publishTo(sceneHost->engine());
    sceneHost->setSource(QUrl(QStringLiteral("qrc:/modules/qml/main.qml")));
    if (QQuickItem *scene = sceneHost->rootObject()) {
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
        sceneHost->resize(qFloor(design.width() * scale), qFloor(design.height() * scale));
        window->resize(sceneHost->size());
        if (scale < 1.0)
            window->move(area.topLeft() + QPoint((area.width() - window->width()) / 2,
                                                 (area.height() - window->height()) / 2));
        quickView->setSceneRoot(scene);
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

bool Ui_Controler::loaded() const
{
    return sceneHost && sceneHost->rootObject();
}

void Ui_Controler::runAsOneOperation(const QJSValue &steps)
{
    if (!steps.isCallable())
        return;
    const Hid_Thread::Operation operation(qobject_cast<Hid_Thread *>(hidObject.data()));
    const QJSValue result = steps.call();
    if (result.isError())
        qWarning().noquote() << QStringLiteral("runAsOneOperation: %1").arg(result.toString());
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
    closeProgramWindow(mainWindow);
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
    QQuickItem *scene = sceneHost ? sceneHost->rootObject() : nullptr;
    if (!scene)
        return;
    QMetaObject::invokeMethod(scene, "setProtectUI", Qt::DirectConnection,
                              Q_ARG(QVariant, QVariant(busyTime)));
}

void Ui_Controler::setBusy()
{
    setBusy(0);
}
