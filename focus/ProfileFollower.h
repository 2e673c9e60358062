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

    // The switch that waits, if any: the application and the profile.
    QString waitingApp() const { return !waiting ? QString() : waitingFor.appId.isEmpty() ? waitingFor.instance : waitingFor.appId; }
    int waitingProfile() const { return waiting ? waitingTarget : 0; }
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
    void follow();
    void setWaiting(bool on, int target = 0);

    Host host;
    FocusRules current;
    qint64 ownPid = 0;
    QStringList ownAppIds;
    FocusedWindow focused;
    bool haveFocus = false;
    bool waiting = false;
    FocusedWindow waitingFor;
    int waitingTarget = 0;
};
