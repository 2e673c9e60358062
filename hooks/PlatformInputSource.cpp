#include "PlatformInputSource.h"

#include "InputHooks.h"
#include "X11InputSource.h"

std::unique_ptr<InputSource> createPlatformInputSource(const QString &requested,
                                                       const QList<UsbId> &keyboards)
{
    const QString wayland = qEnvironmentVariable("WAYLAND_DISPLAY");
    const QString session = qEnvironmentVariable("XDG_SESSION_TYPE");
    // Asking the X server costs a connection: only when the answer matters.
    const bool decided = !requested.isEmpty() || !wayland.isEmpty()
                         || session.compare(QLatin1String("wayland"), Qt::CaseInsensitive) == 0;
    const InputSourceChoice choice =
        chooseInputSource(requested, wayland, session, decided ? false : displayHasXInput2());

    InputSourceStatus status;
    status.kind = choice.kind;
    status.reason = choice.reason;
    setCurrentInputSourceStatus(status);
    if (choice.kind == InputSourceKind::Evdev)
        return createEvdevInputSource(keyboards);
    return createX11InputSource();
}

bool installPlatformCapture(InputHooks &hooks, const QString &requested,
                            const QList<UsbId> &keyboards, bool layoutFlag)
{
    hooks.setSource(createPlatformInputSource(requested, keyboards));
    const bool installed = hooks.installHooks(layoutFlag);
    InputSourceStatus status = currentInputSourceStatus();
    if (status.kind == InputSourceKind::X11) {
        status.access = installed ? InputSourceStatus::Access::Reading
                                  : InputSourceStatus::Access::Failed;
        status.error = installed ? QString() : QStringLiteral("no X server with XInput2 answers");
        setCurrentInputSourceStatus(status);
    }
    return installed;
}
