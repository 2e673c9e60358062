// Runs the scene's QML tests against the real bridge: ui_View and ui_Ctl are
// the program's own objects over a temporary run-time tree, on the simulated
// keyboard.
#include "Hid_Thread.h"
#include "ScriptedDialogs.h"
#include "SimKeyboard.h"
#include "TempModules.h"
#include "Ui_Controler.h"
#include "korvan_sim.h"
#include "myQQuickView.h"

#include <QApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QWidget>
#include <QtQuickTest>

class Setup : public QObject
{
    Q_OBJECT
public slots:
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        ksim::reset();
        modules = std::make_unique<TempModules>();
        window = std::make_unique<QWidget>();
        auto *view = new myQQuickView(window.get(), modules->root());
        view->worker = &link;
        // The scene's side as the program's library makes it, without a scene of its own.
        controller = new Ui_Controler(window.get(), view, &link);
        // The view owns its seam; the tests answer through it.
        dialogs = new ScriptedDialogs;
        controller->view()->setDialogs(dialogs);
        DevInfo keyboard{ksim::kVendorId, ksim::kProductId, 0xff01, 0x0001, 0xff02, 0x0001, {}, 64};
        link.setDeviceList({keyboard});
        link.swichCurDevice(0);
        controller->view()->syncFW();

        // Tests load single pages and controls with "import modules.qml".
        engine->addImportPath(QStringLiteral("qrc:/"));
        QQmlContext *context = engine->rootContext();
        // ui_View, hid, ui_Ctl and the seam, as the program's scene has them.
        controller->publishTo(engine);
        context->setContextProperty(QStringLiteral("testWindow"), window.get());
        context->setContextProperty(QStringLiteral("simKeyboard"), &simKeyboard);
        context->setContextProperty(QStringLiteral("testDialogs"), dialogs);
        context->setContextProperty(QStringLiteral("modulesRoot"), modules->root());
    }
    void cleanupTestCase()
    {
        link.stopListener();
    }

private:
    std::unique_ptr<TempModules> modules;
    std::unique_ptr<QWidget> window;
    Hid_Thread link;
    SimKeyboard simKeyboard;
    ScriptedDialogs *dialogs = nullptr;
    Ui_Controler *controller = nullptr;
};

int main(int argc, char **argv)
{
    // Widgets are needed for the view itself.
    QApplication app(argc, argv);
    Setup setup;
    return quick_test_main_with_setup(argc, argv, "korvan", nullptr, &setup);
}

#include "runner.moc"
