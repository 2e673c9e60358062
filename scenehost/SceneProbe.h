#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

class QQuickItem;

// A window into the running scene for end-to-end tests: while the variable
// KORVAN_SCENE_PROBE names a file, the scene's navigation and look state is
// written there as JSON every 100 ms (replaced whole, never half-written).
// Without the variable nothing is created.
class SceneProbe : public QObject
{
    Q_OBJECT
public:
    // Starts a probe for the scene under root when the variable is set.
    static void attachIfRequested(QQuickItem *root);

    // The state as written: a fixed list of the scene's own properties.
    static QByteArray snapshot(QQuickItem *root);

private:
    SceneProbe(QQuickItem *root, const QString &file);
    void write();

    QPointer<QQuickItem> root;
    QString file;
    QByteArray last;
    QTimer timer;
};
