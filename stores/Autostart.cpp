/*
 * Builds, checks and writes the desktop autostart entry for the program. autostartPath picks where
 * the entry lives, and autostartEntry produces its text with the program path quoted.
 * autostartEnabled reads an existing entry. setAutostartEnabled either writes that text through
 * QSaveFile or removes the file, and then reports whether the file ended up as requested.
 */
#include "Autostart.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>

QString autostartPath(const QString &configHome)
{
    QString home = configHome;
    if (home.isEmpty()) {
        home = qEnvironmentVariable("XDG_CONFIG_HOME");
        // The base directory rules ignore a relative value.
        if (home.isEmpty() || !QDir::isAbsolutePath(home))
            home = QDir::homePath() + QStringLiteral("/.config");
    }
    return home + QStringLiteral("/autostart/org.korvan.Config.desktop");
}

QString autostartEntry(const QString &program)
{
    // Quoted as desktop entries quote: ", `, $ and \ escaped with a
    // backslash, which the string rules then double; % doubled.
    QString quoted;
    // Each character is mapped on its own: "/opt/a$b" becomes /opt/a\\$b inside the quotes, a
    // backslash becomes four backslashes, and "50%" becomes "50%%".
    for (const QChar c : program) {
        if (c == QLatin1Char('\\'))
            quoted += QStringLiteral("\\\\\\\\");
        else if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$'))
            quoted += QStringLiteral("\\\\") + c;
        else if (c == QLatin1Char('%'))
            quoted += QStringLiteral("%%");
        else
            quoted += c;
    }
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Korvan Gaming Keyboard\n"
                          "Comment=Keeps the Korvan Gaming Keyboard utility in the tray\n"
                          "Exec=\"%1\" --background\n"
                          "Icon=korvan-config\n"
                          "Terminal=false\n"
                          "X-GNOME-Autostart-enabled=true\n")
        .arg(quoted);
}

bool autostartEnabled(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // A desktop may switch an entry off rather than delete it.
    for (const QByteArray &line : file.readAll().split('\n')) {
        // Only the exact line, with surrounding whitespace trimmed, counts as switched off; any
        // other content leaves the entry enabled.
        if (line.trimmed() == "Hidden=true")
            return false;
    }
    return true;
}

bool setAutostartEnabled(const QString &path, bool enabled, const QString &program)
{
    if (!enabled) {
        // The symlink test also catches a link whose target is gone, which exists() reports as
        // absent because it follows the link.
        if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
            QFile::remove(path);
        // Success is judged by reading the path again, so a remove that failed returns false.
        return !autostartEnabled(path);
    }
    // Creates the autostart folder when it is missing; writing cannot succeed without it.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray text = autostartEntry(program).toUtf8();
    // A short write returns before commit, and QSaveFile then drops its temporary file, so any
    // earlier entry stays as it was.
    if (file.write(text) != text.size())
        return false;
    return file.commit();
}
