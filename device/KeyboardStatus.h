#pragma once

#include "DevInfo.h"

#include <QHash>
#include <QString>

// What the last device scan found, in the words the user reads: the tray tool
// tip, the line in the window and the log. A keyboard that hidapi lists but
// cannot open (on Linux: no udev rule, so no permission) is told apart from
// one that is not there.
struct KeyboardStatus {
    enum class State { Unknown, Connected, NotFound, NotAccessible };
    State state = State::Unknown;
    QString error;   // hidapi's text for NotAccessible

    // One sentence: what is the matter and what to do. Empty for Unknown.
    // translated holds a language pack's [status] templates (%1 the error,
    // %2 the command); what it lacks stays English, as the log keeps it.
    QString text(const QHash<QString, QString> &translated = {}) const;
    // The line the window shows: empty while the keyboard is connected.
    QString windowText(const QHash<QString, QString> &translated = {}) const;
    // "Korvan Gaming Keyboard", then the status on a second line.
    QString toolTip(const QHash<QString, QString> &translated = {}) const;

    bool operator==(const KeyboardStatus &other) const
    {
        return state == other.state && error == other.error;
    }
    bool operator!=(const KeyboardStatus &other) const { return !(*this == other); }
};

// Opens (and closes at once) both interfaces of the row the scan filled. No
// report is exchanged, so the keyboard sees nothing of it.
KeyboardStatus probeKeyboard(const DeviceEntry *row);
