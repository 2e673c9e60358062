#pragma once

#include <QObject>

class Ui_Controler;

// The scene's opening: the busy protection, initUI, then (from a posted
// event, once the queued initUI has run) the opening animation. Started
// hidden in the tray, the scene is built, and opened, when the window is
// first shown.
class SceneOpening : public QObject
{
    Q_OBJECT
public:
    explicit SceneOpening(Ui_Controler *controller, QObject *parent = nullptr);

    // Opens now when the scene is there, else once it is built.
    void start();
    // Before the window shows: builds the scene if it is not there yet, and
    // opens it when an opening was asked for.
    void beforeShow();
    // Never shown, the program holds no edits and has no closing to play:
    // what was written (D-Bus, korvanctl) reaches the keyboard, then it
    // ends. False when the scene is there to close.
    bool endIfNeverBuilt();

protected:
    void customEvent(QEvent *event) override;

private:
    void open();

    Ui_Controler *controller;
    bool wanted = false;
};
