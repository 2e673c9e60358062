#include "SceneSide.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QWidget>

#include <dlfcn.h>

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
        // Beside the program; else, called from here rather than from Qt so
        // that the program's own search path applies, in the build tree of a
        // program built there (or of a copy of it, as the benchmarks run).
        // Every symbol is bound now: one the program lacks is a message, not
        // a crash in the middle of a click. Never unloaded: the scene's types
        // stay registered with Qt.
        const QByteArray beside =
            QFile::encodeName(QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(kSceneLibrary));
        void *library = dlopen(beside.constData(), RTLD_NOW | RTLD_LOCAL);
        QString firstError;
        if (!library) {
            firstError = QString::fromLocal8Bit(dlerror());
            library = dlopen(kSceneLibrary, RTLD_NOW | RTLD_LOCAL);
        }
        if (library)
            maker = reinterpret_cast<SceneSideMaker>(dlsym(library, kSceneSideMaker));
        if (!maker) {
            // The reason of the copy beside the program: the one meant to be there.
            if (error)
                *error = firstError.isEmpty() ? QString::fromLocal8Bit(dlerror()) : firstError;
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
