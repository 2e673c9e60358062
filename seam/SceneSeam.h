#pragma once

#include "AppProfilesFace.h"

#include <QObject>
#include <QPointer>
#include <QString>

// What the native side and the scene say to each other, beside the designed
// entry points (initUI, run, close, ...). The native side sets the
// properties and emits the requests; main.qml binds to the first and handles
// the second in one Connections. A misspelt name fails the scene's lint
// instead of doing nothing at run time. The scene knows it as the singleton
// Seam (SeamTypes.h), from the scene's library.
class SceneSeam : public QObject
{
    Q_OBJECT
    // The keyboard's status line; empty while it is connected.
    Q_PROPERTY(QString keyboardStatusText READ keyboardStatusText WRITE setKeyboardStatusText NOTIFY keyboardStatusTextChanged)
    // Where the last change went, for a few seconds.
    Q_PROPERTY(QString applyResultText READ applyResultText WRITE setApplyResultText NOTIFY applyResultTextChanged)
    // The window is on screen (not hidden, not minimised).
    Q_PROPERTY(bool windowShown READ windowShown WRITE setWindowShown NOTIFY windowShownChanged)
    // The focus last moved by keyboard, not by a click: rings show only then.
    Q_PROPERTY(bool focusFromKeyboard READ focusFromKeyboard WRITE setFocusFromKeyboard NOTIFY focusFromKeyboardChanged)
    // Set by the scene: a macro records or a key is captured, so every key
    // is the user's and no shortcut acts.
    Q_PROPERTY(bool capturingKeys READ capturingKeys WRITE setCapturingKeys NOTIFY capturingKeysChanged)
    // A change's commands are still on their way to the keyboard.
    Q_PROPERTY(bool applying READ applying WRITE setApplying NOTIFY applyingChanged)
    // A change can be taken back.
    Q_PROPERTY(bool canUndo READ canUndo WRITE setCanUndo NOTIFY canUndoChanged)
    // Profiles by application; null where the program runs without them.
    Q_PROPERTY(AppProfilesFace *appProfiles READ appProfiles NOTIFY appProfilesChanged)
public:
    explicit SceneSeam(QObject *parent);

    // The scene's engine takes this instance as its Seam (seamOf()).
    void attachTo(QObject *engine);
    // The instance attached to an engine, else null.
    static SceneSeam *attachedTo(const QObject *engine);

    QString keyboardStatusText() const { return statusText; }
    void setKeyboardStatusText(const QString &text);
    QString applyResultText() const { return resultText; }
    void setApplyResultText(const QString &text);
    bool windowShown() const { return shown; }
    void setWindowShown(bool value);
    bool focusFromKeyboard() const { return keyboardFocus; }
    void setFocusFromKeyboard(bool value);
    bool capturingKeys() const { return capturing; }
    void setCapturingKeys(bool value);
    bool applying() const { return applyingNow; }
    void setApplying(bool value);
    bool canUndo() const { return undoable; }
    void setCanUndo(bool value);
    AppProfilesFace *appProfiles() const { return profilesByApp; }
    void setAppProfiles(AppProfilesFace *face);

    // Asks the scene whether the session may end: it settles its edits (and
    // may ask the user). True when no scene holds it back.
    bool askSessionEnd();
    // The scene's answer while sessionEnding() is handled.
    Q_INVOKABLE void holdSessionEnd() { sessionHeld = true; }
    // The scene's requests: take back the newest change ("Undo" beside the
    // result line), show the About dialog.
    Q_INVOKABLE void requestUndo() { emit undoRequested(); }
    Q_INVOKABLE void requestAbout() { emit aboutRequested(); }

signals:
    void keyboardStatusTextChanged();
    void applyResultTextChanged();
    void windowShownChanged();
    void focusFromKeyboardChanged();
    void capturingKeysChanged();
    void applyingChanged();
    void canUndoChanged();
    void appProfilesChanged();

    // Show profile `index` as a click on its menu entry does, without asking.
    void profileSelected(int index);
    // The user picked profile `index` outside the scene (tray, Ctrl+1..9,
    // D-Bus): as a click, so edits not applied yet are asked about first.
    void profileRequested(int index);
    // Ctrl+S: "ALL SAVE" where its button can be clicked.
    void saveAllRequested();
    // Esc: the scene closes what is open, innermost first.
    void escapePressed();
    // The key matrix was replaced from outside the window: the key page reads it again.
    void keyMatrixReplaced();
    // After the user's input: the pages count their unapplied edits again.
    void pendingRecountDue();
    // The first-start guide, once the opening has ended.
    void guideRequested();
    // Ending without the question: nobody may be there to answer.
    void closeWithoutAskingRequested();
    // The session ends: call holdSessionEnd() to keep it.
    void sessionEnding();
    void undoRequested();
    void aboutRequested();

private:
    QString statusText;
    QString resultText;
    bool shown = true;
    bool keyboardFocus = false;
    bool capturing = false;
    bool applyingNow = false;
    bool undoable = false;
    QPointer<AppProfilesFace> profilesByApp;
    bool sessionHeld = false;
};
