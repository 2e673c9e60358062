#pragma once

#include "FocusSource.h"

#include <QSocketNotifier>

#include <memory>

struct xcb_connection_t;

// The window manager's _NET_ACTIVE_WINDOW on the root window: a PropertyNotify
// per activation on a connection of our own, read when its socket has data.
// The active window's title is watched the same way, for the title filters.
class X11FocusSource : public FocusSource
{
    Q_OBJECT
public:
    explicit X11FocusSource(QObject *parent = nullptr);
    ~X11FocusSource() override;

    bool start() override;
    QString error() const override { return problem; }

private:
    void readEvents();
    void activeWindowChanged();
    void report();
    quint32 atom(const char *name) const;

    xcb_connection_t *connection = nullptr;
    std::unique_ptr<QSocketNotifier> notifier;
    quint32 root = 0;
    quint32 netActiveWindow = 0, netWmName = 0, netWmPid = 0, utf8String = 0;
    quint32 active = 0;
    FocusedWindow last;
    QString problem;
};
