/*
 * Turns a scan's row into a status the user reads. probeKeyboard opens and closes both interface
 * paths at once to tell a missing keyboard (NotFound) from one that hidapi lists but cannot open
 * (NotAccessible, with hidapi's reason). text() builds the sentence through packSentence,
 * preferring the language pack's template over the English one. windowText() and toolTip() are
 * both built from text().
 */
#include "KeyboardStatus.h"

#include "Placeholders.h"
#include "UdevRule.h"

#include <hidapi.h>

#include <QFile>

namespace {
// hidapi keeps the reason of a failed open as its global error.
QString lastOpenError()
{
    // hid_error with a null handle gives the library-wide error text; a null result becomes an
    // empty QString.
    const wchar_t *text = hid_error(nullptr);
    return text ? QString::fromWCharArray(text) : QString();
}

bool opens(const QString &path, QString *error)
{
    // QFile::encodeName gives the path in the local 8-bit encoding. The handle is only a test of
    // access and is closed at once.
    hid_device *handle = hid_open_path(QFile::encodeName(path).constData());
    if (!handle) {
        *error = lastOpenError();
        // When hidapi gives no reason, the name of the failed call becomes the error, so %1 of the
        // NotAccessible sentence is never blank.
        if (error->isEmpty())
            *error = QStringLiteral("hid_open_path failed");
        return false;
    }
    hid_close(handle);
    return true;
}
} // namespace

QString KeyboardStatus::text(const QHash<QString, QString> &translated) const
{
    const auto local = [&translated](const QString &key, const QString &english) {
        return packSentence(translated, key, english);
    };
    switch (state) {
    case State::Unknown:
        return QString();
    case State::Connected:
        return local(QStringLiteral("keyboardConnected"), QStringLiteral("Keyboard connected."));
    case State::NotFound:
        return local(QStringLiteral("keyboardNotFound"),
                     QStringLiteral("Keyboard not found: connect the Korvan Gaming Keyboard; "
                                    "it is picked up as soon as it is plugged in."));
    // The only sentence with values: %1 is hidapi's error, %2 the command that installs the udev
    // rule.
    case State::NotAccessible: {
        return packSentence(translated, QStringLiteral("keyboardNotAccessible"),
                            QStringLiteral("Keyboard found but not accessible (%1): install the udev "
                                           "rule (%2), then replug the keyboard."),
                            {error, udevrule::programFixCommand()});
    }
    }
    return QString();
}

QString KeyboardStatus::windowText(const QHash<QString, QString> &translated) const
{
    return state == State::Connected ? QString() : text(translated);
}

QString KeyboardStatus::toolTip(const QHash<QString, QString> &translated) const
{
    const QString title = QStringLiteral("Korvan Gaming Keyboard");
    // Unknown gives the title alone; any other state gives the title, a newline and the status
    // sentence.
    return state == State::Unknown ? title : title + QLatin1Char('\n') + text(translated);
}

KeyboardStatus probeKeyboard(const DeviceEntry *row)
{
    KeyboardStatus status;
    // A missing row or either path empty counts as NotFound without calling hidapi.
    if (!row || row->cmdPath.isEmpty() || row->inputPath.isEmpty()) {
        status.state = KeyboardStatus::State::NotFound;
        return status;
    }
    QString error;
    // Short-circuit: the input interface is tried only once the command interface opened, and
    // error holds the reason of whichever failed first.
    if (!opens(row->cmdPath, &error) || !opens(row->inputPath, &error)) {
        status.state = KeyboardStatus::State::NotAccessible;
        status.error = error;
        return status;
    }
    status.state = KeyboardStatus::State::Connected;
    return status;
}
