#include "PreviewEngine.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace preview {

namespace {

// Interval in ms per type (rows) and speed level 1 to 7 (columns).
constexpr int kIntervals[12][7] = {
    {600, 900, 1200, 1500, 1800, 2100, 2400},   // static
    {16, 48, 64, 96, 112, 144, 160},            // breathing
    {10, 15, 20, 25, 30, 35, 40},               // sweep
    {22, 66, 88, 132, 154, 198, 220},           // reactive fade
    {15, 30, 45, 60, 75, 90, 105},              // colour cycle
    {10, 20, 25, 35, 40, 50, 55},               // laser
    {7, 21, 28, 42, 49, 63, 70},                // wave
    {15, 20, 25, 30, 35, 40, 45},               // neon
    {30, 40, 50, 60, 70, 80, 90},               // raindrops
    {10, 20, 25, 35, 40, 50, 55},               // ripple
    {7, 21, 28, 42, 49, 63, 70},                // wave 2
    {10, 15, 20, 25, 30, 35, 40},               // vortex
};

constexpr int kMaxKeys = 256;
constexpr int kRingWidth = 15;
constexpr int kRingGrowth = 15;
constexpr int kRingEnd = 700;
constexpr int kWaveStep = 16;

int clamp255(int v) { return std::clamp(v, 0, 255); }

int floor255(double v) { return int(std::floor(255.0 * v)); }

// Wave colours at t (0 to 3 for the wave, 0 to 4 for wave 2).
Rgb waveColour(double t, bool second)
{
    if (t <= 1)
        return {floor255(1 - t), floor255(t), 0};
    if (t <= 2)
        return {0, floor255(2 - t), floor255(t - 1)};
    if (t <= 3)
        return second ? Rgb{0, floor255(t - 2), floor255(3 - t)} : Rgb{floor255(t - 2), 0, floor255(3 - t)};
    return {floor255(t - 3), floor255(4 - t), 0};
}

} // namespace

const std::array<int, 17> PreviewEngine::spiralOne = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 27, 43, 59, 74, 73, 57, 41};
const std::array<int, 17> PreviewEngine::spiralTwo = {115, 109, 100, 79, 95, 94, 91, 90, 89, 88, 72, 56, 40, 25, 26, 42, 58};

int timerInterval(int type, int speedLevel)
{
    if (speedLevel < 1 || speedLevel > 7)
        return 0;
    const int row = (type >= Breathing && type <= Vortex) ? type : Static;
    return kIntervals[row][speedLevel - 1];
}

int nearest(double x) { return int(std::lround(x)); }

int effectBrightness(int level)
{
    return (level != 0 ? 45 : 0) + nearest(210.0 * level / 7.0);
}

PreviewEngine::PreviewEngine()
{
    slotKey.fill(-1);
    palette = {Rgb{255, 0, 0}, {0, 255, 0}, {255, 255, 0}, {0, 0, 255}, {0, 255, 255}, {255, 0, 255}, {255, 255, 255}};
    cycleColours = palette;
    for (auto &p : pictures)
        p.assign(kPictureValues, 0);
    wave1.assign(3 * kSlots, 0);
    wave2.assign(3 * kSlots, 0);
}

void PreviewEngine::setKeys(const std::vector<KeyGeometry> &list)
{
    keys.assign(list.begin(), list.begin() + std::min<size_t>(list.size(), kMaxKeys));
    const int n = keyCount();
    cx.resize(size_t(n));
    cy.resize(size_t(n));
    state.assign(size_t(n), KeyState{});
    rows.assign(size_t(n), -1);
    slotKey.fill(-1);
    traces.clear();
    for (int k = 0; k < n; ++k) {
        const KeyGeometry &g = keys[size_t(k)];
        cx[size_t(k)] = g.x + g.width / 2.0;
        cy[size_t(k)] = g.y + g.height / 2.0;
        if (g.matrix >= 0 && g.matrix < kSlots && slotKey[size_t(g.matrix)] < 0)
            slotKey[size_t(g.matrix)] = k;
    }

    // Rows: by centre y (ties by creation number); a key further down than
    // half the previous key's height opens the next row.
    std::vector<int> byY(static_cast<size_t>(n));
    std::iota(byY.begin(), byY.end(), 0);
    auto intCy = [&](int k) { return keys[size_t(k)].y + keys[size_t(k)].height / 2; };
    std::stable_sort(byY.begin(), byY.end(), [&](int a, int b) { return intCy(a) < intCy(b); });
    std::vector<std::vector<int>> members;
    for (size_t i = 0; i < byY.size(); ++i) {
        const int k = byY[i];
        if (i == 0) {
            members.push_back({k});
        } else {
            const int prev = byY[i - 1];
            if (intCy(k) > intCy(prev) + keys[size_t(prev)].height / 2)
                members.push_back({k});
            else
                members.back().push_back(k);
        }
    }

    script.clear();
    rowLists.clear();
    for (size_t row = 0; row < members.size(); ++row) {
        std::vector<int> &m = members[row];
        std::stable_sort(m.begin(), m.end(), [&](int a, int b) { return keys[size_t(a)].x < keys[size_t(b)].x; });
        std::vector<int> descending;
        for (auto it = m.rbegin(); it != m.rend(); ++it)
            descending.push_back(keys[size_t(*it)].matrix);
        const bool even = row % 2 == 0;
        for (size_t i = 0; i < m.size(); ++i) {
            const int k = even ? m[i] : m[m.size() - 1 - i];
            rows[size_t(k)] = int(row);
            script.push_back(keys[size_t(k)].matrix);
        }
        script.push_back(kSeparator);
        rowLists.push_back(descending);
    }

    // Wave pictures: colour by horizontal place.
    wave1.assign(3 * kSlots, 0);
    wave2.assign(3 * kSlots, 0);
    if (n > 0) {
        const double x0 = *std::min_element(cx.begin(), cx.end());
        const double x1 = *std::max_element(cx.begin(), cx.end());
        const double range = x1 - x0;
        for (int k = 0; k < n; ++k) {
            const int m = keys[size_t(k)].matrix;
            if (m < 0 || m >= kSlots)
                continue;
            const double dx = cx[size_t(k)] - x0;
            const Rgb a = waveColour(range > 0 ? dx * 3 / range : 0.0, false);
            const Rgb b = waveColour(range > 0 ? dx * 4 / range : 0.0, true);
            wave1[size_t(3 * m)] = a.r; wave1[size_t(3 * m + 1)] = a.g; wave1[size_t(3 * m + 2)] = a.b;
            wave2[size_t(3 * m)] = b.r; wave2[size_t(3 * m + 1)] = b.g; wave2[size_t(3 * m + 2)] = b.b;
        }
    }
}

int PreviewEngine::keyOfSlot(int matrix) const
{
    return (matrix >= 0 && matrix < kSlots) ? slotKey[size_t(matrix)] : -1;
}

void PreviewEngine::setPicture(int n, const std::vector<int> &values)
{
    if (n < 0 || n > 4)
        return;
    std::vector<int> &p = pictures[size_t(n)];
    p.assign(kPictureValues, 0);
    std::copy_n(values.begin(), std::min<size_t>(values.size(), kPictureValues), p.begin());
}

const std::vector<int> &PreviewEngine::picture(int n) const
{
    return pictures[size_t(std::clamp(n, 0, 4))];
}

Rgb PreviewEngine::keyColourK() const
{
    return palette[size_t(((colourChoice % 7) + 7) % 7)];
}

void PreviewEngine::allAlpha(int a)
{
    for (KeyState &s : state)
        s.alpha = a;
}

void PreviewEngine::applyWavePicture(const std::vector<int> &pic)
{
    for (int k = 0; k < keyCount(); ++k) {
        const int m = keys[size_t(k)].matrix;
        KeyState &s = state[size_t(k)];
        if (m < 0 || m >= kSlots) {
            s.r = s.g = s.b = 0;
            continue;
        }
        s.r = pic[size_t(3 * m)];
        s.g = pic[size_t(3 * m + 1)];
        s.b = pic[size_t(3 * m + 2)];
    }
}

int PreviewEngine::play(int index)
{
    current = index;
    if (index >= 0)
        reactive = index;
    switch (index) {
    case Breathing:
    case Neon:
        loop = 0;
        frame = 0;
        break;
    case Sweep:
    case Laser:
        loop = 0;
        frame = 0;
        allAlpha(0);
        break;
    case ReactiveFade:
    case Raindrops:
        loop = 0;
        allAlpha(0);
        break;
    case ColourCycle:
        frame = 0;
        cycleColours = palette;
        for (int k = 0; k < keyCount(); ++k) {
            const Rgb &c = cycleColours[size_t(k % 7)];
            state[size_t(k)].r = c.r;
            state[size_t(k)].g = c.g;
            state[size_t(k)].b = c.b;
        }
        break;
    case Wave:
        applyWavePicture(wave1);
        break;
    case Wave2:
        applyWavePicture(wave2);
        break;
    case Ripple:
        loop = 0;
        frame = 0;
        for (Circle &c : ripples)
            c = Circle{};
        allAlpha(0);
        break;
    case Vortex: {
        loop = 0;
        frame = 0;
        allAlpha(0);
        double sx = 0, sy = 0;
        int found = 0;
        for (int slot : {57, 41, 42, 58}) {
            const int k = keyOfSlot(slot);
            if (k < 0)
                continue;
            sx += cx[size_t(k)];
            sy += cy[size_t(k)];
            ++found;
        }
        vortex = Circle{true, found ? double(nearest(sx / found)) : 0.0, found ? double(nearest(sy / found)) : 0.0, 0};
        break;
    }
    default:   // static, the user pictures, the stop (-1) and anything else
        loop = 0;
        frame = 0;
        break;
    }
    return interval();
}

void PreviewEngine::fade(KeyState &s, int by) const
{
    s.alpha = std::max(s.alpha - nearest(double(brightness()) / by), 0);
}

void PreviewEngine::light(int k, const Rgb &c, int alpha)
{
    KeyState &s = state[size_t(k)];
    s.r = c.r;
    s.g = c.g;
    s.b = c.b;
    s.alpha = alpha;
}

void PreviewEngine::lightRing(int k, const Circle &c)
{
    if (!c.on)
        return;
    const double d = std::hypot(cx[size_t(k)] - c.x0, cy[size_t(k)] - c.y0);
    if (c.r >= d && d >= std::max(c.r - kRingWidth, 0)) {
        light(k, litColour(), brightness());
        if (isLoop())
            nextLoop();
    }
}

void PreviewEngine::updateKey(int k)
{
    KeyState &s = state[size_t(k)];
    switch (current) {
    case Sweep:
        fade(s, 20);
        if (frame < int(script.size()) && script[size_t(frame)] != kSeparator
            && script[size_t(frame)] == keys[size_t(k)].matrix)
            light(k, litColour(), brightness());
        break;
    case ReactiveFade:
        fade(s, 30);
        break;
    case ColourCycle: {
        const int cur = ((k % 7) + frame / 5) % 7;
        const int next = (cur + 1) % 7;
        const int d = frame % 5;
        const Rgb &a = cycleColours[size_t(cur)];
        const Rgb &b = cycleColours[size_t(next)];
        s.r = (a.r * (5 - d) + b.r * d) / 5;
        s.g = (a.g * (5 - d) + b.g * d) / 5;
        s.b = (a.b * (5 - d) + b.b * d) / 5;
        break;
    }
    case Wave:
    case Wave2: {
        const bool left = direction == 2 || direction == 4;
        int *down, *up;
        if (!left) {
            if (s.r == 255 || (s.r && s.b)) { down = &s.r; up = &s.b; }
            else if (s.g == 255 || (s.g && s.r)) { down = &s.g; up = &s.r; }
            else { down = &s.b; up = &s.g; }
        } else {
            if (s.r == 255 || (s.r && s.g)) { down = &s.r; up = &s.g; }
            else if (s.g == 255 || (s.g && s.b)) { down = &s.g; up = &s.b; }
            else { down = &s.b; up = &s.r; }
        }
        *down = clamp255(*down - kWaveStep);
        *up = clamp255(*up + kWaveStep);
        break;
    }
    case Raindrops:
        fade(s, 60);
        break;
    case Ripple:
        fade(s, 10);
        for (const Circle &c : ripples)
            lightRing(k, c);
        break;
    case Vortex: {
        fade(s, 7);
        if (frame < 17) {
            const int m = keys[size_t(k)].matrix;
            if (m == spiralOne[size_t(frame)] || m == spiralTwo[size_t(frame)])
                light(k, litColour(), brightness());
        } else {
            lightRing(k, vortex);
        }
        break;
    }
    default:
        break;
    }
}

void PreviewEngine::tick()
{
    switch (current) {
    case Sweep: case ReactiveFade: case ColourCycle: case Laser: case Wave:
    case Raindrops: case Ripple: case Wave2: case Vortex:
        for (int k = 0; k < keyCount(); ++k)
            updateKey(k);
        break;
    default:
        break;
    }
    step();
}

void PreviewEngine::step()
{
    switch (current) {
    case Breathing:
        frame = (frame + 1) % 102;
        if (frame == 0 && isLoop())
            nextLoop();
        break;
    case Sweep: {
        const int len = int(script.size());
        if (len == 0)
            break;
        frame = (frame + 1) % len;
        // A script of separators only cannot happen (each row holds a key);
        // the bound keeps a damaged one from hanging the tick.
        for (int guard = 0; script[size_t(frame)] == kSeparator && guard < len; ++guard) {
            if (isLoop())
                nextLoop();
            frame = (frame + 1) % len;
        }
        break;
    }
    case ColourCycle:
        frame = (frame + 1) % 35;
        break;
    case Laser: {
        const int alpha = reactAlpha();
        for (auto it = traces.begin(); it != traces.end();) {
            Trace &t = *it;
            if (t.isNew) {
                light(t.centre, litColour(), alpha);
                t.isNew = false;
            } else {
                if (t.counter < int(t.one.size()))
                    light(t.one[size_t(t.counter)], litColour(), alpha);
                if (t.counter < int(t.two.size()))
                    light(t.two[size_t(t.counter)], litColour(), alpha);
                if (isLoop())
                    nextLoop();
            }
            if (t.counter >= int(t.one.size()) && t.counter >= int(t.two.size())) {
                state[size_t(t.centre)].alpha = 0;
                for (int k : t.one)
                    state[size_t(k)].alpha = 0;
                for (int k : t.two)
                    state[size_t(k)].alpha = 0;
                it = traces.erase(it);
            } else {
                ++t.counter;
                ++it;
            }
        }
        break;
    }
    case Neon:
        frame = (frame + 1) % 255;
        break;
    case Raindrops: {
        const int n = keyCount() - 1;   // creation numbers 0 to N - 2
        if (n <= 0)
            break;
        std::uniform_int_distribution<int> pick(0, n - 1);
        light(pick(random), litColour(), brightness());
        if (isLoop())
            nextLoop();
        break;
    }
    case Ripple:
        for (Circle &c : ripples) {
            if (!c.on)
                continue;
            c.r += kRingGrowth;
            if (c.r > kRingEnd)
                c = Circle{};
        }
        break;
    case Vortex:
        if (frame >= 44)
            vortex.r = 0;
        else if (frame >= 17)
            vortex.r += kRingGrowth;
        frame = (frame + 1) % 45;
        nextLoop();
        break;
    case ReactiveFade:
    case Wave:
    case Wave2:
        break;
    default:   // static timer: the user pictures, the stop and the static effect
        if (isLoop())
            nextLoop();
        break;
    }
}

void PreviewEngine::keyDown(int matrix)
{
    const int k = keyOfSlot(matrix);
    if (k < 0)
        return;
    switch (reactive) {
    case ReactiveFade: {
        const Rgb c = isLoop() ? loopColourQ() : keyColourK();
        if (isLoop())
            nextLoop();
        light(k, c, reactAlpha());
        break;
    }
    case Laser: {
        const int row = rows[size_t(k)];
        if (row < 0 || row >= int(rowLists.size()))
            break;
        const std::vector<int> &list = rowLists[size_t(row)];
        const auto at = std::find(list.begin(), list.end(), matrix);
        if (at == list.end())
            break;
        const size_t p = size_t(at - list.begin());
        Trace t;
        t.centre = k;
        for (size_t i = p + 1; i-- > 0;)
            t.one.push_back(keyOfSlot(list[i]));
        for (size_t i = p; i < list.size(); ++i)
            t.two.push_back(keyOfSlot(list[i]));
        traces.push_back(std::move(t));
        break;
    }
    case Ripple: {
        Circle &c = ripples[size_t(nextRipple)];
        c = Circle{true, cx[size_t(k)], cy[size_t(k)], 0};
        nextRipple = (nextRipple + 1) % 3;
        break;
    }
    default:
        break;
    }
}

Rgba PreviewEngine::keyColour(int k) const
{
    if (k < 0 || k >= keyCount())
        return {};
    const int a = clamp255(brightness());
    const KeyState &s = state[size_t(k)];
    switch (current) {
    case Static: {
        const Rgb c = litColour();
        return {c.r, c.g, c.b, a};
    }
    case Breathing: {
        const Rgb c = litColour();
        const int level = frame < 51 ? frame : 102 - frame;
        return {c.r, c.g, c.b, clamp255(nearest(level * 5.0 * brightnessLevel / 7.0))};
    }
    case Sweep: case ReactiveFade: case Laser: case Raindrops: case Ripple: case Vortex:
        return {clamp255(s.r), clamp255(s.g), clamp255(s.b), clamp255(s.alpha)};
    case ColourCycle: case Wave: case Wave2:
        return {clamp255(s.r), clamp255(s.g), clamp255(s.b), a};
    case Neon: {
        const int c = frame;
        Rgb n;
        if (c < 85)
            n = {(85 - c) * 3, 0, c * 3};
        else if (c < 170)
            n = {0, (c - 85) * 3, (170 - c) * 3};
        else
            n = {(c - 170) * 3, (255 - c) * 3, 0};
        return {n.r, n.g, n.b, a};
    }
    default:
        if (current >= FirstPicture && current <= LastPicture) {
            const int m = keys[size_t(k)].matrix;
            if (m < 0 || m >= kSlots)
                return {0, 0, 0, a};
            const std::vector<int> &p = pictures[size_t(current - FirstPicture)];
            return {clamp255(p[size_t(4 * m + 1)]), clamp255(p[size_t(4 * m + 2)]), clamp255(p[size_t(4 * m + 3)]), a};
        }
        return {};   // no effect: the key is transparent
    }
}

} // namespace preview
