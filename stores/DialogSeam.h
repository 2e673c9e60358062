#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// Every file and message dialog of the bridge goes through this seam, so a test
// can answer a dialog without a window. The default shows the platform's dialogs.
class DialogSeam
{
public:
    virtual ~DialogSeam() = default;
    // Empty string when cancelled.
    virtual QString openFile(QWidget *parent, const QString &caption, const QString &dir,
                             const QString &filter);
    virtual QString saveFile(QWidget *parent, const QString &caption, const QString &dir,
                             const QString &filter);
    // Modal warning box without parent, one OK button, no default button.
    virtual void warning(const QString &title, const QString &text);
    // A question before something that replaces the user's settings: true
    // for the action button, false for cancel (the default, and Esc).
    virtual bool confirm(QWidget *parent, const QString &title, const QString &text,
                         const QString &action, const QString &cancel);
    // A question with several answers, the first the default and the last
    // the one Esc and the window's close give; the index of the answer.
    virtual int choose(QWidget *parent, const QString &title, const QString &text,
                       const QStringList &answers);
};
