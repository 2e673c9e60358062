#include "Widget.h"

#include "AboutDialog.h"
#include "AppIcon.h"
#include "AppSettingsStore.h"
#include "DeviceChangeWatcher.h"
#include "ProfileWriter.h"
#include "ResultLine.h"
#include "SceneSeam.h"
#include "SceneOpening.h"
#include "SceneSide.h"
#include "SessionEnd.h"
#include "Shortcuts.h"
#include "StatusLine.h"
#include "TrayMenu.h"
#include "UdevRule.h"
#include "myQQuickView.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDebug>
#include <QSessionManager>

Widget::Widget(const QString &modulesRoot, Scene scene) : QWidget(nullptr)
{
    hid.owner = this;

    AppIcon icon(modulesRoot + QStringLiteral("/img/skin1/logo.ico"));
    setObjectName(QStringLiteral("Widget"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setStyleSheet(QStringLiteral("background:transparent;"));
    quickView = new myQQuickView(this, modulesRoot);
    quickView->setObjectName(QStringLiteral("ui_View"));
    setWindowTitle(quickView->appSettings()->windowTitle());
    quickView->worker = &hid;
    opening = new SceneOpening(this, quickView, &hid, this);
    // The tray and the status speak the stored language before the scene does.
    if (scene == Scene::WhenShown)
        quickView->useStoredLanguage();
    else
        opening->beforeShow();

    // The listener runs on a pool thread; the profile settings belong to the GUI
    // thread, where the view stores the latest state it was offered.
    hid.setLightingSink([view = quickView](const QVariantList &ledType) {
        view->offerLedFromDevice(ledType);
    });

    // A keyboard that could not be opened (a brief failure, a permission
    // being set up) is looked for again after the same delay as after a
    // device event, so the link comes back by itself.
    hid.setRescanSink([this] {
        QMetaObject::invokeMethod(&deviceTimer, qOverload<>(&QTimer::start), Qt::QueuedConnection);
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

    setupTray(icon.take());
    connect(quickView, &myQQuickView::statusTextsChanged, this, [this] { showStatus(status); });
    auto *result = new ResultLine(quickView, kApplyResultMs, this);
    connect(&quickView->profileWriter(), &ProfileWriter::finished, result,
            [this, result](const WriteOutcome &outcome) { result->showOutcome(outcome, status.state); });
    connect(quickView, &myQQuickView::resultText, result, &ResultLine::show);
    connect(quickView->seam(), &SceneSeam::aboutRequested, this, &Widget::showAbout);
    auto *shortcuts = new Shortcuts(quickView, this);
    connect(shortcuts, &Shortcuts::aboutRequested, this, &Widget::showAbout);
    connect(shortcuts, &Shortcuts::profileRequested, this, &Widget::requestProfile);
    connect(qApp, &QGuiApplication::commitDataRequest, this,
            [this](QSessionManager &manager) { settleForSessionEnd(manager, view(), kSessionEndWaitMs); });
}

Widget::~Widget()
{
    hid.setRescanSink(nullptr);
    hid.stopListener();
}

SceneSide *Widget::sceneSide() const
{
    return opening->sceneSide();
}

void Widget::setupTray(const QIcon &icon)
{
    trayIcon = new QSystemTrayIcon(this);
    auto *menu = new TrayMenu(view(), this);
    connect(menu, &TrayMenu::showRequested, this, &Widget::bringToFront);
    connect(menu, &TrayMenu::profileRequested, this, &Widget::requestProfile);
    connect(menu, &TrayMenu::aboutRequested, this, &Widget::showAbout);
    connect(menu, &TrayMenu::quitRequested, this, &Widget::exitSYS);
    trayIcon->setContextMenu(menu);
    trayIcon->setToolTip(status.toolTip());
    trayIcon->setIcon(icon);
    // The task bar, Alt+Tab and the dialogs show it too.
    setWindowIcon(icon);
    QApplication::setWindowIcon(icon);
    connect(trayIcon, &QSystemTrayIcon::activated, this, &Widget::trayIconActivated);
    trayIcon->setVisible(true);
}

void Widget::selectProfile(int index)
{
    // As a click on the profile menu: the menu shows it, the pages re-read.
    // Without a scene there is nothing to show: the keyboard takes it.
    if (view()->sceneRoot()) {
        emit view()->seam()->profileSelected(index);
        return;
    }
    view()->ui_21H_SetCurrentProfile(index);
    view()->syncLed();
}

void Widget::requestProfile(int index)
{
    if (view()->sceneRoot())
        emit view()->seam()->profileRequested(index);
    else
        selectProfile(index);
}

void Widget::closeEvent(QCloseEvent *event)
{
    // The window manager's close (Alt+F4) goes the way of the × button: the
    // question first, then the closing animation, which closes for real.
    if (event->spontaneous()) {
        event->ignore();
        exitSYS();
        return;
    }
    QWidget::closeEvent(event);
}

void Widget::showAbout()
{
    if (!about) {
        auto *dialog = new AboutDialog(aboutFacts(*view(), status), view()->statusTexts());
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        // Over the middle of the window, as its own dialogs are.
        dialog->adjustSize();
        if (isVisible())
            dialog->move(frameGeometry().center() - dialog->rect().center());
        about = dialog;
        connect(dialog, &AboutDialog::guideRequested, this, [this] {
            bringToFront();
            view()->showGuide();
        });
    }
    about->show();
    about->raise();
    about->activateWindow();
}

void Widget::checkDevice()
{
    myQQuickView *quickView = view();
    const QStringList names = quickView->appSettings()->productNames();
    hid.setDeviceList(readDevInfoList(QStringLiteral(":/DevInfo.ini"), names));
    // Before the listener and the queries: a failed open clears the path it
    // tried, and with it the difference between "gone" and "not allowed".
    const QList<DeviceEntry> table = hid.deviceTable();
    const uint index = hid.currentDevice();
    const KeyboardStatus found = probeKeyboard(index < uint(table.size()) ? &table.at(int(index)) : nullptr);
    hid.swichCurDevice(hid.currentDevice());
    // The keyboard says which profile it is on first (a failed query keeps
    // the one shown). Then what was applied while it was away goes out, each
    // profile to its own: the lighting read after that would otherwise
    // store the keyboard's old values over it.
    quickView->syncFW();
    if (found.state == KeyboardStatus::State::Connected)
        quickView->sendUnsent();
    showStatus(found);
}

void Widget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    tellSceneWhetherShown();
}

void Widget::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    tellSceneWhetherShown();
}

void Widget::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    if (isVisible() && !isMinimized())
        opening->beforeShow();
    tellSceneWhetherShown();
}

// The preview's timer runs only while the picture can be seen.
void Widget::tellSceneWhetherShown()
{
    const bool shown = isVisible() && !isMinimized();
    view()->seam()->setWindowShown(shown);
    view()->setSceneShown(shown);
}

void Widget::showStatus(const KeyboardStatus &found)
{
    // The window and the tray speak the scene's language; the log stays English.
    const FileTrouble files{view()->installationDamaged(), view()->unwritableFolder(), view()->unsentSetAside()};
    const StatusLines shown = composeStatus(found, inputStatus, files, view()->statusTexts());
    trayIcon->setToolTip(shown.toolTip);
    using Absence = KeyboardPresence::Absence;
    if (found.state == KeyboardStatus::State::NotFound)
        view()->keyboardPresence()->set(Absence::NotFound);
    else if (found.state == KeyboardStatus::State::NotAccessible)
        view()->keyboardPresence()->set(Absence::NotAccessible, found.error, udevrule::programFixCommand());
    else
        view()->keyboardPresence()->set(Absence::None);
    // The scene shows the line only while it is not empty.
    view()->seam()->setKeyboardStatusText(shown.line);
    // Every scan reports, the log only tells the changes.
    const bool changed = found != status;
    if (changed)
        qInfo().noquote() << found.text();
    status = found;
    if (changed)
        emit keyboardStatusChanged();
}

void Widget::showInputSourceStatus(const InputSourceStatus &input)
{
    if (input.text() != inputStatus.text())
        qInfo().noquote() << input.text();
    inputStatus = input;
    showStatus(status);
}

void Widget::startUI()
{
    opening->start();
}

// Minimised where no tray holds the program, the window waits for its scene
// until it is restored.
void Widget::setVisible(bool visible)
{
    // Without its scene the window would be an empty frame: it stays hidden.
    if (visible && !(windowState() & Qt::WindowMinimized) && !opening->beforeShow())
        return;
    QWidget::setVisible(visible);
}

void Widget::trayIconActivated(QSystemTrayIcon::ActivationReason reason)
{
    // Status notifier hosts (most desktops today) report every activation as
    // a single Trigger and never a double click.
    if (reason != QSystemTrayIcon::DoubleClick && reason != QSystemTrayIcon::Trigger)
        return;
    bringToFront();
}

void Widget::bringToFront()
{
    showNormal();
    raise();
    activateWindow();
}

void Widget::exitSYS()
{
    if (!opening->endIfNeverBuilt())
        view()->closeUI();
}

void Widget::closeWithoutAsking()
{
    if (!opening->endIfNeverBuilt())
        view()->closeUIWithoutAsking();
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
