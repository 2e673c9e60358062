/*
 * Holds whether the keyboard is present, emitting changed only when set alters one of its three
 * values, and copies the stored command to the clipboard on request.
 */
#include "KeyboardPresence.h"

#include <QClipboard>
#include <QGuiApplication>

void KeyboardPresence::set(Absence absence, const QString &error, const QString &command)
{
    if (absence == m_absence && error == m_error && command == m_command)
        return;
    m_absence = absence;
    m_error = error;
    m_command = command;
    emit changed();
}

void KeyboardPresence::copyCommand() const
{
    // Without a clipboard, or with no command stored, the clipboard is left untouched.
    if (QClipboard *clipboard = QGuiApplication::clipboard(); clipboard && !m_command.isEmpty())
        clipboard->setText(m_command);
}
