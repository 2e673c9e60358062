#pragma once

#include <QObject>
#include <QString>

// Whether the keyboard is there, for the scene: while it is missing or cannot
// be opened the page area says so with what to do. Set by the shell after
// every device scan; read by the scene through ui_View.keyboardPresence.
class KeyboardPresence : public QObject
{
    Q_OBJECT
    // Nothing, not found, or found but not accessible.
    Q_PROPERTY(Absence absence READ absence NOTIFY changed)
    Q_PROPERTY(bool missing READ missing NOTIFY changed)
    // hidapi's reason when it cannot be opened.
    Q_PROPERTY(QString error READ error NOTIFY changed)
    // The shell command that gives this user the keyboard.
    Q_PROPERTY(QString command READ command NOTIFY changed)
public:
    enum class Absence { None, NotFound, NotAccessible };
    Q_ENUM(Absence)

    using QObject::QObject;

    Absence absence() const { return m_absence; }
    bool missing() const { return m_absence != Absence::None; }
    QString error() const { return m_error; }
    QString command() const { return m_command; }

    void set(Absence absence, const QString &error = {}, const QString &command = {});
    // The command on the clipboard, for pasting into a terminal.
    Q_INVOKABLE void copyCommand() const;

signals:
    void changed();

private:
    Absence m_absence = Absence::None;
    QString m_error;
    QString m_command;
};
