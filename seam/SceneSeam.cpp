/*
 * Each setter stores its value and emits its change signal through assign(). The engine finds this
 * instance through a dynamic property put on it by attachTo(). askSessionEnd() lets handlers of
 * sessionEnding() vote through holdSessionEnd() before it answers.
 */
#include "SceneSeam.h"

namespace {
constexpr const char *kEngineProperty = "korvanSceneSeam";

template <typename T, typename Signal>
void assign(SceneSeam *seam, T &field, const T &value, Signal changed)
{
    // An unchanged value emits nothing, so a binding that writes back the value it just read ends
    // there.
    if (field == value)
        return;
    field = value;
    emit (seam->*changed)();
}
} // namespace

SceneSeam::SceneSeam(QObject *parent) : QObject(parent) { }

void SceneSeam::attachTo(QObject *engine)
{
    // attachedTo() reads this property back; an engine that never had it set gives an invalid
    // variant, which converts to null.
    engine->setProperty(kEngineProperty, QVariant::fromValue(this));
}

SceneSeam *SceneSeam::attachedTo(const QObject *engine)
{
    return engine->property(kEngineProperty).value<SceneSeam *>();
}

void SceneSeam::setKeyboardStatusText(const QString &text) { assign(this, statusText, text, &SceneSeam::keyboardStatusTextChanged); }
void SceneSeam::setApplyResultText(const QString &text) { assign(this, resultText, text, &SceneSeam::applyResultTextChanged); }
void SceneSeam::setWindowShown(bool value) { assign(this, shown, value, &SceneSeam::windowShownChanged); }
void SceneSeam::setFocusFromKeyboard(bool value) { assign(this, keyboardFocus, value, &SceneSeam::focusFromKeyboardChanged); }
void SceneSeam::setCapturingKeys(bool value) { assign(this, capturing, value, &SceneSeam::capturingKeysChanged); }
void SceneSeam::setApplying(bool value) { assign(this, applyingNow, value, &SceneSeam::applyingChanged); }
void SceneSeam::setCanUndo(bool value) { assign(this, undoable, value, &SceneSeam::canUndoChanged); }

void SceneSeam::setAppProfiles(AppProfilesFace *face)
{
    if (profilesByApp == face)
        return;
    profilesByApp = face;
    emit appProfilesChanged();
}

bool SceneSeam::askSessionEnd()
{
    // Cleared first so a hold from an earlier ask does not carry over; directly connected handlers
    // run inside the emit and may set it before the return reads it.
    sessionHeld = false;
    emit sessionEnding();
    return !sessionHeld;
}
