#include "SceneOpening.h"

#include "ProfileWriter.h"
#include "SceneSide.h"
#include "UserEvent.h"
#include "myQQuickView.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QWidget>

#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <thread>

SceneOpening::SceneOpening(QWidget *window, myQQuickView *view, QObject *hid, QObject *parent)
    : QObject(parent), window(window), view(view), hid(hid)
{
}

bool SceneOpening::built() const
{
    return side && side->loaded();
}

void SceneOpening::start()
{
    wanted = true;
    if (built())
        open();
}

bool SceneOpening::beforeShow()
{
    if (built())
        return true;
    if (!side) {
        // fontconfig's configuration, which a program started hidden has not
        // read yet, on another core while the library loads.
        std::thread fonts([] { FcInit(); });
        QString why;
        side = makeSceneSide(window, view, hid, &why);
        fonts.join();
        if (!side) {
            tellLibraryMissing(why);
            return false;
        }
    }
    side->load();
    if (wanted)
        open();
    return true;
}

void SceneOpening::tellLibraryMissing(const QString &why)
{
    // One message however many ways the show was asked for.
    if (missingLibrary) {
        missingLibrary->raise();
        return;
    }
    static constexpr char kEnglish[] = "The window cannot be shown: %1. Install the program again.";
    std::fprintf(stderr, "korvan-config: %s\n", qPrintable(QString::fromLatin1(kEnglish).arg(why)));
    missingLibrary = new QMessageBox(QMessageBox::Critical, window->windowTitle(),
                                     view->statusText("sceneLibraryMissing", kEnglish, {why}));
    missingLibrary->setAttribute(Qt::WA_DeleteOnClose);
    missingLibrary->show();
}

bool SceneOpening::endIfNeverBuilt()
{
    if (built())
        return false;
    view->profileWriter().settleNow();
    closeProgramWindow(window);
    return true;
}

void SceneOpening::open()
{
    wanted = false;
    side->setBusy(1);
    view->initUI();
    QCoreApplication::postEvent(this, new UserEvent(UserEvent::kStartCode));
}

void SceneOpening::customEvent(QEvent *event)
{
    // Type 1000 is the first user type: any library may post one, so only
    // our own event class is looked into.
    if (event->type() != UserEvent::kType)
        return;
    const auto *start = dynamic_cast<const UserEvent *>(event);
    if (!start || start->code != UserEvent::kStartCode || !side)
        return;
    side->setBusy(0);
    view->runUI();
}
