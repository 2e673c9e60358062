/*
 * Picks which focus source a session gets and describes that choice as one sentence.
 * fromEnvironment copies the session's variables into a FocusSession, and chooseFocusSource turns
 * it into a kind, an English reason and the key that names that reason in a language pack.
 * FocusSourceStatus carries the kind and reason plus a state and an error; text() builds the
 * sentence from translated texts, with English as the fallback. One status for the whole process
 * lives here, written and read as copies through the two free functions.
 */
#include "FocusSource.h"

#include "Placeholders.h"

namespace {
// Until setCurrentFocusSourceStatus runs, readers get the default status: kind None, state
// Watching, no reason.
FocusSourceStatus processStatus;
} // namespace

FocusSession FocusSession::fromEnvironment(bool wlrManager)
{
    // An unset variable comes back as an empty string, which chooseFocusSource treats as absent.
    FocusSession s;
    s.sessionType = qEnvironmentVariable("XDG_SESSION_TYPE");
    s.waylandDisplay = qEnvironmentVariable("WAYLAND_DISPLAY");
    s.display = qEnvironmentVariable("DISPLAY");
    s.currentDesktop = qEnvironmentVariable("XDG_CURRENT_DESKTOP");
    s.wlrManager = wlrManager;
    return s;
}

FocusSourceChoice chooseFocusSource(const FocusSession &s)
{
    // The variable may hold several names: "ubuntu:GNOME" gives {"ubuntu", "GNOME"}, and GNOME
    // matches. Empty parts are dropped, so an unset value matches no desktop.
    const QStringList desktops = s.currentDesktop.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    const auto isDesktop = [&desktops](const char *name) {
        return desktops.contains(QLatin1String(name), Qt::CaseInsensitive);
    };
    // KDE is tested before GNOME, so a value naming both picks KWin. Both tests come before the
    // Wayland and X11 ones, so these desktops never fall through to Wlr or X11, even with DISPLAY
    // set.
    if (isDesktop("KDE"))
        return {FocusSourceKind::KWin, QStringLiteral("this is KDE Plasma (XDG_CURRENT_DESKTOP)"),
                QStringLiteral("focusReasonKde")};
    if (isDesktop("GNOME"))
        return {FocusSourceKind::Gnome, QStringLiteral("this is GNOME (XDG_CURRENT_DESKTOP)"),
                QStringLiteral("focusReasonGnome")};
    // Either sign is enough: a set WAYLAND_DISPLAY, or XDG_SESSION_TYPE equal to "wayland" in any
    // case.
    const bool wayland = !s.waylandDisplay.isEmpty()
                         || s.sessionType.compare(QLatin1String("wayland"), Qt::CaseInsensitive) == 0;
    if (wayland && s.wlrManager)
        return {FocusSourceKind::Wlr, QStringLiteral("the Wayland compositor lists its windows (wlr protocol)"),
                QStringLiteral("focusReasonWlr")};
    // A Wayland session without the wlr manager gets None even when DISPLAY is set. X11 is only
    // reached when there is no Wayland sign at all.
    if (wayland)
        return {FocusSourceKind::None, QStringLiteral("this Wayland compositor does not list its windows"),
                QStringLiteral("focusReasonWaylandOther")};
    if (!s.display.isEmpty())
        return {FocusSourceKind::X11, QStringLiteral("this is an X11 session"), QStringLiteral("focusReasonX11")};
    return {FocusSourceKind::None, QStringLiteral("no window system was found"),
            QStringLiteral("focusReasonNone")};
}

QString FocusSourceStatus::kindName(FocusSourceKind kind)
{
    switch (kind) {
    case FocusSourceKind::X11:
        return QStringLiteral("x11");
    case FocusSourceKind::Wlr:
        return QStringLiteral("wlr");
    case FocusSourceKind::KWin:
        return QStringLiteral("kwin");
    case FocusSourceKind::Gnome:
        return QStringLiteral("gnome");
    case FocusSourceKind::None:
        break;
    }
    // None has no watcher of its own and is named after the D-Bus feed it relies on.
    return QStringLiteral("dbus");
}

QString FocusSourceStatus::text(const QHash<QString, QString> &translated) const
{
    // Each piece is looked up by its key in the translated texts, and packSentence is given the
    // English text as the fallback.
    const auto local = [&translated](const char *key, const char *english) {
        return packSentence(translated, QLatin1String(key), QString::fromUtf8(english));
    };
    QString what;
    switch (kind) {
    case FocusSourceKind::X11:
        what = local("focusX11", "Application in front: X11 (_NET_ACTIVE_WINDOW)");
        break;
    case FocusSourceKind::Wlr:
        what = local("focusWlr", "Application in front: the compositor's window list (wlr foreign toplevel)");
        break;
    case FocusSourceKind::KWin:
        what = local("focusKWin", "Application in front: a KWin script");
        break;
    case FocusSourceKind::Gnome:
        what = local("focusGnome", "Application in front: the GNOME Shell extension");
        break;
    case FocusSourceKind::None:
        what = local("focusDBus", "Application in front: only what scripts report (SetFocusedApplication)");
        break;
    }
    // Without a reasonKey, the reason is used as it stands, untranslated.
    const QString because = reasonKey.isEmpty() ? reason
                                                : packSentence(translated, reasonKey, reason);
    switch (state) {
    case State::Watching:
        // Only Watching drops the "as" clause for an empty reason, e.g. "Application in front: a
        // KWin script." The other states always include it.
        if (because.isEmpty())
            return what + QLatin1Char('.');
        return fillPlaceholders(local("focusAs", "%1, as %2."), {what, because});
    case State::Failed:
        // The error fills %3; in ExtensionMissing it stands where the extension's name goes.
        return fillPlaceholders(local("focusFailed", "%1, as %2; it cannot watch (%3)."), {what, because, error});
    case State::ExtensionMissing:
        return fillPlaceholders(
            local("focusExtensionMissing",
                  "%1, as %2; the extension %3 is not enabled: see “Profiles by application” in the manual."),
            {what, because, error});
    }
    // Reached only for a state value outside the three cases.
    return what;
}

FocusSourceStatus currentFocusSourceStatus()
{
    return processStatus;
}

void setCurrentFocusSourceStatus(const FocusSourceStatus &status)
{
    processStatus = status;
}
