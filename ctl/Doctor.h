#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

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

// Where udev reads rules from, in its order of precedence.
QStringList ruleFolders();

// The first 70-korvan-keyboard.rules in folders, and whether it grants the
// seat's user the keyboard (the uaccess tag). Empty path: none.
struct RuleFound {
    QString path;
    bool granting = false;
};
RuleFound findRule(const QStringList &folders);

// The copy of the rule an install put beside the program's folder
// (<prefix>/lib/udev/rules.d for <prefix>/lib/korvan-config/modules); empty
// when there is none.
QString shippedRule(const QString &shippedRoot);
// The rule as this program was built with it.
QString ruleText();
// One shell command that installs the rule where udev reads it
// (/etc/udev/rules.d), from shippedRule() or else from ruleText(), and
// applies it to a keyboard plugged in.
QString installRuleCommand(const QString &shippedRoot);

// The keyboard's two interfaces in hidapi's enumeration (reads sysfs only).
Check keyboardPresent(const QString &shippedRoot);
// This user may open both interfaces. With the program running its own
// answer counts: the command line then never opens the keyboard.
Check nodesAccessible(const QString &shippedRoot, bool programRunning, const QVariantMap &programStatus);
// Names where the rule is installed, or that it is not.
Check udevRule(const QString &shippedRoot, const QStringList &folders = ruleFolders());
// Which source feeds macro recording in this session, and whether it can read.
Check keyCapture(const QString &shippedRoot);
Check files(const QString &shippedRoot);
Check service(const QDBusConnection &bus, bool programRunning, const QString &lockPath);

QList<Check> runAll(const QString &shippedRoot, const QDBusConnection &bus, const QString &lockPath,
                    const QVariantMap &programStatus);

} // namespace doctor
