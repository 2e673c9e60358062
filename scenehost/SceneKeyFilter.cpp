/*
 * Checks the scene window's input before the scene sees it. A mouse press, double click or touch
 * turns the seam's keyboard focus look off. Tab, the arrows, Enter, Space and the menu key turn it
 * on, unless the seam is capturing keys, in which case they are swallowed.
 */
#include "SceneKeyFilter.h"

#include "SceneSeam.h"
#include "myQQuickView.h"

#include <QKeyEvent>

namespace {
// Tab, the arrows, Enter, Space and the menu key.
bool movesOrPresses(int key)
{
    switch (key) {
    case Qt::Key_Tab: case Qt::Key_Backtab: case Qt::Key_Return: case Qt::Key_Enter:
    case Qt::Key_Space: case Qt::Key_Up: case Qt::Key_Down: case Qt::Key_Left:
    case Qt::Key_Right: case Qt::Key_Menu:
        return true;
    default:
        return false;
    }
}
} // namespace

SceneKeyFilter::SceneKeyFilter(myQQuickView *view, QObject *parent) : QObject(parent), view(view) { }

bool SceneKeyFilter::eventFilter(QObject *, QEvent *event)
{
    SceneSeam *scene = view->seam();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::TouchBegin:
        scene->setFocusFromKeyboard(false);
        break;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        if (!movesOrPresses(static_cast<QKeyEvent *>(event)->key()))
            break;
        // Both the press and the release are eaten, so the scene never sees half of such a key.
        if (scene->capturingKeys())
            return true;
        // Only a press turns the look on; the release passes on unchanged.
        if (event->type() == QEvent::KeyPress)
            scene->setFocusFromKeyboard(true);
        break;
    default:
        break;
    }
    return false;
}
