#pragma once

#include <QQuickWidget>

class myQQuickView;

// The widget that draws the scene inside the program's window. Tells the view
// when the user's input pauses, and keeps the scene's focus across a write
// that disables it.
class SceneHost : public QQuickWidget
{
    Q_OBJECT
public:
    SceneHost(myQQuickView *view, QWidget *window);

protected:
    bool event(QEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void changeEvent(QEvent *event) override;

private:
    myQQuickView *view;
    bool refocusWhenEnabled = false;
};
