#include "SceneOpening.h"

#include "ProfileWriter.h"
#include "Ui_Controler.h"
#include "UserEvent.h"
#include "myQQuickView.h"

#include <QCoreApplication>

SceneOpening::SceneOpening(Ui_Controler *controller, QObject *parent) : QObject(parent), controller(controller) { }

void SceneOpening::start()
{
    wanted = true;
    if (controller->sceneLoaded())
        open();
}

void SceneOpening::beforeShow()
{
    if (controller->sceneLoaded())
        return;
    controller->loadScene();
    if (wanted)
        open();
}

bool SceneOpening::endIfNeverBuilt()
{
    if (controller->sceneLoaded())
        return false;
    controller->view()->profileWriter().settleNow();
    controller->onClose();
    return true;
}

void SceneOpening::open()
{
    wanted = false;
    controller->setBusy(1);
    controller->view()->initUI();
    QCoreApplication::postEvent(this, new UserEvent(UserEvent::kStartCode));
}

void SceneOpening::customEvent(QEvent *event)
{
    // Type 1000 is the first user type: any library may post one, so only
    // our own event class is looked into.
    if (event->type() != UserEvent::kType)
        return;
    const auto *start = dynamic_cast<const UserEvent *>(event);
    if (!start || start->code != UserEvent::kStartCode)
        return;
    controller->setBusy(0);
    controller->view()->runUI();
}
