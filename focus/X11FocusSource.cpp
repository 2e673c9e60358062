#include "X11FocusSource.h"

#include <xcb/xcb.h>

#include <cstdlib>

namespace {

struct Freed {
    void operator()(void *p) const { std::free(p); }
};
template <typename T> using Reply = std::unique_ptr<T, Freed>;

// A property's value as bytes; empty when the window has none (or is gone).
QByteArray windowProperty(xcb_connection_t *c, quint32 window, quint32 name, quint32 type, quint32 longs = 1024)
{
    Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, name, type, 0, longs), nullptr));
    if (!reply || reply->format == 0)
        return QByteArray();
    const int length = xcb_get_property_value_length(reply.get());
    return QByteArray(static_cast<const char *>(xcb_get_property_value(reply.get())), length);
}

} // namespace

X11FocusSource::X11FocusSource(QObject *parent) : FocusSource(parent) {}

X11FocusSource::~X11FocusSource()
{
    notifier.reset();
    if (connection)
        xcb_disconnect(connection);
}

quint32 X11FocusSource::atom(const char *name) const
{
    Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, quint16(strlen(name)), name), nullptr));
    return reply ? reply->atom : 0;
}

bool X11FocusSource::start()
{
    int screenNumber = 0;
    connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection)) {
        problem = QStringLiteral("no X server answers on DISPLAY=%1").arg(qEnvironmentVariable("DISPLAY"));
        xcb_disconnect(connection);
        connection = nullptr;
        return false;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && it.rem; ++i)
        xcb_screen_next(&it);
    root = it.data->root;
    netActiveWindow = atom("_NET_ACTIVE_WINDOW");
    netWmName = atom("_NET_WM_NAME");
    netWmPid = atom("_NET_WM_PID");
    utf8String = atom("UTF8_STRING");
    const quint32 mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);
    notifier = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(connection), QSocketNotifier::Read);
    connect(notifier.get(), &QSocketNotifier::activated, this, &X11FocusSource::readEvents);
    // The window in front when we start counts as a change.
    activeWindowChanged();
    return true;
}

void X11FocusSource::readEvents()
{
    // The replies read while an event is handled may bring further events
    // into xcb's queue with them: the socket is empty then and the notifier
    // stays quiet, so the queue is drained until a pass finds nothing.
    for (;;) {
        bool activeChanged = false;
        bool titleChanged = false;
        bool any = false;
        while (xcb_generic_event_t *event = xcb_poll_for_event(connection)) {
            any = true;
            if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
                const auto *p = reinterpret_cast<xcb_property_notify_event_t *>(event);
                if (p->window == root && p->atom == netActiveWindow)
                    activeChanged = true;
                else if (p->window == active && (p->atom == netWmName || p->atom == XCB_ATOM_WM_NAME))
                    titleChanged = true;
            }
            std::free(event);
        }
        if (xcb_connection_has_error(connection)) {
            // The X server went away: nothing more will come.
            notifier->setEnabled(false);
            problem = QStringLiteral("the X server closed the connection");
            return;
        }
        if (!any)
            return;
        if (activeChanged)
            activeWindowChanged();
        else if (titleChanged)
            report();
    }
}

void X11FocusSource::activeWindowChanged()
{
    const QByteArray value = windowProperty(connection, root, netActiveWindow, XCB_ATOM_WINDOW, 1);
    quint32 window = 0;
    if (value.size() >= 4)
        memcpy(&window, value.constData(), 4);
    if (window != active) {
        // The title of the window in front only; the one before is let go.
        const quint32 none = 0;
        const quint32 mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        if (active)
            xcb_change_window_attributes(connection, active, XCB_CW_EVENT_MASK, &none);
        if (window)
            xcb_change_window_attributes(connection, window, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection);
        active = window;
    }
    report();
}

void X11FocusSource::report()
{
    FocusedWindow now;
    now.xid = active;
    if (active) {
        // WM_CLASS is two strings, instance then class, each ended by a NUL.
        const QList<QByteArray> wmClass = windowProperty(connection, active, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING).split('\0');
        now.instance = QString::fromLocal8Bit(wmClass.value(0));
        now.appId = QString::fromLocal8Bit(wmClass.value(1));
        QByteArray name = windowProperty(connection, active, netWmName, utf8String);
        now.title = name.isEmpty() ? QString::fromLatin1(windowProperty(connection, active, XCB_ATOM_WM_NAME, XCB_ATOM_STRING))
                                   : QString::fromUtf8(name);
        const QByteArray pid = windowProperty(connection, active, netWmPid, XCB_ATOM_CARDINAL, 1);
        if (pid.size() >= 4) {
            quint32 p = 0;
            memcpy(&p, pid.constData(), 4);
            now.pid = p;
        }
    }
    if (now == last)
        return;
    last = now;
    emit focusChanged(now);
}
