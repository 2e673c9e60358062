#pragma once

#include "FocusRules.h"

#include <QHash>
#include <QObject>
#include <QString>

// Where the application in front comes from. One implementation per desktop,
// chosen at start (chooseFocusSource); each reports activations as events,
// none polls. The D-Bus feed (SetFocusedApplication) is there on every desktop.
class FocusSource : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    // False (why in error()) when the source cannot watch.
    virtual bool start() = 0;
    virtual QString error() const { return QString(); }

signals:
    void focusChanged(const FocusedWindow &window);
};

enum class FocusSourceKind {
    None,     // only the D-Bus feed
    X11,      // _NET_ACTIVE_WINDOW on the root window
    Wlr,      // zwlr_foreign_toplevel_manager_v1
    KWin,     // a KWin script calling the D-Bus feed
    Gnome,    // the Shell extension calling the D-Bus feed
};

struct FocusSourceChoice
{
    FocusSourceKind kind = FocusSourceKind::None;
    QString reason;      // "this is an X11 session"
    QString reasonKey;   // its name in a language pack's [status] group
};

// The session as the choice sees it.
struct FocusSession
{
    QString sessionType;     // XDG_SESSION_TYPE
    QString waylandDisplay;  // WAYLAND_DISPLAY
    QString display;         // DISPLAY
    QString currentDesktop;  // XDG_CURRENT_DESKTOP, e.g. "KDE" or "ubuntu:GNOME"
    bool wlrManager = false; // the compositor offers zwlr_foreign_toplevel_manager_v1
    static FocusSession fromEnvironment(bool wlrManager);
};

// KDE and GNOME are asked by their own means (XWayland's _NET_ACTIVE_WINDOW
// sees only X clients); a Wayland compositor with the wlr protocol next; an
// X11 session by its root window; anything else by the D-Bus feed alone.
FocusSourceChoice chooseFocusSource(const FocusSession &session);

struct FocusSourceStatus
{
    enum class State { Watching, Failed, ExtensionMissing };
    FocusSourceKind kind = FocusSourceKind::None;
    QString reason;
    QString reasonKey;
    State state = State::Watching;
    QString error;

    static QString kindName(FocusSourceKind kind);   // "x11", "wlr", "kwin", "gnome", "dbus"
    // One sentence for the log, About and the settings: which source, why,
    // and what is wrong. translated: a pack's [status] texts; English else.
    QString text(const QHash<QString, QString> &translated = {}) const;
};

// The process-wide status, set by the wiring, read by About and diagnostics.
FocusSourceStatus currentFocusSourceStatus();
void setCurrentFocusSourceStatus(const FocusSourceStatus &status);
