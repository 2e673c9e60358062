#pragma once

#include <QString>
#include <QStringList>

// The udev rule that gives the seat's user the keyboard: where udev reads
// it, whether it is installed, and the one shell command that installs it
// (from the copy an install put beside the program, else from the rule this
// program was built with). The window's status, its copy button and
// korvanctl doctor all say the same command.
namespace udevrule {

// Where udev reads rules from, in its order of precedence.
QStringList ruleFolders();

// The first 70-korvan-keyboard.rules in folders, and whether it grants the
// seat's user the keyboard (the uaccess tag). Empty path: none.
struct RuleFound {
    QString path;
    bool granting = false;
};
RuleFound findRule(const QStringList &folders = ruleFolders());

// The copy of the rule an install put beside the program's folder
// (<prefix>/lib/udev/rules.d for <prefix>/lib/korvan-config/modules); empty
// when there is none.
QString shippedRule(const QString &shippedRoot);
// The rule as this program was built with it.
QString ruleText();
// Installs the rule where udev reads it (/etc/udev/rules.d) and applies it
// to a keyboard plugged in.
QString installCommand(const QString &shippedRoot);
// Applies the rules udev has to the nodes there now.
QString applyCommand();
// What gives this user the keyboard: applying a granting rule that is
// installed already, else installing it.
QString fixCommand(const QString &shippedRoot, const QStringList &folders = ruleFolders());
// The program's own run-time tree, beside its executable.
QString programShippedRoot();
// fixCommand for this program as installed: what the window, key capture
// and doctor tell the user to run.
QString programFixCommand();

} // namespace udevrule
