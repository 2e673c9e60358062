#pragma once
// The lighting preview's arithmetic: every key's colour on every tick of every
// effect, from the key geometry, the colour table and the page's choices.
// Plain C++ (no Qt): the QML side only shows the colours it hands out.

#include <array>
#include <cstdint>
#include <random>
#include <vector>

namespace preview {

constexpr int kSlots = 128;           // matrix slots of the keyboard
constexpr int kPictureValues = 4 * kSlots;
constexpr int kSeparator = -1;        // row end in the sweep script

enum Type : int {
    Static = 0x00,
    Breathing = 0x01,
    Sweep = 0x02,
    ReactiveFade = 0x03,
    ColourCycle = 0x04,
    Laser = 0x05,
    Wave = 0x06,
    Neon = 0x07,
    Raindrops = 0x08,
    Ripple = 0x09,
    Wave2 = 0x0A,
    Vortex = 0x0B,
    FirstPicture = 0x33,
    LastPicture = 0x37,
};

struct Rgb
{
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb &o) const { return r == o.r && g == o.g && b == o.b; }
};

struct Rgba
{
    int r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba &o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const Rgba &o) const { return !(*this == o); }
};

// One key of the picture: its rectangle and matrix slot, in creation order.
struct KeyGeometry
{
    int x = 0, y = 0, width = 0, height = 0, matrix = -1;
};

// A key's own values, which the fading effects carry from tick to tick.
struct KeyState
{
    int r = 255, g = 255, b = 255, alpha = 255;
};

struct Circle
{
    bool on = false;
    double x0 = 0, y0 = 0;
    int r = 0;
};

// Timer interval in ms of an effect at speed level 1 (fastest) to 7; every
// index other than 0x01 to 0x0B runs the static timer; level 0 (or anything
// outside 1 to 7) gives 0, no timer.
int timerInterval(int type, int speedLevel);
// Effect brightness A of a brightness level L: 0 for 0, else 45 + N(210 L / 7).
int effectBrightness(int level);
// The integer nearest to x (halves away from zero).
int nearest(double x);

class PreviewEngine
{
public:
    PreviewEngine();

    // Builds the key model, the row script, the laser row lists and both wave
    // pictures. Keys beyond 256 are dropped (the position packing's limit).
    void setKeys(const std::vector<KeyGeometry> &keys);
    int keyCount() const { return int(keys.size()); }
    int keyOfSlot(int matrix) const;   // creation number, -1 for none

    void setPalette(const std::array<Rgb, 7> &colours) { palette = colours; }
    const std::array<Rgb, 7> &colours() const { return palette; }
    void setColourChoice(int choice) { colourChoice = choice; }
    void setBrightnessLevel(int level) { brightnessLevel = level; }
    void setSpeedLevel(int level) { speedLevel = level; }
    void setDirection(int d) { direction = d; }
    int speed() const { return speedLevel; }

    // User picture n (0 to 4): mode, R, G, B per matrix slot; a shorter list is
    // padded with zeros, a longer one cut.
    void setPicture(int n, const std::vector<int> &values);
    const std::vector<int> &picture(int n) const;

    // Selects the effect and runs its start routine; returns the interval of
    // the timer that now runs (0: none).
    int play(int index);
    int effect() const { return current; }
    int interval() const { return timerInterval(current, speedLevel); }

    // One timer tick: the keys' update (for the effects that have one), then
    // the effect's own step.
    void tick();
    // A key-down on a matrix slot; only the reactive effects use it, and they
    // follow it also while stopped (the effect last played decides).
    void keyDown(int matrix);

    // What the key with creation number k shows, each component 0 to 255.
    Rgba keyColour(int k) const;

    // Inspection (tests, QML's designed names).
    int count() const { return frame; }
    int loopIndex() const { return loop; }
    const KeyState &keyState(int k) const { return state[size_t(k)]; }
    int rowOf(int k) const { return rows[size_t(k)]; }
    const std::vector<int> &sweepScript() const { return script; }
    const std::vector<std::vector<int>> &laserRows() const { return rowLists; }
    const std::vector<int> &wavePicture(int which) const { return which == 0 ? wave1 : wave2; }
    const std::array<Circle, 3> &rippleCircles() const { return ripples; }
    const Circle &vortexCircle() const { return vortex; }
    int laserTraceCount() const { return int(traces.size()); }
    void seed(unsigned s) { random.seed(s); }

    static const std::array<int, 17> spiralOne;
    static const std::array<int, 17> spiralTwo;

private:
    struct Trace
    {
        int centre = -1;          // creation number
        std::vector<int> one, two;   // creation numbers, both starting at the centre
        int counter = 0;
        bool isNew = true;
    };

    bool isLoop() const { return colourChoice < 0 || colourChoice > 6; }
    Rgb keyColourK() const;
    Rgb loopColourQ() const { return palette[size_t(loop)]; }
    Rgb litColour() const { return isLoop() ? loopColourQ() : keyColourK(); }
    int brightness() const { return effectBrightness(brightnessLevel); }
    int reactAlpha() const { return nearest(255.0 * brightnessLevel / 7.0); }
    void nextLoop() { loop = (loop + 1) % 7; }
    void fade(KeyState &s, int by) const;
    void light(int k, const Rgb &c, int alpha);
    void lightRing(int k, const Circle &c);
    void updateKey(int k);
    void step();
    void allAlpha(int a);
    void applyWavePicture(const std::vector<int> &pic);

    std::vector<KeyGeometry> keys;
    std::vector<double> cx, cy;        // centres (x + width / 2, y + height / 2)
    std::vector<int> rows;             // posYId per key
    std::array<int, kSlots> slotKey;   // creation number per slot, -1 none
    std::vector<int> script;
    std::vector<std::vector<int>> rowLists;   // matrix slots, descending x
    std::vector<int> wave1, wave2;     // 3 values per matrix slot

    std::array<Rgb, 7> palette;
    int colourChoice = 6;
    int brightnessLevel = 7;
    int speedLevel = 4;
    int direction = 1;
    std::array<std::vector<int>, 5> pictures;

    int current = -1;        // effect shown and timed
    int reactive = -1;       // effect that key-downs go to
    int frame = 0;           // count
    int loop = 0;            // loopIndex
    std::vector<KeyState> state;
    std::array<Rgb, 7> cycleColours;
    std::array<Circle, 3> ripples;
    int nextRipple = 0;
    Circle vortex;
    std::vector<Trace> traces;
    std::mt19937 random;
};

} // namespace preview
