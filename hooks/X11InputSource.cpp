#include "X11InputSource.h"

#include "KeyTranslation.h"

#include <QAbstractEventDispatcher>
#include <QObject>
#include <QSocketNotifier>

#include <QMutex>

#include <algorithm>
#include <memory>
#include <vector>

// X headers last: their macros (None, Bool, KeyPress...) clash with Qt's names.
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

namespace {

constexpr int kXKeycodeOffset = 8; // X keycode = evdev code + 8

// Xlib's fatal-error handler is process-wide, and the default one (and the
// toolkit's, which ends in it) exits. Losing only the capture connection must
// not end the program, so its displays are answered here and every other
// display goes on to the handler that was there before.
struct CaptureDisplays
{
    QMutex mutex;
    std::vector<Display *> displays;
    XIOErrorHandler previous = nullptr;
};

CaptureDisplays &captureDisplays()
{
    // Never destroyed: the process-wide source may close its display
    // during static destruction, after a static registry would be gone.
    static auto *registry = new CaptureDisplays;
    return *registry;
}

int onFatalIoError(Display *display)
{
    CaptureDisplays &registry = captureDisplays();
    XIOErrorHandler previous = nullptr;
    {
        QMutexLocker lock(&registry.mutex);
        const auto &d = registry.displays;
        if (std::find(d.begin(), d.end(), display) != d.end())
            return 0; // the display's exit handler marks the source dead
        previous = registry.previous;
    }
    return previous ? previous(display) : 0;
}

void registerCaptureDisplay(Display *display)
{
    CaptureDisplays &registry = captureDisplays();
    QMutexLocker lock(&registry.mutex);
    if (!registry.previous)
        registry.previous = XSetIOErrorHandler(&onFatalIoError);
    registry.displays.push_back(display);
}

void unregisterCaptureDisplay(Display *display)
{
    CaptureDisplays &registry = captureDisplays();
    QMutexLocker lock(&registry.mutex);
    auto &d = registry.displays;
    d.erase(std::remove(d.begin(), d.end(), display), d.end());
}

class X11InputSource final : public InputSource
{
public:
    ~X11InputSource() override { stop(); }

    bool start(InputSink &sink) override;
    void stop() override;
    bool isActive() const override { return m_display && !m_ioError; }

private:
    void drain();
    void handleKey(int keycode, bool pressed);
    void handleButton(int button, bool pressed);
    void seedHeldKeys();
    static void onIoError(Display *display, void *self);

    InputSink *m_sink = nullptr;
    Display *m_display = nullptr;
    Window m_root = 0;
    int m_xiOpcode = 0;
    std::unique_ptr<QSocketNotifier> m_notifier;
    KeyEventTranslator m_translator;
    bool m_ioError = false;
    bool m_draining = false;
    // Lets a drain notice that a sink call stopped the source under it; a
    // new one for every start, so a restart from a sink call is noticed too.
    std::shared_ptr<bool> m_alive;
};

void X11InputSource::stop()
{
    if (m_alive)
        *m_alive = false;
    m_alive.reset();
    if (m_notifier) {
        m_notifier->setEnabled(false);
        QObject::disconnect(m_notifier.get(), nullptr, nullptr, nullptr);
        // Stopped from inside its own activation: let the loop delete it.
        if (m_draining)
            m_notifier.release()->deleteLater();
        else
            m_notifier.reset();
    }
    m_draining = false;
    if (m_display) {
        XCloseDisplay(m_display);
        unregisterCaptureDisplay(m_display);
        m_display = nullptr;
    }
    m_sink = nullptr;
    m_root = 0;
    m_ioError = false;
    m_translator = KeyEventTranslator();
}

void X11InputSource::onIoError(Display *, void *self)
{
    // Returning instead of exiting keeps the program alive when only this
    // connection is gone (an X server behind a Wayland session may restart).
    static_cast<X11InputSource *>(self)->m_ioError = true;
}

bool X11InputSource::start(InputSink &sink)
{
    stop();
    m_sink = &sink;
    m_alive = std::make_shared<bool>(true);
    // Events are read by the event loop of this thread; without one there is
    // nobody to deliver them.
    if (!QAbstractEventDispatcher::instance())
        return false;

    m_display = XOpenDisplay(nullptr);
    if (!m_display)
        return false;
    registerCaptureDisplay(m_display);
    XSetIOErrorExitHandler(m_display, &X11InputSource::onIoError, this);

    int firstEvent = 0;
    int firstError = 0;
    if (!XQueryExtension(m_display, "XInputExtension", &m_xiOpcode, &firstEvent, &firstError))
        return false;
    // 2.1 and later deliver raw events even while another client holds a grab.
    int major = 2;
    int minor = 2;
    if (XIQueryVersion(m_display, &major, &minor) != Success || major < 2)
        return false;

    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(bits, XI_RawKeyPress);
    XISetMask(bits, XI_RawKeyRelease);
    XISetMask(bits, XI_RawButtonPress);
    XISetMask(bits, XI_RawButtonRelease);
    XIEventMask mask;
    mask.deviceid = XIAllMasterDevices;
    mask.mask_len = sizeof bits;
    mask.mask = bits;
    m_root = DefaultRootWindow(m_display);
    XISelectEvents(m_display, m_root, &mask, 1);

    seedHeldKeys(); // a round trip: the selection is in effect afterwards
    if (m_ioError)
        return false;

    m_notifier = std::make_unique<QSocketNotifier>(ConnectionNumber(m_display),
                                                   QSocketNotifier::Read);
    const std::weak_ptr<bool> alive = m_alive;
    auto drainIfAlive = [this, alive] {
        if (const auto a = alive.lock(); a && *a)
            drain();
    };
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(),
                     drainIfAlive);
    // Replies read so far may have brought events into Xlib's queue, which
    // the socket will not announce again.
    QMetaObject::invokeMethod(m_notifier.get(), drainIfAlive, Qt::QueuedConnection);
    return true;
}

void X11InputSource::seedHeldKeys()
{
    // An Alt held since before the start still marks keys as Alt-down.
    char keys[32] = {};
    XQueryKeymap(m_display, keys);
    for (int evdev : {56, 100}) {
        const int keycode = evdev + kXKeycodeOffset;
        m_translator.setHeld(evdev, (keys[keycode / 8] >> (keycode % 8)) & 1);
    }
}

void X11InputSource::drain()
{
    const std::shared_ptr<bool> alive = m_alive;
    m_draining = true;
    // Xlib may queue events while it waits for a reply, so everything pending
    // is handled here rather than one event per wake-up.
    while (!m_ioError && XPending(m_display) > 0) {
        XEvent event;
        XNextEvent(m_display, &event);
        XGenericEventCookie *cookie = &event.xcookie;
        if (cookie->type != GenericEvent || cookie->extension != m_xiOpcode
            || !XGetEventData(m_display, cookie))
            continue;
        const int type = cookie->evtype;
        const int detail = static_cast<const XIRawEvent *>(cookie->data)->detail;
        XFreeEventData(m_display, cookie);

        switch (type) {
        case XI_RawKeyPress:
        case XI_RawKeyRelease:
            handleKey(detail, type == XI_RawKeyPress);
            break;
        case XI_RawButtonPress:
        case XI_RawButtonRelease:
            handleButton(detail, type == XI_RawButtonPress);
            break;
        default:
            break;
        }
        if (!*alive)
            return; // a callback removed the hooks
    }
    m_draining = false;
    if (m_ioError && m_notifier)
        m_notifier->setEnabled(false); // the socket stays readable at EOF
}

void X11InputSource::handleKey(int keycode, bool pressed)
{
    const std::optional<WinKeyEvent> event =
        m_translator.translate(keycode - kXKeycodeOffset, pressed);
    if (event)
        m_sink->keyboardProc(HookMsg::HcAction, event->message, event->scanCode, event->flags);
}

void X11InputSource::handleButton(int button, bool pressed)
{
    const quint32 message = mouseMessageForButton(button, pressed);
    if (message == 0)
        return;
    // Raw events carry no position; the pointer is asked where it is now,
    // which is where the button went down unless it moved since.
    Window rootReturn = 0;
    Window childReturn = 0;
    int rootX = 0;
    int rootY = 0;
    int winX = 0;
    int winY = 0;
    unsigned int modifiers = 0;
    XQueryPointer(m_display, m_root, &rootReturn, &childReturn, &rootX, &rootY, &winX, &winY,
                  &modifiers);
    if (m_ioError)
        return;
    m_sink->mouseProc(HookMsg::HcAction, message, rootX, rootY);
}

} // namespace

std::unique_ptr<InputSource> createX11InputSource()
{
    return std::make_unique<X11InputSource>();
}
