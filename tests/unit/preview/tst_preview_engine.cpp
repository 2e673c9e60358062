// The preview's arithmetic by tables: timers, brightness, every effect's
// colours at chosen counts, the row script and wave pictures of small layouts,
// rings, spirals and the LOOP stepping.
#include "PreviewEngine.h"

#include <QtTest>

using namespace preview;

Q_DECLARE_METATYPE(std::vector<int>)

namespace {

// Two rows of 30 x 30 keys, a 62-high key beside the second row, and a
// third row: rows by centre y, the tall key joins the row its centre reaches.
std::vector<KeyGeometry> fixtureLayout()
{
    return {
        {0, 0, 30, 30, 10},     // 0: row 0
        {64, 0, 30, 30, 12},    // 1: row 0
        {32, 0, 30, 30, 11},    // 2: row 0 (created after a key to its right)
        {0, 32, 30, 30, 20},    // 3: row 1
        {32, 32, 30, 30, 21},   // 4: row 1
        {96, 32, 30, 62, 22},   // 5: centre y 63, within half a key of row 1's 47? no: 63 > 47 + 15 -> row 2
        {0, 64, 46, 30, 30},    // 6: centre y 79, joins row 2 (79 <= 63 + 31)
    };
}

// Keys in one row at centre x 0, 10, 20, ... (width 2, so x = centre - 1).
std::vector<KeyGeometry> rowAtSteps(int n)
{
    std::vector<KeyGeometry> keys;
    for (int i = 0; i < n; ++i)
        keys.push_back({10 * i - 1, 0, 2, 2, i});
    return keys;
}

Rgba colourAfter(PreviewEngine &e, int effect, int ticks, int key)
{
    e.play(effect);
    for (int i = 0; i < ticks; ++i)
        e.tick();
    return e.keyColour(key);
}

const std::array<Rgb, 7> kTable = {Rgb{255, 0, 0}, {0, 255, 0}, {255, 255, 0}, {0, 0, 255},
                                   {0, 255, 255}, {255, 0, 255}, {255, 255, 255}};

} // namespace

class tst_PreviewEngine : public QObject
{
    Q_OBJECT
private slots:
    void timerTable_data();
    void timerTable();
    void brightness_data();
    void brightness();
    void breathingAlpha_data();
    void breathingAlpha();
    void colourCycle_data();
    void colourCycle();
    void neon_data();
    void neon();
    void wavePictures_data();
    void wavePictures();
    void waveSteps_data();
    void waveSteps();
    void rowScript();
    void rowScriptTiesAndEmpty();
    void sweepSkipsSeparatorsAndStepsLoop();
    void rippleRingEdges_data();
    void rippleRingEdges();
    void threeRingsThenTheFirstAgain();
    void vortexCentreAndSpirals();
    void loopStepping_data();
    void loopStepping();
    void reactiveFade();
    void laserTraces();
    void keyDownWithoutSlotDoesNothing();
    void keyDownFollowsWhileStopped();
    void userPictureColours();
    void raindropsNeverLightTheLastKey();
    void noEffectIsTransparent();
};

void tst_PreviewEngine::timerTable_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("ms");
    QTest::newRow("static 1") << 0x00 << 1 << 600;
    QTest::newRow("static 7") << 0x00 << 7 << 2400;
    QTest::newRow("breathing 2") << 0x01 << 2 << 48;
    QTest::newRow("sweep 4") << 0x02 << 4 << 25;
    QTest::newRow("reactive 7") << 0x03 << 7 << 220;
    QTest::newRow("cycle 5") << 0x04 << 5 << 75;
    QTest::newRow("laser 3") << 0x05 << 3 << 25;
    QTest::newRow("wave 1") << 0x06 << 1 << 7;
    QTest::newRow("neon 6") << 0x07 << 6 << 40;
    QTest::newRow("raindrops 1") << 0x08 << 1 << 30;
    QTest::newRow("ripple 4") << 0x09 << 4 << 35;
    QTest::newRow("wave 2 at 7") << 0x0A << 7 << 70;
    QTest::newRow("vortex 2") << 0x0B << 2 << 15;
    QTest::newRow("user picture: static timer") << 0x35 << 1 << 600;
    QTest::newRow("stop: static timer") << -1 << 3 << 1200;
    QTest::newRow("0x0C: static timer") << 0x0C << 1 << 600;
    QTest::newRow("level 0: no timer") << 0x06 << 0 << 0;
    QTest::newRow("level 8: no timer") << 0x06 << 8 << 0;
}

void tst_PreviewEngine::timerTable()
{
    QFETCH(int, type);
    QFETCH(int, level);
    QFETCH(int, ms);
    QCOMPARE(timerInterval(type, level), ms);
    PreviewEngine e;
    e.setSpeedLevel(level);
    QCOMPARE(e.play(type), ms);
}

void tst_PreviewEngine::brightness_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("alpha");
    QTest::newRow("0") << 0 << 0;
    QTest::newRow("index 0 -> level 3") << 3 << 135;
    QTest::newRow("4") << 4 << 165;
    QTest::newRow("5") << 5 << 195;
    QTest::newRow("6") << 6 << 225;
    QTest::newRow("index 4 -> level 7") << 7 << 255;
}

void tst_PreviewEngine::brightness()
{
    QFETCH(int, level);
    QFETCH(int, alpha);
    QCOMPARE(effectBrightness(level), alpha);
    PreviewEngine e;
    e.setKeys(rowAtSteps(2));
    e.setBrightnessLevel(level);
    e.setColourChoice(3);
    e.play(Static);
    QCOMPARE(e.keyColour(1), (Rgba{0, 0, 255, alpha}));
}

void tst_PreviewEngine::breathingAlpha_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("alpha");
    QTest::newRow("L7 count 0") << 7 << 0 << 0;
    QTest::newRow("L7 count 50") << 7 << 50 << 250;
    QTest::newRow("L7 count 51") << 7 << 51 << 255;
    QTest::newRow("L7 count 101") << 7 << 101 << 5;
    QTest::newRow("L3 count 50") << 3 << 50 << 107;   // 107.14
    QTest::newRow("L3 count 51") << 3 << 51 << 109;   // 109.29
    QTest::newRow("L7 count 102 wraps to 0") << 7 << 102 << 0;
}

void tst_PreviewEngine::breathingAlpha()
{
    QFETCH(int, level);
    QFETCH(int, count);
    QFETCH(int, alpha);
    PreviewEngine e;
    e.setKeys(rowAtSteps(3));
    e.setBrightnessLevel(level);
    e.setColourChoice(1);
    const Rgba c = colourAfter(e, Breathing, count, 2);
    QCOMPARE(e.count(), count % 102);
    QCOMPARE(c, (Rgba{0, 255, 0, alpha}));
}

void tst_PreviewEngine::colourCycle_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<int>("r");
    QTest::addColumn<int>("g");
    QTest::addColumn<int>("b");
    // The keys' update runs before the count moves: after t ticks the key
    // shows count t - 1.
    QTest::newRow("key 0 count 0: colour 0") << 0 << 1 << 255 << 0 << 0;
    QTest::newRow("key 0 count 2: 3/5 red + 2/5 green") << 0 << 3 << 153 << 102 << 0;
    QTest::newRow("key 0 count 4") << 0 << 5 << 51 << 204 << 0;
    QTest::newRow("key 0 count 5: colour 1") << 0 << 6 << 0 << 255 << 0;
    QTest::newRow("key 8 (swId 8 -> 1) count 1: green to yellow") << 8 << 2 << 51 << 255 << 0;
    QTest::newRow("key 6 count 3: white to red") << 6 << 4 << 255 << 102 << 102;
    QTest::newRow("key 0 count 34: white 1/5 + red 4/5") << 0 << 35 << 255 << 51 << 51;
}

void tst_PreviewEngine::colourCycle()
{
    QFETCH(int, key);
    QFETCH(int, ticks);
    QFETCH(int, r);
    QFETCH(int, g);
    QFETCH(int, b);
    PreviewEngine e;
    e.setKeys(rowAtSteps(9));
    e.setPalette(kTable);
    e.setBrightnessLevel(5);
    QCOMPARE(colourAfter(e, ColourCycle, ticks, key), (Rgba{r, g, b, 195}));
}

void tst_PreviewEngine::neon_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("r");
    QTest::addColumn<int>("g");
    QTest::addColumn<int>("b");
    QTest::newRow("0") << 0 << 255 << 0 << 0;
    QTest::newRow("84") << 84 << 3 << 0 << 252;
    QTest::newRow("85") << 85 << 0 << 0 << 255;
    QTest::newRow("169") << 169 << 0 << 252 << 3;
    QTest::newRow("170") << 170 << 0 << 255 << 0;
    QTest::newRow("254") << 254 << 252 << 3 << 0;
    QTest::newRow("255 wraps to 0") << 255 << 255 << 0 << 0;
}

void tst_PreviewEngine::neon()
{
    QFETCH(int, count);
    QFETCH(int, r);
    QFETCH(int, g);
    QFETCH(int, b);
    PreviewEngine e;
    e.setKeys(rowAtSteps(3));
    const Rgba c = colourAfter(e, Neon, count, 0);
    QCOMPARE(c, (Rgba{r, g, b, 255}));
    QCOMPARE(e.keyColour(2), c);   // the same on every key
}

void tst_PreviewEngine::wavePictures_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<int>("slot");
    QTest::addColumn<int>("r");
    QTest::addColumn<int>("g");
    QTest::addColumn<int>("b");
    // Wave: four keys at t = 0, 1, 2, 3; wave 2: five keys at t = 0 to 4.
    QTest::newRow("wave t0") << 0 << 0 << 255 << 0 << 0;
    QTest::newRow("wave t1") << 0 << 1 << 0 << 255 << 0;
    QTest::newRow("wave t2") << 0 << 2 << 0 << 0 << 255;
    QTest::newRow("wave t3") << 0 << 3 << 255 << 0 << 0;
    QTest::newRow("wave 2 t0") << 1 << 0 << 255 << 0 << 0;
    QTest::newRow("wave 2 t1") << 1 << 1 << 0 << 255 << 0;
    QTest::newRow("wave 2 t2") << 1 << 2 << 0 << 0 << 255;
    QTest::newRow("wave 2 t3") << 1 << 3 << 0 << 255 << 0;
    QTest::newRow("wave 2 t4") << 1 << 4 << 255 << 0 << 0;
    QTest::newRow("slot without a key") << 0 << 100 << 0 << 0 << 0;
}

void tst_PreviewEngine::wavePictures()
{
    QFETCH(int, which);
    QFETCH(int, slot);
    QFETCH(int, r);
    QFETCH(int, g);
    QFETCH(int, b);
    PreviewEngine e;
    e.setKeys(rowAtSteps(which == 0 ? 4 : 5));
    const std::vector<int> &p = e.wavePicture(which);
    QCOMPARE(int(p.size()), 3 * kSlots);
    QCOMPARE((Rgb{p[size_t(3 * slot)], p[size_t(3 * slot + 1)], p[size_t(3 * slot + 2)]}), (Rgb{r, g, b}));
}

void tst_PreviewEngine::waveSteps_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("slot");   // wave picture of four keys: t = 0 .. 3
    QTest::addColumn<int>("r");
    QTest::addColumn<int>("g");
    QTest::addColumn<int>("b");
    QTest::newRow("right, red: R down, B up") << 1 << 0 << 239 << 0 << 16;
    QTest::newRow("right, green: G down, R up") << 1 << 1 << 16 << 239 << 0;
    QTest::newRow("right, blue: B down, G up") << 1 << 2 << 0 << 16 << 239;
    QTest::newRow("left, red: R down, G up") << 2 << 0 << 239 << 16 << 0;
    QTest::newRow("left, green: G down, B up") << 2 << 1 << 0 << 239 << 16;
    QTest::newRow("left, blue: B down, R up") << 2 << 2 << 16 << 0 << 239;
    QTest::newRow("3 is right") << 3 << 1 << 16 << 239 << 0;
    QTest::newRow("4 is left") << 4 << 1 << 0 << 239 << 16;
}

void tst_PreviewEngine::waveSteps()
{
    QFETCH(int, direction);
    QFETCH(int, slot);
    QFETCH(int, r);
    QFETCH(int, g);
    QFETCH(int, b);
    PreviewEngine e;
    e.setKeys(rowAtSteps(4));
    e.setDirection(direction);
    QCOMPARE(colourAfter(e, Wave, 1, slot), (Rgba{r, g, b, 255}));
    // Values stay within 0 to 255 however long it runs.
    for (int i = 0; i < 200; ++i) {
        e.tick();
        const KeyState &s = e.keyState(slot);
        QVERIFY(s.r >= 0 && s.r <= 255 && s.g >= 0 && s.g <= 255 && s.b >= 0 && s.b <= 255);
    }
}

void tst_PreviewEngine::rowScript()
{
    PreviewEngine e;
    e.setKeys(fixtureLayout());
    // Row 0 ascending by x: 10, 11, 12; row 1 descending: 21, 20; row 2
    // ascending: 30 (x 0), 22 (x 96).
    const std::vector<int> expected = {10, 11, 12, -1, 21, 20, -1, 30, 22, -1};
    QCOMPARE(e.sweepScript(), expected);
    const std::vector<int> rows = {0, 0, 0, 1, 1, 2, 2};
    for (int k = 0; k < 7; ++k)
        QCOMPARE(e.rowOf(k), rows[size_t(k)]);
    // Laser row lists: descending x in every row.
    QCOMPARE(e.laserRows().size(), size_t(3));
    QCOMPARE(e.laserRows()[0], (std::vector<int>{12, 11, 10}));
    QCOMPARE(e.laserRows()[1], (std::vector<int>{21, 20}));
    QCOMPARE(e.laserRows()[2], (std::vector<int>{22, 30}));
}

void tst_PreviewEngine::rowScriptTiesAndEmpty()
{
    // Ties of centre y go by creation number; an empty layout has no script.
    PreviewEngine e;
    e.setKeys({});
    QVERIFY(e.sweepScript().empty());
    e.play(Sweep);
    e.tick();   // nothing to step, no hang
    e.setKeys({{40, 0, 30, 30, 5}, {0, 0, 30, 30, 6}});
    QCOMPARE(e.sweepScript(), (std::vector<int>{6, 5, -1}));
}

void tst_PreviewEngine::sweepSkipsSeparatorsAndStepsLoop()
{
    PreviewEngine e;
    e.setKeys(fixtureLayout());
    e.setPalette(kTable);
    e.setColourChoice(7);   // LOOP
    e.play(Sweep);
    // count 0 is slot 10 (key 0): the first tick lights it with loop colour 0.
    e.tick();
    QCOMPARE(e.keyState(0).alpha, 255);
    QCOMPARE((Rgb{e.keyState(0).r, e.keyState(0).g, e.keyState(0).b}), kTable[0]);
    QCOMPARE(e.count(), 1);
    e.tick();   // lights slot 11, count 2
    e.tick();   // lights slot 12; count passes the separator to 4, loop colour 1
    QCOMPARE(e.count(), 4);
    QCOMPARE(e.loopIndex(), 1);
    QCOMPARE(e.keyState(0).alpha, 255 - 2 * 13);   // two fades by 20 (13 each)
    e.tick();   // slot 21 = key 4 in loop colour 1
    QCOMPARE((Rgb{e.keyState(4).r, e.keyState(4).g, e.keyState(4).b}), kTable[1]);
    for (int i = 0; i < 3; ++i)
        e.tick();
    QCOMPARE(e.count(), 0);   // after the last row's separator, back to the start
    QCOMPARE(e.loopIndex(), 3);
}

void tst_PreviewEngine::rippleRingEdges_data()
{
    QTest::addColumn<int>("ticks");   // radius = 15 x ticks after the key-down
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("lit");
    // Keys at distance 0, 10, 20, ... from key 0's centre.
    QTest::newRow("r 0 lights the centre") << 0 << 0 << true;
    QTest::newRow("r 0 not the next") << 0 << 1 << false;
    QTest::newRow("r 30: d 30 at the outer edge") << 2 << 3 << true;
    QTest::newRow("r 30: d 20 inside") << 2 << 2 << true;
    QTest::newRow("r 30: d 15 would be the inner edge, d 10 is out") << 2 << 1 << false;
    QTest::newRow("r 30: d 40 beyond") << 2 << 4 << false;
    QTest::newRow("r 45: d 30 at the inner edge") << 3 << 3 << true;
}

void tst_PreviewEngine::rippleRingEdges()
{
    QFETCH(int, ticks);
    QFETCH(int, key);
    QFETCH(bool, lit);
    PreviewEngine e;
    e.setKeys(rowAtSteps(6));
    e.play(Ripple);
    e.keyDown(0);
    for (int i = 0; i < ticks; ++i)
        e.tick();
    QCOMPARE(e.rippleCircles()[0].r, 15 * ticks);
    e.tick();   // the keys' update sees this radius
    QCOMPARE(e.keyState(key).alpha == 255, lit);
}

void tst_PreviewEngine::threeRingsThenTheFirstAgain()
{
    PreviewEngine e;
    e.setKeys(rowAtSteps(6));
    e.play(Ripple);
    e.keyDown(0);
    e.tick();
    e.keyDown(2);
    e.tick();
    e.keyDown(4);
    const auto &c = e.rippleCircles();
    QVERIFY(c[0].on && c[1].on && c[2].on);
    QCOMPARE(c[0].r, 30);
    QCOMPARE(c[1].r, 15);
    QCOMPARE(c[2].r, 0);
    QCOMPARE(c[1].x0, 20.0);
    e.keyDown(5);   // the fourth takes the first ring again
    QCOMPARE(c[0].r, 0);
    QCOMPARE(c[0].x0, 50.0);
    QCOMPARE(c[1].r, 15);
    // A ring above 700 goes off and is reset.
    for (int i = 0; i < 47; ++i)
        e.tick();
    QVERIFY(!c[0].on);
    QCOMPARE(c[0].x0, 0.0);
}

void tst_PreviewEngine::vortexCentreAndSpirals()
{
    // Keys on the slots of the centre and of both spirals' first entries.
    std::vector<KeyGeometry> keys = {
        {100, 100, 30, 30, 57}, {131, 100, 30, 30, 41}, {100, 133, 30, 30, 42}, {131, 133, 30, 30, 58},
        {0, 0, 30, 30, 0}, {400, 0, 30, 30, 115}, {32, 0, 30, 30, 1}, {800, 800, 30, 30, 50}};
    PreviewEngine e;
    e.setKeys(keys);
    e.play(Vortex);
    // Mean of (115, 115), (146, 115), (115, 148), (146, 148): (130.5, 131.5) -> nearest.
    QCOMPARE(e.vortexCircle().x0, 131.0);
    QCOMPARE(e.vortexCircle().y0, 132.0);
    QVERIFY(e.vortexCircle().on);
    e.tick();   // count 0: slot 0 and slot 115
    QCOMPARE(e.keyState(4).alpha, 255);
    QCOMPARE(e.keyState(5).alpha, 255);
    QCOMPARE(e.keyState(6).alpha, 0);
    e.tick();   // count 1: slot 1
    QCOMPARE(e.keyState(6).alpha, 255);
    QCOMPARE(e.keyState(4).alpha, 255 - 36);   // fade by 7: N(255 / 7)
    QCOMPARE(e.loopIndex(), 2);                  // moves on every tick
    for (int i = 2; i < 17; ++i)
        e.tick();
    QCOMPARE(e.count(), 17);
    QCOMPARE(e.vortexCircle().r, 0);
    e.tick();   // count 17: ring rule with r 0 lights nothing far away, radius grows
    QCOMPARE(e.vortexCircle().r, 15);
    QCOMPARE(e.keyState(7).alpha, 0);
    for (int i = 18; i < 44; ++i)
        e.tick();
    QCOMPARE(e.vortexCircle().r, 15 * 27);
    e.tick();   // count 44: radius back to 0, count wraps
    QCOMPARE(e.vortexCircle().r, 0);
    QCOMPARE(e.count(), 0);
}

void tst_PreviewEngine::loopStepping_data()
{
    QTest::addColumn<int>("effect");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<int>("loopIndex");
    QTest::newRow("static: every tick") << int(Static) << 3 << 3;
    QTest::newRow("static: seven colours in order, then the first") << int(Static) << 8 << 1;
    QTest::newRow("user picture runs the static step") << 0x35 << 2 << 2;
    QTest::newRow("breathing: once per 102 ticks") << int(Breathing) << 101 << 0;
    QTest::newRow("breathing: at the wrap") << int(Breathing) << 102 << 1;
    QTest::newRow("neon never") << int(Neon) << 50 << 0;
}

void tst_PreviewEngine::loopStepping()
{
    QFETCH(int, effect);
    QFETCH(int, ticks);
    QFETCH(int, loopIndex);
    PreviewEngine e;
    e.setKeys(rowAtSteps(2));
    e.setPalette(kTable);
    e.setColourChoice(7);
    e.play(effect);
    for (int i = 0; i < ticks; ++i)
        e.tick();
    QCOMPARE(e.loopIndex(), loopIndex);
    if (effect == Static) {
        const Rgb q = kTable[size_t(loopIndex)];
        QCOMPARE(e.keyColour(0), (Rgba{q.r, q.g, q.b, 255}));
    }
    // Without LOOP the static colour is the chosen one and the index stays.
    e.setColourChoice(2);
    e.play(Static);
    e.tick();
    QCOMPARE(e.loopIndex(), 0);
    QCOMPARE(e.keyColour(1), (Rgba{255, 255, 0, 255}));
}

void tst_PreviewEngine::reactiveFade()
{
    PreviewEngine e;
    e.setKeys(rowAtSteps(3));
    e.setPalette(kTable);
    e.setBrightnessLevel(3);
    e.setColourChoice(7);
    e.play(ReactiveFade);
    QCOMPARE(e.keyState(1).alpha, 0);
    e.keyDown(1);
    QCOMPARE(e.keyState(1).alpha, 109);    // N(255 x 3 / 7)
    QCOMPARE(e.keyState(1).r, 255);        // loop colour 0, then it moves on
    QCOMPARE(e.loopIndex(), 1);
    e.tick();
    QCOMPARE(e.keyState(1).alpha, 109 - 5);   // fade by 30: N(135 / 30) = 5 (4.5 away from zero)
    e.keyDown(2);
    QCOMPARE(e.keyState(2).g, 255);        // loop colour 1
}

void tst_PreviewEngine::laserTraces()
{
    PreviewEngine e;
    e.setKeys(rowAtSteps(5));   // one row; descending x: slots 4, 3, 2, 1, 0
    e.setColourChoice(3);
    e.play(Laser);
    e.keyDown(2);   // position 2 in the row list
    QCOMPARE(e.laserTraceCount(), 1);
    e.tick();       // new: the centre lights
    QCOMPARE(e.keyState(2).alpha, 255);
    QCOMPARE(e.keyState(3).alpha, 0);
    e.tick();       // counter 1: one step out either way
    QCOMPARE(e.keyState(3).alpha, 255);
    QCOMPARE(e.keyState(1).alpha, 255);
    QCOMPARE(e.keyState(4).alpha, 0);
    e.tick();       // counter 2: the row's ends
    QCOMPARE(e.keyState(4).alpha, 255);
    QCOMPARE(e.keyState(0).alpha, 255);
    QCOMPARE(e.keyState(0).b, 255);
    e.tick();       // counter 3 reached both lengths: all dark, record gone
    QCOMPARE(e.laserTraceCount(), 0);
    for (int k = 0; k < 5; ++k)
        QCOMPARE(e.keyState(k).alpha, 0);
}

void tst_PreviewEngine::keyDownWithoutSlotDoesNothing()
{
    for (int effect : {int(ReactiveFade), int(Laser), int(Ripple)}) {
        PreviewEngine e;
        e.setKeys(rowAtSteps(3));
        e.play(effect);
        e.keyDown(99);     // a slot no key has
        e.keyDown(-1);
        e.keyDown(500);
        QCOMPARE(e.laserTraceCount(), 0);
        QVERIFY(!e.rippleCircles()[0].on);
        e.tick();
        for (int k = 0; k < 3; ++k)
            QCOMPARE(e.keyState(k).alpha, 0);
    }
}

void tst_PreviewEngine::keyDownFollowsWhileStopped()
{
    PreviewEngine e;
    e.setKeys(rowAtSteps(3));
    e.play(Ripple);
    e.play(-1);        // the page is hidden
    e.keyDown(1);
    QVERIFY(e.rippleCircles()[0].on);
    QCOMPARE(e.keyColour(1), (Rgba{}));   // nothing is shown while stopped
    QCOMPARE(e.interval(), 1500);         // only the slow static timer
}

void tst_PreviewEngine::userPictureColours()
{
    PreviewEngine e;
    e.setKeys({{0, 0, 30, 30, 7}, {40, 0, 30, 30, 9}});
    std::vector<int> pic(kPictureValues, 0);
    pic[4 * 7] = 0x17;
    pic[4 * 7 + 1] = 10;
    pic[4 * 7 + 2] = 20;
    pic[4 * 7 + 3] = 30;
    e.setPicture(2, pic);
    e.setBrightnessLevel(4);
    QCOMPARE(e.play(0x35), 1500);
    QCOMPARE(e.keyColour(0), (Rgba{10, 20, 30, 165}));
    QCOMPARE(e.keyColour(1), (Rgba{0, 0, 0, 165}));
    e.setPicture(2, {1, 2});   // short lists are padded
    QCOMPARE(int(e.picture(2).size()), kPictureValues);
    QCOMPARE(e.picture(2)[1], 2);
    QCOMPARE(e.picture(2)[5], 0);
}

void tst_PreviewEngine::raindropsNeverLightTheLastKey()
{
    PreviewEngine e;
    e.setKeys(rowAtSteps(4));
    e.seed(7);
    e.play(Raindrops);
    bool seen[4] = {};
    for (int i = 0; i < 300; ++i) {
        e.tick();
        for (int k = 0; k < 4; ++k)
            seen[k] = seen[k] || e.keyState(k).alpha == 255;
    }
    QVERIFY(seen[0] && seen[1] && seen[2]);
    QVERIFY(!seen[3]);
}

void tst_PreviewEngine::noEffectIsTransparent()
{
    PreviewEngine e;
    e.setKeys(rowAtSteps(2));
    for (int index : {-1, 0x0C, 0x32, 0x38}) {
        e.play(index);
        QCOMPARE(e.keyColour(0), (Rgba{}));
    }
    QCOMPARE(e.keyColour(5), (Rgba{}));   // no such key
}

QTEST_APPLESS_MAIN(tst_PreviewEngine)
#include "tst_preview_engine.moc"
