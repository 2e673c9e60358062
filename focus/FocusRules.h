#pragma once

#include <QList>
#include <QString>

// The application in front, as a focus source reports it.
struct FocusedWindow
{
    QString appId;     // Wayland app_id, X11 WM_CLASS class, KWin resourceClass
    QString instance;  // X11 WM_CLASS instance; empty elsewhere
    QString title;
    qint64 pid = 0;    // 0: not known
    quint32 xid = 0;   // X11 window; 0 elsewhere

    bool operator==(const FocusedWindow &o) const
    {
        return appId == o.appId && instance == o.instance && title == o.title && pid == o.pid && xid == o.xid;
    }
    bool operator!=(const FocusedWindow &o) const { return !(*this == o); }
};

// One rule: an application (matched against the app id or the X11 instance,
// in any case) and optionally a part of the title, to a profile (1-based).
struct FocusRule
{
    QString app;
    QString title;
    int profile = 0;

    bool operator==(const FocusRule &o) const { return app == o.app && title == o.title && profile == o.profile; }
};

struct FocusRules
{
    QList<FocusRule> rules;
    int defaultProfile = 0;    // 0: keep the current profile when no rule matches
    bool automatic = true;     // the switch the user turns the feature on and off with

    bool operator==(const FocusRules &o) const
    {
        return rules == o.rules && defaultProfile == o.defaultProfile && automatic == o.automatic;
    }
};

namespace focusrules {

// Limits of what is taken from a file, the bus or the window.
inline constexpr int kMaxTextLength = 256;
inline constexpr int kMaxRules = 256;
// A window title as a desktop reports it (longer ones are refused).
inline constexpr int kMaxTitleFed = 4096;
inline constexpr int kMaxProfileNumber = 99;
inline constexpr qint64 kMaxFileBytes = 1024 * 1024;

// Whether rule matches window: the app id or the instance equals rule.app
// (case-insensitive), and the title contains rule.title when one is given.
bool matches(const FocusRule &rule, const FocusedWindow &window);
// The profile for window: the first rule that matches, else the default
// (0 when that is "keep the current one").
int profileFor(const FocusRules &rules, const FocusedWindow &window);

// Why text cannot be an application id or a title filter; empty when it can.
QString appProblem(const QString &app);
QString titleProblem(const QString &title);

// Adds rule, or replaces the rule of the same application and title in place
// (its position, and so its precedence, stays).
void setRule(FocusRules *rules, const FocusRule &rule);
// Removes the rules of app (any case; with title, only that one). Whether any went.
bool removeRule(FocusRules *rules, const QString &app, const QString *title = nullptr);

// The file's text and back. fromJson: false when the text is not a rules
// document (why in *problem); *out is then untouched.
QByteArray toJson(const FocusRules &rules);
bool fromJson(const QByteArray &text, FocusRules *out, QString *problem);

struct LoadResult
{
    enum class State { Read, Missing, Damaged };
    State state = State::Missing;
    QString problem;   // Damaged: what is wrong with it
    QString keptAs;    // Damaged: where the file was moved to ("" if it could not be)
};
// Reads path into *out. A missing file gives the defaults; a damaged one is
// moved aside (path + ".damaged", or with a number when that exists) and
// gives the defaults too.
LoadResult load(const QString &path, FocusRules *out);
// Writes the whole file through a temporary file beside it. False (the old
// file kept) when it cannot.
bool save(const QString &path, const FocusRules &rules, QString *error = nullptr);

} // namespace focusrules
