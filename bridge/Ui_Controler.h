#pragma once

#include <QObject>
#include <QPointer>
#include <QSize>

class QWidget;
class myQQuickView;
class QQmlEngine;

// The window controller published to the scene as "ui_Ctl": moves, hides and
// closes the frameless window and drives the scene's busy protection.
class Ui_Controler : public QObject
{
    Q_OBJECT
public:
    explicit Ui_Controler(QObject *parent = nullptr);

    // Frameless translucent window, the view as its child, the three context
    // objects published and, with loadScene, the scene loaded. hid may be
    // null (tests); scene tests publish the objects without loading a scene
    // of their own.
    void setupView(QWidget *window, QObject *hid, const QString &modulesRoot = QStringLiteral("./modules"),
                   bool loadScene = true);
    // Loads main.qml and sizes the window to it (once).
    void loadScene();
    bool sceneLoaded() const;
    // The three context objects and the seam, on the scene's engine or a
    // test's own.
    void publishTo(QQmlEngine *engine);

    myQQuickView *view() const { return quickView; }
    // How much the scene is drawn smaller to fit the screen (1: as designed).
    qreal sceneScale() const { return scale; }
    QWidget *window() const { return mainWindow; }

public slots:
    void onMinimize();
    void onClose();
    void onXChanged(int x);
    void onYChanged(int y);
    void setBusy(int busyTime);
    void setBusy();

private:
    // Hands the move to the window system where the program cannot place
    // the window; false where it can (the pointer-delta move applies).
    bool moveBySystem();

    QPointer<QWidget> mainWindow;
    QPointer<myQQuickView> quickView;
    QPointer<QObject> hidObject;
    qreal scale = 1.0;
};

// The largest scale, at most 1, at which a design of this size fits the area.
qreal fitScale(const QSize &design, const QSize &available);
