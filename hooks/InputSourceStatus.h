#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

// Which feed of global keys runs, why it was chosen and whether it can read.
// Plain data so that any part of the program (the window's status line, the
// log, a diagnostic command) can ask without knowing the sources.

enum class InputSourceKind { None, X11, Evdev };

struct InputSourceChoice
{
    InputSourceKind kind = InputSourceKind::None;
    QString reason;    // why, in words: "this is a Wayland session (WAYLAND_DISPLAY is set)"
    QString reasonKey; // the same reason's name in a language pack's [status] group
};

// The one rule: an explicit request ("x11" or "evdev") wins; a Wayland
// session or an X server without XInput2 means the keyboard's own nodes;
// otherwise XInput2. waylandDisplay and sessionType are the values of
// WAYLAND_DISPLAY and XDG_SESSION_TYPE.
InputSourceChoice chooseInputSource(const QString &requested, const QString &waylandDisplay,
                                    const QString &sessionType, bool hasXInput2);

// Whether the X server named by DISPLAY answers with XInput2 2.0 or later.
bool displayHasXInput2();

struct InputSourceStatus
{
    enum class Access {
        Unknown,       // not started yet
        Reading,       // events come in
        NoNodes,       // evdev: the keyboard has no input nodes (not plugged in)
        NotAccessible, // evdev: nodes exist but cannot be opened
        Failed,        // the source could not start at all
    };

    InputSourceKind kind = InputSourceKind::None;
    QString reason;
    QString reasonKey;
    Access access = Access::Unknown;
    QStringList nodes; // evdev: the device nodes being read
    QString error;     // what went wrong, for NotAccessible and Failed


    static QString kindName(InputSourceKind kind); // "x11", "evdev", "none"
    // One sentence: which source, why, and what to do when it cannot read.
    // translated holds a language pack's [status] templates; what it lacks
    // stays English, as the log and the command line keep it.
    QString text(const QHash<QString, QString> &translated = {}) const;
    // The window's status line: empty while XInput2 captures as designed.
    QString windowText(const QHash<QString, QString> &translated = {}) const;

    bool operator==(const InputSourceStatus &o) const
    {
        return kind == o.kind && reason == o.reason && access == o.access && nodes == o.nodes
               && error == o.error;
    }
    bool operator!=(const InputSourceStatus &o) const { return !(*this == o); }

private:
    QString describe(bool withNodes, const QHash<QString, QString> &translated) const;
};

#include "Placeholders.h"   // fillPlaceholders(), which the status texts use

// The process-wide status, kept by main and the sources; read on the GUI thread.
InputSourceStatus currentInputSourceStatus();
void setCurrentInputSourceStatus(const InputSourceStatus &status);
// Called on every change of the process-wide status (one listener; an empty
// function removes it).
void setInputSourceStatusListener(std::function<void(const InputSourceStatus &)> listener);
