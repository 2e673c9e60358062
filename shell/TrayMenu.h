#pragma once

#include <QMenu>
#include <QPointer>

class myQQuickView;

// The tray icon's menu: Show, the profiles with the active one checked,
// About, Quit, in the scene's language. Made anew each time it opens, as the
// profiles' count, the active one and the language change meanwhile.
class TrayMenu : public QMenu
{
    Q_OBJECT
public:
    TrayMenu(const myQQuickView *view, QWidget *parent);
    // A switch of another room, shown after the profiles in every refill.
    void addToggle(QAction *toggle);

signals:
    void showRequested();
    void profileRequested(int index);
    void aboutRequested();
    void quitRequested();

private:
    void fill();

    const myQQuickView *view;
    QList<QPointer<QAction>> toggles;
};
