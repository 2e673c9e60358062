#pragma once

#include "Hid_Thread.h"
#include "InputSourceStatus.h"
#include "KeyboardStatus.h"

#include <QSystemTrayIcon>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>

class myQQuickView;
class DeviceChangeWatcher;
class SceneOpening;
class SceneSide;

// The one top-level window: frameless and translucent, holding the view and,
// once built, the scene (SceneOpening), with
// the tray icon, the device-check timer and the link to the keyboard. The
// tray's menu, the keys, the result line and the session's end are rooms of
// their own (TrayMenu, Shortcuts, ResultLine, SessionEnd) that it wires.
class Widget : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kDeviceCheckDelayMs = 2048;
    static constexpr int kApplyResultMs = 6000;
    // How long a session's end waits for what was just applied.
    static constexpr int kSessionEndWaitMs = 3000;

    // When the scene is built: at once, or when the window is first shown
    // (started hidden in the tray, the program runs its tray, D-Bus service,
    // link and key capture without it).
    enum class Scene { AtOnce, WhenShown };

    explicit Widget(const QString &modulesRoot = QStringLiteral("./modules"), Scene scene = Scene::AtOnce);
    ~Widget() override;

    // The scene's opening: now, or once the scene is built.
    void startUI();
    SceneOpening *sceneOpening() const { return opening; }
    void setVisible(bool visible) override;
    // Shown normal, on top and active, from the tray or from a later start.
    void bringToFront();

    // Hook callbacks; context is the Widget they were registered with.
    static void *keyboardHookCallback(uchar usage, uchar isDown, void *context);
    static void *mouseHookCallback(uchar button, uchar isDown, int x, int y, void *context);

    Hid_Thread &link() { return hid; }
    // The scene's side once its library is loaded, else null.
    SceneSide *sceneSide() const;
    myQQuickView *view() const { return quickView; }
    QSystemTrayIcon *tray() const { return trayIcon; }
    QTimer &deviceCheckTimer() { return deviceTimer; }
    DeviceChangeWatcher *deviceChanges() const { return deviceWatcher; }
    // What the last scan found.
    const KeyboardStatus &keyboardStatus() const { return status; }
    // As a click on the profile menu: the scene shows it and the keyboard takes it.
    void selectProfile(int index);
    // A profile the user picked outside the scene (tray, Ctrl+1..9): as a
    // click on its entry, so edits not applied yet are asked about first.
    void requestProfile(int index);
    // The About dialog, one at a time.
    void showAbout();
    // Which source feeds the key capture; shown beside the keyboard's status.
    void showInputSourceStatus(const InputSourceStatus &input);

signals:
    // A scan found something else than the one before.
    void keyboardStatusChanged();

public slots:
    void checkDevice();
    void trayIconActivated(QSystemTrayIcon::ActivationReason reason);
    void exitSYS();
    // Ending on a signal: nobody may be there to answer a question.
    void closeWithoutAsking();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // The icon with its TrayMenu.
    void setupTray(const QIcon &icon);
    void tellSceneWhetherShown();
    void showStatus(const KeyboardStatus &found);

    QTimer deviceTimer;
    myQQuickView *quickView = nullptr;
    Hid_Thread hid;
    QSystemTrayIcon *trayIcon = nullptr;
    DeviceChangeWatcher *deviceWatcher = nullptr;
    KeyboardStatus status;
    InputSourceStatus inputStatus;
    QPointer<QDialog> about;
    SceneOpening *opening = nullptr;
};
