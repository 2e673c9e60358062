#pragma once

#include "InputSourceStatus.h"
#include "KeyboardStatus.h"

#include <QHash>
#include <QString>

// What keeps settings from being stored, whatever the keyboard does.
struct FileTrouble
{
    bool installationDamaged = false;   // the hardware definition cannot be read
    QString unwritableFolder;           // empty while the profile files can be written
    QString unsentSetAside;             // why owed changes were set aside; empty if not
};

// The window's status line (empty while there is nothing to say) and the
// tray's tool tip.
struct StatusLines
{
    QString line;
    QString toolTip;
};

// translated: a language pack's [status] texts; what it lacks is English.
StatusLines composeStatus(const KeyboardStatus &keyboard, const InputSourceStatus &input,
                          const FileTrouble &files, const QHash<QString, QString> &translated);
