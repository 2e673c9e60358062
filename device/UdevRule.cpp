/*
 * Finds the keyboard's udev rule and builds the one shell command that gives the user the
 * keyboard. findRule walks the folders in the order given and stops at the first file of the
 * rule's name, reporting whether it holds "uaccess". fixCommand picks applyCommand when that file
 * grants, else installCommand. installCommand copies the installed rule found by shippedRule into
 * /etc/udev/rules.d, or writes the built-in rule text through sudo tee; both forms end with the
 * apply step.
 */
#include "UdevRule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace udevrule {
namespace {

const QString kRuleName = QStringLiteral("70-korvan-keyboard.rules");
// Where an administrator's rules go; it overrides a packaged rule of the same name.
const QString kAdminRules = QStringLiteral("/etc/udev/rules.d");

// Wraps text in single quotes for a POSIX shell, and each quote inside becomes '\'' (close,
// escaped quote, reopen): it's becomes 'it'\''s'.
QString shellQuoted(const QString &text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

} // namespace

QStringList ruleFolders()
{
    return {QStringLiteral("/etc/udev/rules.d"), QStringLiteral("/run/udev/rules.d"),
            QStringLiteral("/usr/local/lib/udev/rules.d"), QStringLiteral("/usr/lib/udev/rules.d"),
            QStringLiteral("/lib/udev/rules.d")};
}

RuleFound findRule(const QStringList &folders)
{
    for (const QString &folder : folders) {
        const QFileInfo rule(folder + QLatin1Char('/') + kRuleName);
        if (rule.isFile()) {
            QFile file(rule.filePath());
            // Only the first file found counts, even when it does not grant; a file that cannot be
            // opened counts as not granting.
            return {rule.filePath(), file.open(QIODevice::ReadOnly) && file.readAll().contains("uaccess")};
        }
    }
    return {};
}

QString shippedRule(const QString &shippedRoot)
{
    // <prefix>/lib/korvan-config/modules -> <prefix>/lib/udev/rules.d
    const QDir app = QFileInfo(shippedRoot).absoluteDir();
    const QFileInfo rule(app.absoluteFilePath(QStringLiteral("../udev/rules.d/") + kRuleName));
    return rule.isFile() ? QDir::cleanPath(rule.absoluteFilePath()) : QString();
}

QString ruleText()
{
    QFile file(QStringLiteral(":/udev/") + kRuleName);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

QString applyCommand()
{
    return QStringLiteral("sudo udevadm control --reload && "
                          "sudo udevadm trigger --subsystem-match=hidraw --subsystem-match=input --action=change");
}

QString installCommand(const QString &shippedRoot)
{
    const QString target = kAdminRules + QLatin1Char('/') + kRuleName;
    // A shipped copy that already is the target would be installed onto itself, so that case falls
    // through to the printf form.
    if (const QString copy = shippedRule(shippedRoot); !copy.isEmpty() && copy != target)
        return QStringLiteral("sudo install -m 644 %1 %2/ && %3").arg(shellQuoted(copy), kAdminRules, applyCommand());
    // No copy on this system (a per-user install, a build folder): the rule
    // this program was built with, line by line.
    QStringList lines;
    for (const QString &line : ruleText().split(QLatin1Char('\n'))) {
        // Blank and comment lines are dropped; each other line becomes one quoted argument, and
        // printf '%s\n' writes each back on its own line.
        if (!line.trimmed().isEmpty() && !line.trimmed().startsWith(QLatin1Char('#')))
            lines << shellQuoted(line);
    }
    return QStringLiteral("printf '%s\\n' %1 | sudo tee %2 >/dev/null && sudo chmod 644 %2 && %3")
        .arg(lines.join(QLatin1Char(' ')), target, applyCommand());
}

QString fixCommand(const QString &shippedRoot, const QStringList &folders)
{
    return findRule(folders).granting ? applyCommand() : installCommand(shippedRoot);
}

QString programShippedRoot()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/modules");
}

QString programFixCommand()
{
    return fixCommand(programShippedRoot());
}

} // namespace udevrule
