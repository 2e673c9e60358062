#pragma once

#include <QKeySequence>
#include <QObject>

#include <functional>

class QWidget;
class myQQuickView;

// The window's keys: Ctrl+Z undoes the last change, Ctrl+S is "ALL SAVE",
// Esc closes what is open in the scene, F1 asks for About, Ctrl+1..9 for a
// profile. None of them acts while the scene captures keys (a macro records,
// the key page waits for a key): those keys are the user's. A text field
// that takes a key itself keeps it.
class Shortcuts : public QObject
{
    Q_OBJECT
public:
    // window: where the keys count, and the owner.
    Shortcuts(myQQuickView *view, QWidget *window);

signals:
    void aboutRequested();
    // Only for a profile that exists.
    void profileRequested(int index);

private:
    void add(const QKeySequence &keys, std::function<void()> action);

    myQQuickView *view;
    QWidget *window;
};
