/*
 * Creates each shortcut through add, which parents it to the window and wraps its action so that
 * it is skipped while the scene captures keys.
 */
#include "Shortcuts.h"

#include "ProfileStore.h"
#include "SceneSeam.h"
#include "myQQuickView.h"

#include <QShortcut>
#include <QWidget>

Shortcuts::Shortcuts(myQQuickView *view, QWidget *window) : QObject(window), view(view), window(window)
{
    add(QKeySequence::Undo, [this] { this->view->undoLastChange(); });
    add(QKeySequence(Qt::CTRL | Qt::Key_S), [this] { emit this->view->seam()->saveAllRequested(); });
    add(QKeySequence(Qt::Key_Escape), [this] { emit this->view->seam()->escapePressed(); });
    add(QKeySequence(Qt::Key_F1), [this] { emit aboutRequested(); });
    // Ctrl+1 maps to index 0. The count is read when the key is pressed, so with three profiles
    // Ctrl+4 does nothing.
    for (int n = 1; n <= 9; ++n) {
        add(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_0 + n)), [this, n] {
            if (n <= this->view->profileStore()->count())
                emit profileRequested(n - 1);
        });
    }
}

void Shortcuts::add(const QKeySequence &keys, std::function<void()> action)
{
    // Parented to the window: its keys, wherever the focus is inside it.
    auto *shortcut = new QShortcut(keys, window);
    connect(shortcut, &QShortcut::activated, this, [this, action = std::move(action)] {
        if (view->seam()->capturingKeys())
            return;
        action();
    });
}
