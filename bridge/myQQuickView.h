#pragma once

#include "KeyTables.h"
#include "KeyboardPresence.h"
#include "LastFolder.h"
#include "ProfileHistory.h"
#include "StartupChoices.h"

#include <QList>
#include <QMap>
#include <QMutex>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QTimer>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <memory>

class Hid_Thread;
class DialogSeam;
class SceneSounds;
class AppSettingsStore;
class ProfileStore;
class MacroStore;
class UnsentAreas;
class ProfileWriter;
class SceneSeam;

// Carries every operation the scene calls (its "ui_View") and what the rest
// of the program asks of the stores. A thin face: the work lives in one
// small class per area. The scene itself, and the widget that draws it, come
// from the scene's library when the window is first shown (SceneSide.h).
class myQQuickView : public QObject
{
    Q_OBJECT
    // A click's commands are still on their way to the keyboard.
    Q_PROPERTY(bool applying READ applyInProgress NOTIFY applyingChanged)
    // The scene's edits of the current profile not applied yet, as the
    // pages name them ("COLOR (5), KEY (1)"); empty when there are none.
    Q_PROPERTY(QString pendingEdits READ pendingEdits WRITE setPendingEdits NOTIFY pendingEditsChanged)
    // Whether the keyboard is there, for the page area's notice.
    Q_PROPERTY(KeyboardPresence *keyboardPresence READ keyboardPresence CONSTANT)
    // "Start with the desktop" and the first-start guide's state.
    Q_PROPERTY(AutostartSetting *autostart READ autostart CONSTANT)
    Q_PROPERTY(GuideMarker *guide READ guide CONSTANT)
    // False while a write protects the scene: its widget takes no input.
    Q_PROPERTY(bool enabled READ isEnabled WRITE setEnabled NOTIFY enabledChanged)
public:
    // root is the run-time "modules" folder (relative paths resolve against the
    // working directory, which main makes the executable's folder).
    explicit myQQuickView(QObject *parent = nullptr, const QString &root = QStringLiteral("./modules"));
    ~myQQuickView() override;

    Hid_Thread *worker = nullptr;

    // Tests replace the platform dialogs; the view takes ownership.
    void setDialogs(DialogSeam *seam);

    // The run-time tree it reads (the program's "modules" folder).
    QString modulesRoot() const { return root; }
    // The folder of the settings, profiles and macros (see UserFiles.h).
    QString userFilesRoot() const { return userRoot; }
    quint8 layoutType() const { return kbLayoutType; }
    // HWDef.bin could not be read: no layout and no profiles until it is
    // installed again. The window says so.
    bool installationDamaged() const { return hwDefDamaged; }
    // Why the changes owed to the keyboard (unsent.bin) were set aside
    // unsent at start; empty when they were not. The window says so.
    QString unsentSetAside() const { return unsentForeign; }
    // The folder of the user's profiles when it takes no writes (empty when
    // it does): no change can be kept there.
    QString unwritableFolder() const;
    quint8 maxProfile() const { return profileCount; }
    const KeyNameMap &keyNames() const { return keyNameMap; }
    QStringList messageStrings() const { return messages; }
    // The current language's status lines by name (empty: English).
    QHash<QString, QString> statusTexts() const { return statusLines; }
    // The pages' names in the current language: "keys", "color", "backlighting".
    QHash<QString, QString> pageNames() const { return pages; }
    ProfileStore *profileStore() const { return profiles.get(); }
    AppSettingsStore *appSettings() const { return apSettings.get(); }
    // The scene's library gives them with the scene; until then no sound is asked for.
    void setSounds(SceneSounds *board) { sounds = board; }
    // The scene's root item once it is loaded (held weakly), else null.
    void setSceneRoot(QObject *root) { scene = root; }
    QObject *sceneRoot() const { return scene; }
    // A release, key or turn of the wheel in the scene: its pages count
    // their unapplied edits once the input pauses.
    void noteUserInput() { pendingRecount.start(); }
    // Every change of a profile and every switch go through it.
    ProfileWriter &profileWriter();
    QString pendingEdits() const { return pendingSummary; }
    KeyboardPresence *keyboardPresence() { return &presence; }
    // What the native side tells the scene and asks of it (Seam in QML).
    SceneSeam *seam() const { return sceneSeam.get(); }
    AutostartSetting *autostart() const { return autostartSetting.get(); }
    GuideMarker *guide() const { return guideMarker.get(); }
    bool isEnabled() const { return inputEnabled; }
    Q_INVOKABLE void setEnabled(bool enabled)
    {
        if (enabled == inputEnabled)
            return;
        inputEnabled = enabled;
        emit enabledChanged(enabled);
    }
    void setPendingEdits(const QString &summary)
    {
        if (summary == pendingSummary)
            return;
        pendingSummary = summary;
        emit pendingEditsChanged();
    }
    // Drops them, as "Discard" in the window's question does.
    void discardPendingEdits()
    {
        emit discardPendingRequested();
        setPendingEdits(QString());
    }

    // The listener's notification, delivered on the GUI thread.
    void storeLedFromDevice(const QVariantList &ledType);
    // Whether the window can be seen; lighting read while it cannot reaches
    // the pages when it can again.
    void setSceneShown(bool shown);
    // Any thread: a lighting state the keyboard announced. A keyboard can send
    // them far faster than anyone looks: only the latest counts, and it is
    // stored and shown at most once per kLedRefreshMs.
    void offerLedFromDevice(const QVariantList &ledType);
    static constexpr int kLedRefreshMs = 100;
    // The pages count their unapplied edits this long after the user's last
    // release, key or turn of the wheel.
    static constexpr int kPendingRecountMs = 250;
    // Queued calls of the scene's key and button handlers.
    void detectKeyboard(bool isDown, int usbCode);
    void detectMouse(bool isDown, uint buttonCode, uint x, uint y);
    // The language the settings hold, for the native side's texts before
    // the scene (which picks it itself) is built.
    void useStoredLanguage();
    // Rebuilds the key-name map from the key-code table.
    void rebuildKeyNames();
    // What the last firmware synchronisation read (0 before one worked).
    quint16 firmwareVersion() const { return fwVersion; }
    quint8 firmwareLayoutMode() const { return fwLayoutMode; }

signals:
    // For the session interface: the current profile was chosen (by the
    // scene or read from the keyboard), and a lighting state was stored in it
    // (applied here or announced by the keyboard).
    void currentProfileChanged(int index);
    void lightingStored();
    // The scene loaded another language pack: the native side's status
    // lines are told again in it.
    void statusTextsChanged();
    // The writer's operation began or ended.
    void applyingChanged();
    void pendingEditsChanged();
    void enabledChanged(bool enabled);
    // Someone outside the window (D-Bus, korvanctl) chose to drop the edits
    // not applied yet: the pages read the profile again.
    void discardPendingRequested();
    // A sentence for the window's result line (a profile saved to or loaded
    // from a file, or why not), in the scene's language.
    void resultText(const QString &text);
    // Taking back is possible or no longer possible.
    void undoAvailableChanged();
    // A profile file was put back as it was; the pages read it again.
    void profileRestored(int profile);

public slots:
    void syncFW();
    void syncLed();
    void initUI();
    void zzzMorvel();
    void runUI();
    // The scene's closing; it asks first about edits not applied yet.
    void closeUI();
    void setEnableAudio(bool isEnable);
    void playMedia_Index(uchar index);
    void playMedia_Background();
    void clearAllMedia();
    // Read-only: the sounds played since the last clearAllMedia(), for the scene's tests.
    QVariantList playedSounds() const;
    void saveApConfig(QVariantList apConfigs);
    QVariantList loadApConfig();
    void resetApconfig();
    QVariantList loadHWDef();
    QVariantList loadUsbStr();
    QVariantList loadUsbCode();
    bool getIsSkinShow();
    uchar getMaxProfile();
    void loadProfile(int profile);
    QVariant loadDefaultProfile(QString key);
    void saveProfile(int profile);
    void resetProfile(int profile);
    void loadMacroIniFromFile(QVariant name);
    void saveMacroIniToFile(QVariant name);
    void renameMacroIniFile(QVariant oldName, QVariant newName);
    QString getCustomFilePath();
    QVariantMap chkLanguages();
    // The name the language list shows for a pack: the language's own.
    QString languageName(QString langCode);
    QStringList getGlobalStrings(QString langCode);
    void initMacroIni(uchar maxMacro);
    QVariant createMacroIni();
    QVariant deleteMacroIni(QVariant name);
    QStringList getMacroIniNames();
    QVariant saveMacroIni(QVariant name, QStringList macros);
    QStringList loadMacroIni(QVariant name);
    QVariantList loadMacroIniConfig(QVariant name);
    void setMacroIniConfig(QVariant name, QVariantList config);
    QVariantList getKeydefine(QVariant matrixId);
    QList<uchar> macroIncode(QStringList macros, QVariant repeatTimes);
    void getComboKey(bool isRecovery);
    QVariant getCurrentKeyMatrix(uchar currentKey);
    QVariant getMacroRepeat(QVariant name);
    void ui_01H_SetReportRate(uchar rate);
    void ui_02H_SetKeyboardMode(uchar mode);
    void ui_04H_SetButtonSensitivity(uchar sens1);
    void ui_08H_SetLEDType(uchar type, uchar brightness, uchar speed, uchar direction,
                           uchar color, uchar bl0, uchar bl1);
    void ui_0C0DH_SetKeyMatrix(QVariantList src256);
    void ui_AAAAH_SetComboKeyMatrix(uchar keyID, uchar combokeycode0, uchar combokeycode1,
                                    bool isSave);
    void ui_10H_SetMacroKey(QVariant macroId, QVariant name);
    void ui_12H_SetUserPicture(uchar index, uchar option, QVariantList src384);
    void ui_13H_SetRecoveryData();
    void ui_21H_SetCurrentProfile(int profile);
    void ui_30H_SetColor(QVariantList src21);
    QString ui_80H_GetFWVersion();
    QVariant ui_80H_GetHWMode();
    QVariant ui_81H_GetReportRate();
    QVariant ui_82H_GetKeyboardMode();
    QVariant ui_84H_GetButtonSensitivity();
    QVariantList ui_88H_GetLEDType();
    QVariantList ui_8C8DH_GetKeyMatrix();
    QVariantList ui_92H_GetUserPicture(uchar index);
    QVariant ui_A1H_GetCurrentProfile();
    QVariantList ui_B0H_GetColor();

public:
    // Sends what earlier applies stored but could not deliver, profile by
    // profile, as one operation, then makes the current profile active again.
    // Called on a connection before anything is read back from the keyboard.
    void sendUnsent();
    UnsentAreas *unsentAreas() const { return unsent.get(); }
    // The scene's closing without the question: nobody may be there to answer.
    void closeUIWithoutAsking();

    // Takes back the newest change (a page's apply, "ALL SAVE", a reset or an
    // import) of any profile: its file as it was, and on the keyboard the
    // areas that differ, as one operation. False when there is none.
    bool undoLastChange();
    bool canUndo() const;
    // A click's commands are still on their way to the keyboard.
    bool applyInProgress() const;
    // Asks before "ALL RESET" puts the current profile's pages back to the
    // factory settings; true when the user goes ahead.
    Q_INVOKABLE bool confirmAllReset();
    // Edits not applied yet would be thrown away: those of the current
    // profile's pages and those of the program's options, each listed with
    // what changed ("COLOR (5 keys)"). 0 apply them, 1 discard them, 2 cancel
    // what was asked.
    Q_INVOKABLE int askPending(const QString &profileEdits, const QString &optionEdits = {});
    // The question's text for those edits.
    QString pendingQuestion(const QString &profileEdits, const QString &optionEdits) const;
    // A macro recording stops at this many steps: far more than a keyboard
    // slot plays (128 bytes), and a flooding input node cannot grow the list
    // without end. The page calls recordingFull() when it stops there.
    Q_INVOKABLE int recordStepLimit() const;
    Q_INVOKABLE void recordingFull();
    // The guide from its first step, asked for from the About dialog.
    void showGuide();
    // A native sentence from the language pack's [status] texts, else English.
    // %1.. are filled with values in one pass.
    QString statusText(const char *key, const char *english, const QStringList &values = {}) const;
    // The same for the scene: the names screen readers give its controls.
    Q_INVOKABLE QString statusText(const QString &key, const QString &english,
                                   const QStringList &values = {}) const;

private:
    // The window the dialogs belong to (the view's parent), or none.
    QWidget *dialogParent() const;
    // Where the profile and macro file dialogs start.
    LastFolder lastFolder() const;
    // Queued unless told otherwise: callers may be inside the scene's own calls.
    void invokeRoot(const char *function, const QVariantList &args = {},
                    Qt::ConnectionType type = Qt::QueuedConnection);
    Q_SLOT void takeOfferedLed();
    void refreshLed();

    QString root;
    QString userRoot;
    quint8 kbLayoutType = 0;
    bool hwDefDamaged = false;
    QString unsentForeign;
    quint8 profileCount = 0;
    quint16 fwVersion = 0;
    quint8 fwLayoutMode = 0;
    KeyNameMap keyNameMap;
    ComboKeyTable comboKeys;   // one table for the process: there is one view
    QStringList messages;
    QHash<QString, QString> statusLines;
    QHash<QString, QString> pages;
    QString pendingSummary;
    bool inputEnabled = true;
    std::unique_ptr<DialogSeam> dialogs;
    std::unique_ptr<SceneSeam> sceneSeam;
    std::unique_ptr<AutostartSetting> autostartSetting;
    std::unique_ptr<GuideMarker> guideMarker;
    KeyboardPresence presence;
    SceneSounds *sounds = nullptr;
    QPointer<QObject> scene;
    std::unique_ptr<AppSettingsStore> apSettings;
    std::unique_ptr<ProfileStore> profiles;
    std::unique_ptr<MacroStore> macros;
    std::unique_ptr<UnsentAreas> unsent;
    ProfileHistory history;
    std::unique_ptr<ProfileWriter> writer;

    bool sceneShown = true;
    bool lightingStale = false;   // stored while not shown, not read into the pages yet

    QMutex offerLock;            // guards the four below
    QVariantList offeredLed;
    bool hasOffer = false;
    bool offerQueued = false;    // a takeOfferedLed() is on its way to the GUI thread
    bool refreshArmed = false;   // the refresh timer will take the next offer
    QTimer ledRefresh;
    // After the user's input: the scene counts its unapplied edits again.
    QTimer pendingRecount;
};
