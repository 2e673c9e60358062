/*
 * Gathers a fixed list of the scene's properties into compact JSON. When the environment variable
 * names a file, a timer writes that JSON there every 100 ms through a save file, but only when it
 * differs from the last write that succeeded.
 */
#include "SceneProbe.h"

#include <QJsonDocument>
#include <QJSValue>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSaveFile>

namespace {

// objectName of the item (empty: the root) and the property, as "name.property".
const char *const kProbed[] = {
    ".visible", ".skin_No", ".isTw", ".globalSetting_fontFamily", ".globalSetting_size",
    ".globalSetting_color", ".animation_speed", ".isCustomBackground",
    "main_T8.curID", "main_T8.lastRequested", "main_T8.pendingCount", "firstStartGuide.visible",
    "undoLink.visible", "undoLink.x", "upItem.isGlobalSettingSelect", "upItem.y",
    "downItem.opacity", "downItem.y", "pageContainer.visible", "pageContainer.contentX",
    "_Menu_Func.currentIndex", "_Menu_Func.labels", "_Menu_Func.x", "_Menu_Prof.currentIndex",
    "globalPanel.visible", "globalPanel.contentX", ".focusFromKeyboard", ".capturingKeys",
    ".keyboardStatusText", ".applyResultText",
};

} // namespace

QByteArray SceneProbe::snapshot(QQuickItem *root)
{
    QJsonObject state;
    for (const char *entry : kProbed) {
        const QString key = QString::fromLatin1(entry);
        // For "main_T8.curID" the name is main_T8 and the property is curID; for ".visible" the
        // name is empty, so the root is read.
        const QString name = key.section(QLatin1Char('.'), 0, 0);
        const QByteArray property = key.section(QLatin1Char('.'), 1).toLatin1();
        QObject *item = name.isEmpty() ? root : root->findChild<QObject *>(name);
        // An item that is not found is left out of the JSON rather than written as null.
        if (!item)
            continue;
        QVariant value = item->property(property.constData());
        if (value.canConvert<QJSValue>())
            value = value.value<QJSValue>().toVariant();
        // A colour is turned into its string form first, so the JSON holds text.
        if (value.metaType().id() == QMetaType::QColor)
            value = value.toString();
        // Properties of the root are keyed by the property alone, such as "visible"; all others
        // are keyed by the whole entry.
        state.insert(name.isEmpty() ? QString::fromLatin1(property) : key, QJsonValue::fromVariant(value));
    }
    // The objectName of the item with the keyboard focus, empty for none.
    QQuickItem *focused = root->window() ? root->window()->activeFocusItem() : nullptr;
    state.insert(QStringLiteral("focus"), focused ? focused->objectName() : QString());
    return QJsonDocument(state).toJson(QJsonDocument::Compact);
}

void SceneProbe::attachIfRequested(QQuickItem *root)
{
    const QString file = qEnvironmentVariable("KORVAN_SCENE_PROBE");
    if (root && !file.isEmpty())
        new SceneProbe(root, file);
}

// Parented to root, so the probe and its timer are destroyed along with the scene.
SceneProbe::SceneProbe(QQuickItem *root, const QString &file) : QObject(root), root(root), file(file)
{
    connect(&timer, &QTimer::timeout, this, &SceneProbe::write);
    timer.start(100);
}

void SceneProbe::write()
{
    if (!root)
        return;
    const QByteArray state = snapshot(root);
    // Unchanged state is not written again, so the file changes only when the scene does.
    if (state == last)
        return;
    QSaveFile out(file);
    // last is set only after the whole line is written and committed, so a failed write is tried
    // again on the next tick.
    if (out.open(QIODevice::WriteOnly) && out.write(state + '\n') == state.size() + 1 && out.commit())
        last = state;
}
