#pragma once

#include "FocusRules.h"

#include <QObject>
#include <QStringList>

#include <functional>

// Turns the application in front into profile switches: the rules pick the
// profile, the program's own window is left out (so any profile can be
// edited), and while the window holds edits not applied yet the switch waits
// and goes out once they are applied or discarded.
class ProfileFollower : public QObject
{
    Q_OBJECT
public:
    // What the follower needs of the program.
    struct Host
    {
        std::function<QString()> pendingEdits;   // non-empty: edits not applied yet
        std::function<int()> activeProfile;      // 1-based
        // Makes profile (1-based) active as D-Bus SetActiveProfile does:
        // Done, Busy (try again once the link is free) or Failed.
        enum class Result { Done, Busy, Failed };
        std::function<Result(int profile, QString *error)> activate;
    };

    explicit ProfileFollower(const Host &host, QObject *parent = nullptr);

    void setRules(const FocusRules &rules);
    const FocusRules &rules() const { return current; }
    // The program's own windows: its pid and its app ids (X11 class or
    // instance, Wayland app_id).
    void setOwn(qint64 pid, const QStringList &appIds);
    bool isOwn(const FocusedWindow &window) const;

    // The switch that waits for the window's edits, if any: the
    // application and the profile.
    QString waitingApp() const { return held ? nameOf(dueFor) : QString(); }
    int waitingProfile() const { return held ? dueTarget : 0; }
    // The application last seen in front (not our own).
    FocusedWindow lastFocused() const { return focused; }

public slots:
    void focusChanged(const FocusedWindow &window);
    // The window's edits were applied or discarded, or the link came free.
    void retry();

signals:
    void followed(const QString &appId, uint profile);
    // A switch started or stopped waiting.
    void waitingChanged();
    // The link was busy: retry() once it is free.
    void busy();
    void failed(const QString &why);

private:
    static QString nameOf(const FocusedWindow &window)
    {
        return window.appId.isEmpty() ? window.instance : window.appId;
    }
    void follow();
    // Nothing due; a switch due (held: for the window's edits).
    void clearDue();
    void setDue(int target, bool held);

    Host host;
    FocusRules current;
    qint64 ownPid = 0;
    QStringList ownAppIds;
    FocusedWindow focused;
    bool haveFocus = false;
    // A switch not sent yet: held for edits, or the link was busy.
    bool due = false;
    bool held = false;
    FocusedWindow dueFor;
    int dueTarget = 0;
    // The switch processes events while it waits for the link, so a focus
    // change or an apply can arrive in its middle: noted, followed after it.
    bool activating = false;
    bool again = false;
};
