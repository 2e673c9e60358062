// The scene's library's one entry point, which the program resolves by name
// when its window is first shown.
#include "SceneSide.h"
#include "Ui_Controler.h"

#include <QFontDatabase>
#include <QQuickWindow>
#include <QWidget>

extern "C" Q_DECL_EXPORT SceneSide *korvanMakeSceneSide(QWidget *window, myQQuickView *view, QObject *hid)
{
    static const bool prepared = [] {
        // The scene is flat 2D pictures: Qt Quick's software renderer draws
        // it with a fraction of the memory and start-up time of a GL context
        // (which on machines without a GPU is a CPU rasteriser anyway).
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        // The pages' Persian texts; the program's folder is the working one.
        QFontDatabase::addApplicationFont(QStringLiteral("./IRANSansX-Regular.ttf"));
        return true;
    }();
    Q_UNUSED(prepared);
    return new Ui_Controler(window, view, hid);
}
