#pragma once

#include "KeyboardStatus.h"

#include <QDialog>
#include <QHash>
#include <QString>

#include <functional>

class myQQuickView;

// What a user asks when something does not work: which program, which
// keyboard and firmware, what the program sees of the keyboard (with the udev
// rule's command when it cannot open it), and where the files are. A
// standard dialog, readable whatever the skin.
class AboutDialog : public QDialog
{
    Q_OBJECT
public:
    struct Facts
    {
        QString programVersion;
        quint16 firmwareVersion = 0;   // 0: not read yet
        quint8 layoutMode = 0;
        QString keyboardStatus;
        QString focusSource;           // where the application in front comes from
        QString userFiles;             // the folder of settings, profiles and macros
        QString readme;                // empty when not installed beside the program
        // What korvanctl doctor prints, made when asked for (it looks around).
        std::function<QString()> diagnostics;
    };

    // translated: a language pack's [status] texts; what it lacks is English.
    AboutDialog(const Facts &facts, const QHash<QString, QString> &translated, QWidget *parent = nullptr);

signals:
    // "Show the first-start guide" was clicked.
    void guideRequested();

private:
    QString userFiles;
};

// What the running program tells in About: the keyboard's status in the
// scene's language, the diagnostics made from status when asked for (status
// is read then, so it must outlive the dialog).
AboutDialog::Facts aboutFacts(const myQQuickView &view, const KeyboardStatus &status);
