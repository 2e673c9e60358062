#pragma once

#include <QObject>

class myQQuickView;

// Between the window and the scene: a click hides the focus rings, a key that
// moves or presses the focus shows them; while the scene captures keys (a
// macro records, a key waits to be assigned) those keys do nothing in it.
// Installed on the scene's window, which the widget hands every key and
// click, Tab included.
class SceneKeyFilter : public QObject
{
public:
    SceneKeyFilter(myQQuickView *view, QObject *parent);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    myQQuickView *view;
};
