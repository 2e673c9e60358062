#pragma once

#include <QString>

// "Start with the desktop": the autostart entry org.korvan.Config.desktop in
// <config home>/autostart (XDG_CONFIG_HOME, by default ~/.config), which starts
// the program hidden in the tray.

// configHome empty: $XDG_CONFIG_HOME, or ~/.config when that is unset or relative.
QString autostartPath(const QString &configHome = QString());

// The entry's text, starting program (an absolute path) with --background.
QString autostartEntry(const QString &program);

// The entry is there and not switched off (Hidden=true).
bool autostartEnabled(const QString &path);

// Writes the entry (whole, or not at all) or removes it. True when the file
// is as asked afterwards.
bool setAutostartEnabled(const QString &path, bool enabled, const QString &program);
