#include "Widget.h"

#include "AppSettingsStore.h"
#include "DeviceChangeWatcher.h"
#include "UserEvent.h"
#include "Ui_Controler.h"
#include "myQQuickView.h"

#include <QAction>
#include <QCoreApplication>
#include <QIcon>
#include <QMenu>

namespace {
const char kTrayMenuStyle[] =
    "QMenu { border: 1px solid rgb(100, 100, 100); background: rgb(68, 69, 73); } "
    "QMenu::item { height: 22px; padding: 0px 25px 0px 20px; } "
    "QMenu::item:enabled { color: rgb(225, 225, 225); } "
    "QMenu::item:!enabled { color: rgb(155, 155, 155); } "
    "QMenu::item:enabled:selected { color: rgb(230, 230, 230); background: rgba(255, 255, 255, 40); } "
    "QMenu::separator { height: 1px; background: rgb(100, 100, 100); } "
    "QMenu::indicator { width: 13px; height: 13px; } "
    "QMenu::icon { padding-left: 2px; padding-right: 2px; } ";
}

Widget::Widget(const QString &modulesRoot) : QWidget(nullptr)
{
    hid.owner = this;

    controler = new Ui_Controler;
    controler->setupView(this, &hid, modulesRoot);
    myQQuickView *quickView = controler->view();
    quickView->worker = &hid;

    // The listener runs on a pool thread; the profile settings belong to the GUI
    // thread, where the view stores the latest state it was offered.
    hid.setLightingSink([quickView](const QVariantList &ledType) {
        quickView->offerLedFromDevice(ledType);
    });

    // A keyboard that could not be opened (a brief failure, a permission
    // being set up) is looked for again after the same delay as after a
    // device event, so the link comes back by itself.
    hid.setRescanSink([this] {
        QMetaObject::invokeMethod(this, [this] { deviceTimer.start(); }, Qt::QueuedConnection);
    });

    deviceTimer.setInterval(kDeviceCheckDelayMs);
    deviceTimer.setSingleShot(true);
    // Its remaining time is read back by tests: a coarse timer may move it.
    deviceTimer.setTimerType(Qt::PreciseTimer);
    connect(&deviceTimer, &QTimer::timeout, this, &Widget::checkDevice);

    // Every hidraw change restarts the timer: a burst of events gives one scan.
    deviceWatcher = new DeviceChangeWatcher(this);
    connect(deviceWatcher, &DeviceChangeWatcher::deviceChanged, &deviceTimer,
            qOverload<>(&QTimer::start));

    setupTray(modulesRoot);
}

Widget::~Widget()
{
    hid.setRescanSink(nullptr);
    hid.stopListener();
    controler->deleteLater();
}

myQQuickView *Widget::view() const
{
    return controler->view();
}

void Widget::setupTray(const QString &modulesRoot)
{
    trayIcon = new QSystemTrayIcon(this);
    auto *quit = new QAction(tr("Quit (&Q)"), this);
    connect(quit, &QAction::triggered, this, &Widget::exitSYS);
    auto *menu = new QMenu(this);
    menu->addAction(quit);
    menu->setStyleSheet(QString::fromLatin1(kTrayMenuStyle));
    trayIcon->setContextMenu(menu);
    trayIcon->setToolTip(QStringLiteral("Korvan Gaming Keyboard"));
    trayIcon->setIcon(QIcon(modulesRoot + QStringLiteral("/img/skin1/logo.ico")));
    connect(trayIcon, &QSystemTrayIcon::activated, this, &Widget::trayIconActivated);
    trayIcon->setVisible(true);
}

void Widget::checkDevice()
{
    myQQuickView *quickView = view();
    const QStringList names = quickView->appSettings()->productNames();
    hid.setDeviceList(readDevInfoList(QStringLiteral(":/DevInfo.ini"), names));
    hid.swichCurDevice(hid.currentDevice());
    quickView->syncFW();
}

void Widget::startUI()
{
    controler->setBusy(1);
    view()->initUI();
    QCoreApplication::postEvent(this, new UserEvent(UserEvent::kStartCode));
}

void Widget::customEvent(QEvent *event)
{
    // Type 1000 is the first user type: any library may post one, so only
    // our own event class is looked into.
    if (event->type() != UserEvent::kType)
        return;
    const auto *start = dynamic_cast<const UserEvent *>(event);
    if (!start || start->code != UserEvent::kStartCode)
        return;
    controler->setBusy(0);
    view()->runUI();
}

void Widget::trayIconActivated(QSystemTrayIcon::ActivationReason reason)
{
    if (reason != QSystemTrayIcon::DoubleClick)
        return;
    showNormal();
    raise();
    activateWindow();
}

void Widget::exitSYS()
{
    view()->closeUI();
}

void *Widget::keyboardHookCallback(uchar usage, uchar isDown, void *context)
{
    if (auto *widget = static_cast<Widget *>(context))
        widget->view()->detectKeyboard(isDown != 0, int(usage));
    return nullptr;
}

void *Widget::mouseHookCallback(uchar button, uchar isDown, int x, int y, void *context)
{
    if (auto *widget = static_cast<Widget *>(context))
        widget->view()->detectMouse(isDown != 0, uint(button), uint(x), uint(y));
    return nullptr;
}
