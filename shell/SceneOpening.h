#pragma once

#include <QObject>
#include <QPointer>

class QMessageBox;
class QWidget;
class SceneSide;
class myQQuickView;

// The scene's building and opening: the busy protection, initUI, then (from
// a posted event, once the queued initUI has run) the opening animation.
// Started hidden in the tray, the scene's library is loaded, and the scene
// built and opened, when the window is first shown.
class SceneOpening : public QObject
{
    Q_OBJECT
public:
    SceneOpening(QWidget *window, myQQuickView *view, QObject *hid, QObject *parent = nullptr);

    // Opens now when the scene is there, else once it is built.
    void start();
    // Builds the scene if it is not there yet, and opens it when an opening
    // was asked for. False when the scene's library cannot be loaded: the
    // user is told why, and the window cannot be shown.
    bool beforeShow();
    bool built() const;
    // The scene's side once its library is loaded, else null.
    SceneSide *sceneSide() const { return side; }
    // Never shown, the program holds no edits and has no closing to play:
    // what was written (D-Bus, korvanctl) reaches the keyboard, then it
    // ends. False when the scene is there to close.
    bool endIfNeverBuilt();

protected:
    void customEvent(QEvent *event) override;

private:
    void open();
    void tellLibraryMissing(const QString &why);

    QWidget *window;
    myQQuickView *view;
    QObject *hid;
    // Belongs to the window (it is a child of the scene's widget).
    SceneSide *side = nullptr;
    bool wanted = false;
    QPointer<QMessageBox> missingLibrary;
};
