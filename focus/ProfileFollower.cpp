#include "ProfileFollower.h"

ProfileFollower::ProfileFollower(const Host &h, QObject *parent) : QObject(parent), host(h) {}

void ProfileFollower::setRules(const FocusRules &rules)
{
    current = rules;
    // Turned off, nothing is due any more; changed rules apply to the next change.
    if (!current.automatic)
        setWaiting(false);
}

void ProfileFollower::setOwn(qint64 pid, const QStringList &appIds)
{
    ownPid = pid;
    ownAppIds = appIds;
}

bool ProfileFollower::isOwn(const FocusedWindow &window) const
{
    if (ownPid && window.pid == ownPid)
        return true;
    for (const QString &id : ownAppIds) {
        if ((!window.appId.isEmpty() && id.compare(window.appId, Qt::CaseInsensitive) == 0)
            || (!window.instance.isEmpty() && id.compare(window.instance, Qt::CaseInsensitive) == 0))
            return true;
    }
    return false;
}

void ProfileFollower::focusChanged(const FocusedWindow &window)
{
    // Our own window changes nothing: what waits keeps waiting for the apply.
    if (isOwn(window))
        return;
    focused = window;
    haveFocus = !window.appId.isEmpty() || !window.instance.isEmpty();
    follow();
}

void ProfileFollower::retry()
{
    if (waiting)
        follow();
}

void ProfileFollower::follow()
{
    if (!current.automatic || !haveFocus) {
        setWaiting(false);
        return;
    }
    const int target = focusrules::profileFor(current, focused);
    if (target == 0 || target == host.activeProfile()) {
        setWaiting(false);
        return;
    }
    if (!host.pendingEdits().isEmpty()) {
        setWaiting(true, target);
        return;
    }
    QString error;
    switch (host.activate(target, &error)) {
    case Host::Result::Done:
        setWaiting(false);
        emit followed(focused.appId.isEmpty() ? focused.instance : focused.appId, uint(target));
        return;
    case Host::Result::Busy:
        // Due still; not shown as waiting for the user.
        waitingFor = focused;
        waitingTarget = target;
        waiting = true;
        emit busy();
        return;
    case Host::Result::Failed:
        setWaiting(false);
        emit failed(error);
        return;
    }
}

void ProfileFollower::setWaiting(bool on, int target)
{
    const bool changed = on != waiting || (on && (target != waitingTarget || focused.appId != waitingFor.appId));
    waiting = on;
    waitingTarget = on ? target : 0;
    waitingFor = on ? focused : FocusedWindow();
    if (changed)
        emit waitingChanged();
}
