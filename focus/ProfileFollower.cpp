#include "ProfileFollower.h"

ProfileFollower::ProfileFollower(const Host &h, QObject *parent) : QObject(parent), host(h) {}

void ProfileFollower::setRules(const FocusRules &rules)
{
    current = rules;
    // Turned off, nothing is due any more; changed rules apply to the next change.
    if (!current.automatic)
        clearDue();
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
    // Nor does no window at all (the desktop, or a moment between two
    // windows while the window manager moves the focus).
    if (isOwn(window) || (window.appId.isEmpty() && window.instance.isEmpty()))
        return;
    focused = window;
    haveFocus = true;
    follow();
}

void ProfileFollower::retry()
{
    if (due || activating)
        follow();
}

void ProfileFollower::follow()
{
    if (activating) {
        again = true;
        return;
    }
    do {
        again = false;
        if (!current.automatic || !haveFocus) {
            clearDue();
            return;
        }
        const FocusedWindow window = focused;
        const int target = focusrules::profileFor(current, window);
        if (target == 0 || target == host.activeProfile()) {
            clearDue();
            continue;
        }
        if (!host.pendingEdits().isEmpty()) {
            setDue(target, true);
            continue;
        }
        QString error;
        activating = true;
        const Host::Result result = host.activate(target, &error);
        activating = false;
        switch (result) {
        case Host::Result::Done:
            clearDue();
            emit followed(nameOf(window), uint(target));
            break;
        case Host::Result::Busy:
            // Due still, not for the user: tried again once the link is free.
            setDue(target, false);
            if (!again)
                emit busy();
            break;
        case Host::Result::Failed:
            clearDue();
            emit failed(error);
            break;
        }
    } while (again);
}

void ProfileFollower::clearDue()
{
    const bool wasHeld = held;
    due = held = false;
    dueTarget = 0;
    dueFor = FocusedWindow();
    if (wasHeld)
        emit waitingChanged();
}

void ProfileFollower::setDue(int target, bool hold)
{
    const bool changed = hold != held || (hold && (target != dueTarget || nameOf(focused) != nameOf(dueFor)));
    due = true;
    held = hold;
    dueTarget = target;
    dueFor = focused;
    if (changed)
        emit waitingChanged();
}
