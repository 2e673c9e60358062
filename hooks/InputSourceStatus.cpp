#include "InputSourceStatus.h"


InputSourceChoice chooseInputSource(const QString &requested, const QString &waylandDisplay,
                                    const QString &sessionType, bool hasXInput2)
{
    if (requested == QLatin1String("x11"))
        return {InputSourceKind::X11, QStringLiteral("--input-source=x11 was given")};
    if (requested == QLatin1String("evdev"))
        return {InputSourceKind::Evdev, QStringLiteral("--input-source=evdev was given")};
    // XWayland serves X clients on a Wayland session but shows them no keys
    // typed into other programs, so a DISPLAY there proves nothing.
    if (!waylandDisplay.isEmpty())
        return {InputSourceKind::Evdev,
                QStringLiteral("this is a Wayland session (WAYLAND_DISPLAY is set)")};
    if (sessionType.compare(QLatin1String("wayland"), Qt::CaseInsensitive) == 0)
        return {InputSourceKind::Evdev,
                QStringLiteral("this is a Wayland session (XDG_SESSION_TYPE=wayland)")};
    if (!hasXInput2)
        return {InputSourceKind::Evdev, QStringLiteral("no X server with XInput2 answers")};
    return {InputSourceKind::X11, QStringLiteral("this is an X11 session with XInput2")};
}

QString InputSourceStatus::kindName(InputSourceKind kind)
{
    switch (kind) {
    case InputSourceKind::X11:
        return QStringLiteral("x11");
    case InputSourceKind::Evdev:
        return QStringLiteral("evdev");
    case InputSourceKind::None:
        break;
    }
    return QStringLiteral("none");
}

QString InputSourceStatus::text() const
{
    return describe(true);
}

QString InputSourceStatus::describe(bool withNodes) const
{
    if (kind == InputSourceKind::None)
        return QString();
    const QString what = kind == InputSourceKind::X11
                             ? QStringLiteral("Key capture: X11 (XInput2)")
                             : QStringLiteral("Key capture: the keyboard's own input nodes");
    const QString because = reason.isEmpty() ? QString() : QStringLiteral(", as ") + reason;
    switch (access) {
    case Access::Unknown:
        return what + because + QLatin1Char('.');
    case Access::Reading:
        return nodes.isEmpty() || !withNodes ? what + because + QLatin1Char('.')
                               : what + QStringLiteral(" (%1)").arg(nodes.join(QStringLiteral(", ")))
                                     + because + QLatin1Char('.');
    case Access::NoNodes:
        return what + because
               + QStringLiteral("; the keyboard has none yet, they are read as soon as it is "
                                "plugged in.");
    case Access::NotAccessible:
        return what + because
               + QStringLiteral("; they are not accessible (%1): install the udev rule (%2), "
                                "then replug the keyboard.")
                     .arg(error, QLatin1String(kUdevRuleCommand));
    case Access::Failed:
        return what + because
               + QStringLiteral("; it cannot start (%1): keys typed elsewhere are not seen.")
                     .arg(error);
    }
    return QString();
}

QString InputSourceStatus::windowText() const
{
    if (kind == InputSourceKind::X11 && access != Access::Failed)
        return QString();
    // The node paths are for the log; the window has three short lines.
    return describe(false);
}

namespace {
struct StatusHolder
{
    InputSourceStatus status;
    std::function<void(const InputSourceStatus &)> listener;
};

StatusHolder &holder()
{
    static StatusHolder h;
    return h;
}
} // namespace

InputSourceStatus currentInputSourceStatus()
{
    return holder().status;
}

void setCurrentInputSourceStatus(const InputSourceStatus &status)
{
    StatusHolder &h = holder();
    if (h.status == status)
        return;
    h.status = status;
    if (h.listener)
        h.listener(status);
}

void setInputSourceStatusListener(std::function<void(const InputSourceStatus &)> listener)
{
    holder().listener = std::move(listener);
}

// X headers last: their macros (None among them) clash with the names above.
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

bool displayHasXInput2()
{
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    int opcode = 0;
    int firstEvent = 0;
    int firstError = 0;
    int major = 2;
    int minor = 2;
    const bool ok = XQueryExtension(display, "XInputExtension", &opcode, &firstEvent, &firstError)
                    && XIQueryVersion(display, &major, &minor) == Success && major >= 2;
    XCloseDisplay(display);
    return ok;
}
