#include "InputSourceStatus.h"

#include "UdevRule.h"

#include "Placeholders.h"


InputSourceChoice chooseInputSource(const QString &requested, const QString &waylandDisplay,
                                    const QString &sessionType, bool hasXInput2)
{
    if (requested == QLatin1String("x11"))
        return {InputSourceKind::X11, QStringLiteral("--input-source=x11 was given"),
                QStringLiteral("reasonRequestedX11")};
    if (requested == QLatin1String("evdev"))
        return {InputSourceKind::Evdev, QStringLiteral("--input-source=evdev was given"),
                QStringLiteral("reasonRequestedEvdev")};
    // XWayland serves X clients on a Wayland session but shows them no keys
    // typed into other programs, so a DISPLAY there proves nothing.
    if (!waylandDisplay.isEmpty())
        return {InputSourceKind::Evdev,
                QStringLiteral("this is a Wayland session (WAYLAND_DISPLAY is set)"),
                QStringLiteral("reasonWaylandDisplay")};
    if (sessionType.compare(QLatin1String("wayland"), Qt::CaseInsensitive) == 0)
        return {InputSourceKind::Evdev,
                QStringLiteral("this is a Wayland session (XDG_SESSION_TYPE=wayland)"),
                QStringLiteral("reasonWaylandSession")};
    if (!hasXInput2)
        return {InputSourceKind::Evdev, QStringLiteral("no X server with XInput2 answers"),
                QStringLiteral("reasonNoXInput2")};
    return {InputSourceKind::X11, QStringLiteral("this is an X11 session with XInput2"),
            QStringLiteral("reasonX11")};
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

QString InputSourceStatus::text(const QHash<QString, QString> &translated) const
{
    return describe(true, translated);
}

// Whole sentences with placeholders, so that a language can order them its
// own way: %1 the source, %2 why it was chosen, %3 the error, %4 the command.
QString InputSourceStatus::describe(bool withNodes, const QHash<QString, QString> &translated) const
{
    if (kind == InputSourceKind::None)
        return QString();
    const auto local = [&translated](const QString &key, const QString &english) {
        return packSentence(translated, key, english);
    };
    QString what = kind == InputSourceKind::X11
                       ? local(QStringLiteral("captureX11"), "Key capture: X11 (XInput2)")
                       : local(QStringLiteral("captureEvdev"), "Key capture: the keyboard's own input nodes");
    if (access == Access::Reading && withNodes && !nodes.isEmpty())
        what += QStringLiteral(" (%1)").arg(nodes.join(QStringLiteral(", ")));
    // A reason from elsewhere than the one rule has no translation of its own.
    const QString because = reasonKey.isEmpty() ? reason : local(reasonKey, reason);
    QString sentence;
    switch (access) {
    case Access::Unknown:
    case Access::Reading:
        sentence = because.isEmpty() ? QStringLiteral("%1.") : local(QStringLiteral("captureAs"), "%1, as %2.");
        break;
    case Access::NoNodes:
        sentence = local(QStringLiteral("captureNoNodes"),
                         "%1, as %2; the keyboard has none yet, they are read as soon as it is plugged in.");
        break;
    case Access::NotAccessible:
        sentence = local(QStringLiteral("captureNotAccessible"),
                         "%1, as %2; they are not accessible (%3): install the udev rule (%4), "
                         "then replug the keyboard.");
        break;
    case Access::Failed:
        sentence = local(QStringLiteral("captureFailed"), "%1, as %2; it cannot start (%3): keys typed elsewhere are not seen.");
        break;
    }
    return fillPlaceholders(sentence, {what, because, error, udevrule::programFixCommand()});
}

QString InputSourceStatus::windowText(const QHash<QString, QString> &translated) const
{
    if (kind == InputSourceKind::X11 && access != Access::Failed)
        return QString();
    // The node paths are for the log; the window has three short lines.
    return describe(false, translated);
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
