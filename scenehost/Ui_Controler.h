#pragma once

#include "SceneHost.h"
#include "SceneSide.h"
#include "myQQuickView.h"

#include <QJSValue>
#include <QObject>
#include <QPointer>
#include <QSize>

class QWidget;
class QQmlEngine;

// The window controller published to the scene as "ui_Ctl": moves, hides and
// closes the frameless window and drives the scene's busy protection. As the
// scene's side it holds the widget that draws the scene, the scene's sounds
// and the filter of its keys; it belongs to that widget.
class Ui_Controler : public QObject, public SceneSide
{
    Q_OBJECT
public:
    // The scene's widget inside window, over view; hid is published as "hid".
    Ui_Controler(QWidget *window, myQQuickView *view, QObject *hid);

    // Loads main.qml and sizes the window to it (once).
    void load() override;
    bool loaded() const override;
    // The three context objects and the seam, on the scene's engine or a
    // test's own.
    void publishTo(QQmlEngine *engine);

    myQQuickView *view() const { return quickView; }
    SceneHost *host() const { return sceneHost; }
    // How much the scene is drawn smaller to fit the screen (1: as designed).
    qreal sceneScale() const { return scale; }
    QWidget *window() const { return mainWindow; }

    // Calls steps() as one operation on the link: what timers issue while its
    // writes wait goes to the keyboard after the last of them ("ALL SAVE").
    Q_INVOKABLE void runAsOneOperation(const QJSValue &steps);

public slots:
    void onMinimize();
    void onClose();
    void onXChanged(int x);
    void onYChanged(int y);
    void setBusy(int busyTime) override;
    void setBusy();

private:
    // Hands the move to the window system where the program cannot place
    // the window; false where it can (the pointer-delta move applies).
    bool moveBySystem();

    QPointer<QWidget> mainWindow;
    QPointer<myQQuickView> quickView;
    QPointer<SceneHost> sceneHost;
    QPointer<QObject> hidObject;
    qreal scale = 1.0;
};

// The largest scale, at most 1, at which a design of this size fits the area.
qreal fitScale(const QSize &design, const QSize &available);
