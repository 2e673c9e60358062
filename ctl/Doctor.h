#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "UdevRule.h"

class QDBusConnection;

// korvanctl doctor: each thing the keyboard needs on this machine, what was
// found, and the one command that fixes it.
namespace doctor {

struct Check {
    QString name;
    bool ok = false;
    QString found;
    QString fix;   // empty when ok
    QVariantMap toMap() const;
};

// The keyboard's two interfaces in hidapi's enumeration (reads sysfs only).
Check keyboardPresent(const QString &shippedRoot);
// This user may open both interfaces. With the program running its own
// answer counts: the command line then never opens the keyboard.
Check nodesAccessible(const QString &shippedRoot, bool programRunning, const QVariantMap &programStatus);
// Names where the rule is installed, or that it is not.
Check udevRule(const QString &shippedRoot, const QStringList &folders = udevrule::ruleFolders());
// Which source feeds macro recording in this session, and whether it can read.
Check keyCapture(const QString &shippedRoot);
Check files(const QString &shippedRoot);
Check service(const QDBusConnection &bus, bool programRunning, const QString &lockPath);

QList<Check> runAll(const QString &shippedRoot, const QDBusConnection &bus, const QString &lockPath,
                    const QVariantMap &programStatus);

} // namespace doctor
