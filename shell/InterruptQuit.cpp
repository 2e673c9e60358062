/*
 * Turns SIGINT into work in the event loop: the handler only writes a byte to a non-blocking pipe,
 * and a notifier on the read end closes the widget.
 */
#include "InterruptQuit.h"

#include "Widget.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <fcntl.h>
#include <unistd.h>

#include <csignal>

namespace {
int interruptPipe[2] = {-1, -1};

// Only a write: the rest happens in the event loop.
void onInterrupt(int)
{
    const char byte = 1;
    ssize_t ignored = ::write(interruptPipe[1], &byte, 1);
    (void)ignored;
}
} // namespace

void closeOnInterrupt(Widget &widget)
{
    // Installs once: a second call, or a pipe that cannot be made, returns without touching the
    // handler.
    if (interruptPipe[0] >= 0 || ::pipe2(interruptPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto *notifier = new QSocketNotifier(interruptPipe[0], QSocketNotifier::Read, &widget);
    QObject::connect(notifier, &QSocketNotifier::activated, &widget, [&widget, notifier] {
        // Disabled so further Ctrl+C bytes start no second close.
        notifier->setEnabled(false);
        widget.closeWithoutAsking();
        QTimer::singleShot(5000, QCoreApplication::instance(), &QCoreApplication::quit);
    });
    std::signal(SIGINT, &onInterrupt);
}
