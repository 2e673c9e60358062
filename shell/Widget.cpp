#include "Widget.h"

#include "ProfileWriter.h"

#include "AboutDialog.h"
#include "Diagnostics.h"
#include "ApplyResult.h"
#include "SceneKeyFilter.h"
#include "Shortcuts.h"
#include "StatusLine.h"
#include "TrayMenu.h"

#include "AppSettingsStore.h"
#include "DeviceChangeWatcher.h"
#include "ProfileStore.h"
#include "UserEvent.h"
#include "Ui_Controler.h"
#include "myQQuickView.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QSessionManager>
#include <QDebug>
#include <QFileInfo>
#include <QIcon>
#include <QImageReader>
#include <QQuickWindow>
#include <QQuickItem>

#include <future>

namespace {
// Every size an icon file holds, decoded (seven sizes of the logo, some
// milliseconds: done on another core while the scene is made).
QList<QImage> readIconImages(const QString &path)
{
    QList<QImage> images;
    QImageReader reader(path);
    do {
        const QImage image = reader.read();
        if (!image.isNull())
            images << image;
    } while (reader.jumpToNextImage());
    return images;
}
}

Widget::Widget(const QString &modulesRoot) : QWidget(nullptr)
{
    hid.owner = this;

    auto iconImages = std::async(std::launch::async, readIconImages,
                                 modulesRoot + QStringLiteral("/img/skin1/logo.ico"));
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
        QMetaObject::invokeMethod(&deviceTimer, "start", Qt::QueuedConnection);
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

    QIcon icon;
    for (const QImage &image : iconImages.get())
        icon.addPixmap(QPixmap::fromImage(image));
    setupTray(icon);
    connect(quickView, &myQQuickView::statusTextsChanged, this, [this] { showStatus(status); });
    connect(&quickView->profileWriter(), &ProfileWriter::finished, this, &Widget::showOutcome);
    connect(quickView, &myQQuickView::resultText, this, &Widget::showResultLine);
    connect(quickView, &myQQuickView::aboutRequested, this, &Widget::showAbout);
    auto *shortcuts = new Shortcuts(quickView, this);
    connect(shortcuts, &Shortcuts::aboutRequested, this, &Widget::showAbout);
    connect(shortcuts, &Shortcuts::profileRequested, this, &Widget::requestProfile);
    connect(qApp, &QGuiApplication::commitDataRequest, this, &Widget::commitSession);
    // The widget hands the scene's window every key and click, Tab included.
    quickView->quickWindow()->installEventFilter(new SceneKeyFilter(quickView, this));
    resultTimer.setSingleShot(true);
    resultTimer.setInterval(kApplyResultMs);
    connect(&resultTimer, &QTimer::timeout, this, [this] {
        if (QQuickItem *scene = view()->rootObject())
            scene->setProperty("applyResultText", QString());
    });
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
    QQuickItem *root = view()->rootObject();
    QObject *menu = root ? root->findChild<QObject *>(QStringLiteral("_Menu_Prof")) : nullptr;
    QObject *model = root ? root->findChild<QObject *>(QStringLiteral("main_T8")) : nullptr;
    if (menu && model) {
        menu->setProperty("currentIndex", index);
        QMetaObject::invokeMethod(model, "switchProfile", Q_ARG(QVariant, index));
    } else {
        view()->ui_21H_SetCurrentProfile(index);
        view()->syncLed();
    }
}

void Widget::requestProfile(int index)
{
    QQuickItem *root = view()->rootObject();
    QObject *model = root ? root->findChild<QObject *>(QStringLiteral("main_T8")) : nullptr;
    if (model)
        QMetaObject::invokeMethod(model, "requestProfile", Q_ARG(QVariant, index));
    else
        selectProfile(index);
}

void Widget::commitSession(QSessionManager &manager)
{
    QQuickItem *root = view()->rootObject();
    // Without the right to ask, the session ends as it would have anyway.
    if (!root || !manager.allowsInteraction())
        return;
    QVariant mayEnd = true;
    QMetaObject::invokeMethod(root, "settleAll", Q_RETURN_ARG(QVariant, mayEnd));
    manager.release();
    if (!mayEnd.toBool()) {
        manager.cancel();
        return;
    }
    // What was just applied reaches the keyboard before the session ends:
    // until the writer has settled, 3 s at most.
    if (!view()->applyInProgress())
        return;
    QEventLoop settled;
    connect(view(), &myQQuickView::applyingChanged, &settled, &QEventLoop::quit);
    QTimer::singleShot(kSessionEndWaitMs, &settled, &QEventLoop::quit);
    settled.exec();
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
    AboutDialog::Facts facts;
    facts.programVersion = QCoreApplication::applicationVersion();
    facts.firmwareVersion = view()->firmwareVersion();
    facts.layoutMode = view()->firmwareLayoutMode();
    const QHash<QString, QString> translated = view()->statusTexts();
    facts.keyboardStatus = status.text(translated);
    facts.userFiles = QFileInfo(view()->userFilesRoot()).absoluteFilePath();
    const QString readme = QCoreApplication::applicationDirPath() + QStringLiteral("/README.md");
    if (QFileInfo::exists(readme))
        facts.readme = readme;
    facts.diagnostics = [this] { return diagnosticsText(status); };
    if (!about) {
        auto *dialog = new AboutDialog(facts, translated);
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
    if (event->type() == QEvent::WindowStateChange)
        tellSceneWhetherShown();
}

// The preview's timer runs only while the picture can be seen.
void Widget::tellSceneWhetherShown()
{
    const bool shown = isVisible() && !isMinimized();
    if (QQuickItem *scene = view()->rootObject())
        scene->setProperty("windowShown", shown);
    view()->setSceneShown(shown);
}

void Widget::showOutcome(const WriteOutcome &outcome)
{
    const QString english = outcomeText(outcome, status.state);
    if (english.isEmpty())
        return;
    qInfo().noquote() << english;
    showResultLine(outcomeText(outcome, status.state, view()->statusTexts(), view()->pageNames()));
}

void Widget::showResultLine(const QString &text)
{
    // Cleared first: the same sentence twice (two applies, Ctrl+Z twice with
    // nothing to undo) is a change the scene tells screen readers again.
    if (QQuickItem *scene = view()->rootObject()) {
        scene->setProperty("applyResultText", QString());
        scene->setProperty("applyResultText", text);
    }
    resultTimer.start();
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
        view()->keyboardPresence()->set(Absence::NotAccessible, found.error, KeyboardStatus::udevCommand());
    else
        view()->keyboardPresence()->set(Absence::None);
    // The scene shows the line only while it is not empty.
    if (QQuickItem *scene = view()->rootObject())
        scene->setProperty("keyboardStatusText", shown.line);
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
