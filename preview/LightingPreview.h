#pragma once
// The preview engine as a QML type: steps the effect at the pace of the frames
// it draws (one wakeup per frame, which makes the steps due since the last
// one and draws them, rather than a wakeup per step and another per frame)
// and writes each key's colour into the key's legend item only when it
// changed since the last drawn frame, so an idle key costs nothing to draw.

#include "PreviewEngine.h"
#include "PreviewLegends.h"

#include <QColor>
#include <QElapsedTimer>
#include <QMetaProperty>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <vector>

class LightingPreview : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int count READ count NOTIFY ticked)
    Q_PROPERTY(int loopIndex READ loopIndex NOTIFY ticked)
    Q_PROPERTY(int effect READ effect NOTIFY effectChanged)
    Q_PROPERTY(int interval READ interval NOTIFY effectChanged)
    Q_PROPERTY(int keyCount READ keyCount NOTIFY keysChanged)

public:
    explicit LightingPreview(QObject *parent = nullptr);

    int count() const { return engine.count(); }
    int loopIndex() const { return engine.loopIndex(); }
    int effect() const { return engine.effect(); }
    // The effect's step in ms while it runs, else 0.
    int interval() const { return frameTimer.isActive() ? stepMs : 0; }
    int keyCount() const { return engine.keyCount(); }

    // Key model: five values per key in creation order (x, y, width, height,
    // matrix slot); rebuilds rows, scripts and wave pictures.
    Q_INVOKABLE void setKeys(const QVariantList &geometry);
    // The item that shows key k's colour (its "color" property is written).
    Q_INVOKABLE void setTarget(int key, QObject *item);
    // Or one layer that draws every legend.
    Q_INVOKABLE void setLegendLayer(PreviewLegends *layer);
    Q_INVOKABLE int keyOfSlot(int matrix) const { return engine.keyOfSlot(matrix); }

    // 21 values: seven colours of R, G, B.
    Q_INVOKABLE void setPalette(const QVariantList &rgb21);
    // Colour choice (7 "LOOP"), brightness level L, speed level V, direction D.
    Q_INVOKABLE void setChoices(int colourChoice, int brightnessLevel, int speedLevel, int direction);
    Q_INVOKABLE void setPicture(int n, const QVariantList &values);
    Q_INVOKABLE QVariantList picture(int n) const;

    Q_INVOKABLE void play(int index);
    // The stop, as play(-1), but without the static effect's slow step:
    // nothing runs while the picture cannot be seen.
    Q_INVOKABLE void pause();
    Q_INVOKABLE void keyDown(int matrix);
    // One step by hand (tests); the frames call the same.
    Q_INVOKABLE void tick();

    Q_INVOKABLE QColor keyColour(int key) const;
    Q_INVOKABLE QVariantList keyState(int key) const;
    Q_INVOKABLE QVariantList sweepScript() const;
    Q_INVOKABLE QVariantList wavePicture(int which) const;
    Q_INVOKABLE int rowOf(int key) const;
    // Colour writes to the targets since the last call (tests, benchmarks).
    Q_INVOKABLE int takeWrites();

    const preview::PreviewEngine &model() const { return engine; }

signals:
    void ticked();
    void effectChanged();
    void keysChanged();
    void tmrTrigged();
    void pictureChged();

private:
    struct Target
    {
        QPointer<QObject> item;
        QMetaProperty colour;
        preview::Rgba shown{-1, -1, -1, -1};
    };
    // Each frame while an effect moves: the steps due since the effect
    // started, then the keys that changed.
    void run(int ms);
    void frame();
    void requestFlush();
    void flush();

    preview::PreviewEngine engine;
    std::vector<Target> targets;
    QPointer<PreviewLegends> legends;
    QTimer frameTimer;
    QTimer flushTimer;             // a change outside the frames, within a frame period
    QElapsedTimer sincePlay;
    int stepMs = 0;
    qint64 stepsDone = 0;          // since the effect started
    bool inFrame = false;
    QElapsedTimer sinceFlush;
    int writes = 0;
};
