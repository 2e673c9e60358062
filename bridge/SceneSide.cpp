#include "SceneSide.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLibrary>
#include <QWidget>

namespace {
SceneSideMaker linkedMaker = nullptr;
}

void useLinkedScene(SceneSideMaker maker)
{
    linkedMaker = maker;
}

SceneSide *makeSceneSide(QWidget *window, myQQuickView *view, QObject *hid, QString *error)
{
    SceneSideMaker maker = linkedMaker;
    if (!maker) {
        // Never unloaded: the scene's types stay registered with Qt for the
        // rest of the process.
        const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/libkorvan-scene.so");
        QLibrary library(path);
        maker = reinterpret_cast<SceneSideMaker>(library.resolve(kSceneSideMaker));
        if (!maker) {
            // Without the file the loader names the last of its guesses instead.
            if (error)
                *error = QFileInfo::exists(path) ? library.errorString() : path + QStringLiteral(" is missing");
            return nullptr;
        }
    }
    return maker(window, view, hid);
}

void closeProgramWindow(QWidget *window)
{
    if (!window)
        return;
    const bool wasHidden = !window->isVisible();
    window->close();
    if (wasHidden && QGuiApplication::quitOnLastWindowClosed())
        QCoreApplication::quit();
}
