#include "KeyboardStatus.h"

#include <hidapi.h>

#include <QFile>

namespace {
// hidapi keeps the reason of a failed open as its global error.
QString lastOpenError()
{
    const wchar_t *text = hid_error(nullptr);
    return text ? QString::fromWCharArray(text) : QString();
}

bool opens(const QString &path, QString *error)
{
    hid_device *handle = hid_open_path(QFile::encodeName(path).constData());
    if (!handle) {
        *error = lastOpenError();
        if (error->isEmpty())
            *error = QStringLiteral("hid_open_path failed");
        return false;
    }
    hid_close(handle);
    return true;
}
} // namespace

QString KeyboardStatus::text() const
{
    switch (state) {
    case State::Unknown:
        return QString();
    case State::Connected:
        return QStringLiteral("Keyboard connected.");
    case State::NotFound:
        return QStringLiteral("Keyboard not found: connect the Korvan Gaming Keyboard; "
                              "it is picked up as soon as it is plugged in.");
    case State::NotAccessible:
        return QStringLiteral("Keyboard found but not accessible (%1): install the udev rule "
                              "(%2), then replug the keyboard.")
            .arg(error, QLatin1String(kUdevRuleCommand));
    }
    return QString();
}

QString KeyboardStatus::windowText() const
{
    return state == State::Connected ? QString() : text();
}

QString KeyboardStatus::toolTip() const
{
    const QString title = QStringLiteral("Korvan Gaming Keyboard");
    return state == State::Unknown ? title : title + QLatin1Char('\n') + text();
}

KeyboardStatus probeKeyboard(const DeviceEntry *row)
{
    KeyboardStatus status;
    if (!row || row->cmdPath.isEmpty() || row->inputPath.isEmpty()) {
        status.state = KeyboardStatus::State::NotFound;
        return status;
    }
    QString error;
    if (!opens(row->cmdPath, &error) || !opens(row->inputPath, &error)) {
        status.state = KeyboardStatus::State::NotAccessible;
        status.error = error;
        return status;
    }
    status.state = KeyboardStatus::State::Connected;
    return status;
}
