#include "LightingPreview.h"

#include <algorithm>

namespace {

// Frames are drawn at most this often (25 per second); faster steps are made
// in batches, one batch per frame. Each frame re-blends the changed keys under
// the software renderer, so the frame rate is what the preview costs.
constexpr int kFrameMs = 40;
// After a stall (the event loop held by a transfer) the steps missed are not
// all made up: an effect goes on from where it was, as a timer would.
constexpr int kMostBehindMs = 100;
} // namespace

LightingPreview::LightingPreview(QObject *parent) : QObject(parent)
{
    frameTimer.setTimerType(Qt::PreciseTimer);
    connect(&frameTimer, &QTimer::timeout, this, &LightingPreview::frame);
    flushTimer.setSingleShot(true);
    connect(&flushTimer, &QTimer::timeout, this, &LightingPreview::flush);
}

void LightingPreview::run(int ms)
{
    stepMs = ms;
    stepsDone = 0;
    sincePlay.start();
    if (stepMs > 0)
        frameTimer.start(std::max(stepMs, kFrameMs));
    else
        frameTimer.stop();
}

void LightingPreview::frame()
{
    if (stepMs <= 0)
        return;
    // A step as long as a frame or longer is this frame's one step, whatever
    // the timer's jitter; shorter ones are counted by the clock.
    const qint64 due = stepMs >= kFrameMs ? stepsDone + 1 : sincePlay.elapsed() / stepMs;
    if (due - stepsDone > kMostBehindMs / stepMs + 1)
        stepsDone = due - 1;
    // One drawing after all of this frame's steps.
    inFrame = true;
    while (stepsDone < due) {
        ++stepsDone;
        tick();
    }
    inFrame = false;
    flushTimer.stop();
    flush();
}

void LightingPreview::setKeys(const QVariantList &geometry)
{
    std::vector<preview::KeyGeometry> keys;
    for (int i = 0; i + 4 < geometry.size(); i += 5)
        keys.push_back({geometry[i].toInt(), geometry[i + 1].toInt(), geometry[i + 2].toInt(),
                        geometry[i + 3].toInt(), geometry[i + 4].toInt()});
    engine.setKeys(keys);
    targets.resize(size_t(engine.keyCount()));
    for (Target &t : targets)
        t.shown = {-1, -1, -1, -1};
    emit keysChanged();
    requestFlush();
}

void LightingPreview::setTarget(int key, QObject *item)
{
    if (key < 0 || key >= int(targets.size()))
        return;
    Target &t = targets[size_t(key)];
    t.item = item;
    t.colour = QMetaProperty();
    t.shown = {-1, -1, -1, -1};
    if (item) {
        const int index = item->metaObject()->indexOfProperty("color");
        if (index >= 0)
            t.colour = item->metaObject()->property(index);
    }
    requestFlush();
}

void LightingPreview::setLegendLayer(PreviewLegends *layer)
{
    legends = layer;
    for (Target &t : targets)
        t.shown = {-1, -1, -1, -1};
    requestFlush();
}

void LightingPreview::setPalette(const QVariantList &rgb21)
{
    std::array<preview::Rgb, 7> colours = engine.colours();
    for (int i = 0; i < 7 && 3 * i + 2 < rgb21.size(); ++i)
        colours[size_t(i)] = {rgb21[3 * i].toInt(), rgb21[3 * i + 1].toInt(), rgb21[3 * i + 2].toInt()};
    engine.setPalette(colours);
    requestFlush();
}

void LightingPreview::setChoices(int colourChoice, int brightnessLevel, int speedLevel, int direction)
{
    engine.setColourChoice(colourChoice);
    engine.setBrightnessLevel(brightnessLevel);
    engine.setSpeedLevel(speedLevel);
    engine.setDirection(direction);
    // A new speed takes effect at once; the effect itself goes on.
    if (stepMs > 0 && engine.interval() != stepMs) {
        run(engine.interval());
        emit effectChanged();
    }
    requestFlush();
}

void LightingPreview::setPicture(int n, const QVariantList &values)
{
    std::vector<int> v;
    v.reserve(size_t(values.size()));
    for (const QVariant &x : values)
        v.push_back(x.toInt());
    engine.setPicture(n, v);
    emit pictureChged();
    requestFlush();
}

QVariantList LightingPreview::picture(int n) const
{
    QVariantList out;
    if (n < 0 || n > 4)
        return out;
    const std::vector<int> &p = engine.picture(n);
    out.reserve(int(p.size()));
    for (int v : p)
        out.append(v);
    return out;
}

void LightingPreview::play(int index)
{
    const int ms = engine.play(index);
    run(ms);
    if (index == preview::ColourCycle || index == preview::Wave || index == preview::Wave2)
        emit pictureChged();
    emit effectChanged();
    emit ticked();
    requestFlush();
}

void LightingPreview::pause()
{
    engine.play(-1);
    run(0);
    // What is drawn now goes out with the next frame, then nothing runs.
    requestFlush();
    emit effectChanged();
}

void LightingPreview::keyDown(int matrix)
{
    engine.keyDown(matrix);
    requestFlush();
}

void LightingPreview::tick()
{
    emit tmrTrigged();
    engine.tick();
    emit ticked();
    requestFlush();
}

// Within a frame period a change waits for the next frame: the effect's, or
// one of its own when no effect moves.
void LightingPreview::requestFlush()
{
    if (inFrame || flushTimer.isActive())
        return;
    const qint64 since = sinceFlush.isValid() ? sinceFlush.elapsed() : kFrameMs;
    if (since >= kFrameMs)
        flush();
    else if (!frameTimer.isActive() || frameTimer.remainingTime() > kFrameMs - since)
        flushTimer.start(int(kFrameMs - since));
}

void LightingPreview::flush()
{
    sinceFlush.start();
    for (int k = 0; k < int(targets.size()); ++k) {
        Target &t = targets[size_t(k)];
        const bool toItem = t.item && t.colour.isValid();
        if (!toItem && !legends)
            continue;
        const preview::Rgba c = engine.keyColour(k);
        if (c == t.shown)
            continue;
        t.shown = c;
        const QColor colour(c.r, c.g, c.b, c.a);
        if (toItem)
            t.colour.write(t.item, colour);
        if (legends)
            legends->setKeyColour(k, colour);
        ++writes;
    }
}

QColor LightingPreview::keyColour(int key) const
{
    const preview::Rgba c = engine.keyColour(key);
    return QColor(c.r, c.g, c.b, c.a);
}

QVariantList LightingPreview::keyState(int key) const
{
    if (key < 0 || key >= engine.keyCount())
        return {};
    const preview::KeyState &s = engine.keyState(key);
    return {s.r, s.g, s.b, s.alpha};
}

QVariantList LightingPreview::sweepScript() const
{
    QVariantList out;
    for (int v : engine.sweepScript())
        out.append(v);
    return out;
}

QVariantList LightingPreview::wavePicture(int which) const
{
    QVariantList out;
    for (int v : engine.wavePicture(which))
        out.append(v);
    return out;
}

int LightingPreview::rowOf(int key) const
{
    return (key >= 0 && key < engine.keyCount()) ? engine.rowOf(key) : -1;
}

int LightingPreview::takeWrites()
{
    const int n = writes;
    writes = 0;
    return n;
}
