#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

// One rule each for what comes back from INI files and for names that become
// file names.

// A stored list: QSettings hands back a list as a string list after a
// restart, and a one-item list as a plain string; all of them come back as a
// list here. Missing or empty values give an empty list.
QVariantList settingsList(const QVariant &value);

// A stored text: a value a hand-edited file left unquoted comes back split at
// its commas, and is joined again.
QString settingsText(const QVariant &value);

// A name from the scene or from a file that is used as the base of a file
// name in one folder (a macro name, a language code): not empty, no "/",
// "\\" or "..", no control characters, so it never leaves that folder.
bool isSafeBaseName(const QString &name);
