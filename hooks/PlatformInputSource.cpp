#include "PlatformInputSource.h"

#include "InputHooks.h"
#include "X11InputSource.h"

#include <QFile>

#include <libudev.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {
InputSourceChoice chooseForThisSession(const QString &requested)
{
    const QString wayland = qEnvironmentVariable("WAYLAND_DISPLAY");
    const QString session = qEnvironmentVariable("XDG_SESSION_TYPE");
    // Asking the X server costs a connection: only when the answer matters.
    const bool decided = !requested.isEmpty() || !wayland.isEmpty()
                         || session.compare(QLatin1String("wayland"), Qt::CaseInsensitive) == 0;
    return chooseInputSource(requested, wayland, session, decided ? false : displayHasXInput2());
}
} // namespace

std::unique_ptr<InputSource> createPlatformInputSource(const QString &requested,
                                                       const QList<UsbId> &keyboards)
{
    const InputSourceChoice choice = chooseForThisSession(requested);
    InputSourceStatus status;
    status.kind = choice.kind;
    status.reason = choice.reason;
    status.reasonKey = choice.reasonKey;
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

InputSourceStatus probeInputSource(const QString &requested, const QList<UsbId> &keyboards)
{
    const InputSourceChoice choice = chooseForThisSession(requested);
    InputSourceStatus status;
    status.kind = choice.kind;
    status.reason = choice.reason;
    status.reasonKey = choice.reasonKey;
    if (choice.kind == InputSourceKind::X11) {
        const bool ok = displayHasXInput2();
        status.access = ok ? InputSourceStatus::Access::Reading : InputSourceStatus::Access::Failed;
        if (!ok)
            status.error = QStringLiteral("no X server with XInput2 answers");
        return status;
    }
    udev *context = udev_new();
    if (!context) {
        status.access = InputSourceStatus::Access::Failed;
        status.error = QStringLiteral("libudev: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return status;
    }
    const QStringList found = findKeyboardEventNodes(context, keyboards);
    udev_unref(context);
    status.access = found.isEmpty() ? InputSourceStatus::Access::NoNodes
                                    : InputSourceStatus::Access::Reading;
    for (const QString &path : found) {
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            ::close(fd);
            status.nodes << path;
        } else {
            status.access = InputSourceStatus::Access::NotAccessible;
            status.error = QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        }
    }
    return status;
}
