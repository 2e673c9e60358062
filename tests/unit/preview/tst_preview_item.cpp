// The preview's QML face: the step it runs per effect and speed at the pace
// of its frames, and that it writes a key's colour only when the colour
// changed since the last frame.
#include "KeyCaps.h"
#include "LightingPreview.h"

#include <QColor>
#include <QPainter>
#include <QQuickWindow>
#include <QStaticText>
#include <QtTest>

// Stands in for a key's legend item.
class Legend : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QColor color MEMBER color)
public:
    QColor color;
};

class tst_PreviewItem : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }
    void init();
    void timerFollowsEffectAndSpeed();
    void writesOnlyChangedKeys();
    void framesStepTheEffectUntilPaused();
    void keyDownMapsSlotsToKeys();
    void pictureRoundTrip();
    void legendLayerTakesTheColours();
    void legendLayerDrawsAsOnePass_data();
    void legendLayerDrawsAsOnePass();
    void capsDrawAsEachAlone();

private:
    // A window the software renderer draws over a plain colour.
    static constexpr QRgb kBackground = 0xff141e28;
    static void plain(QQuickWindow &window, const QSize &size)
    {
        window.setColor(QColor::fromRgb(kBackground));
        window.resize(size);
    }
    void settle() { QTest::qWait(90); }   // past the frame spacing

    LightingPreview *preview = nullptr;
    std::vector<std::unique_ptr<Legend>> legends;
};

void tst_PreviewItem::init()
{
    delete preview;
    preview = new LightingPreview;
    legends.clear();
    // Three keys in a row: slots 5, 6, 7.
    preview->setKeys({0, 0, 30, 30, 5, 32, 0, 30, 30, 6, 64, 0, 30, 30, 7});
    for (int k = 0; k < 3; ++k) {
        legends.push_back(std::make_unique<Legend>());
        preview->setTarget(k, legends.back().get());
    }
    settle();
    preview->takeWrites();
}

void tst_PreviewItem::timerFollowsEffectAndSpeed()
{
    preview->setChoices(6, 7, 1, 1);
    preview->play(0x06);
    QCOMPARE(preview->interval(), 7);
    preview->setChoices(6, 7, 4, 1);
    preview->play(0x01);
    QCOMPARE(preview->interval(), 96);
    preview->play(-1);
    QCOMPARE(preview->interval(), 1500);
    preview->pause();           // the stop, unseen: not even the slow step
    QCOMPARE(preview->interval(), 0);
    preview->setChoices(6, 7, 0, 1);
    preview->play(0x06);
    QCOMPARE(preview->interval(), 0);
}

void tst_PreviewItem::writesOnlyChangedKeys()
{
    preview->setChoices(3, 7, 0, 1);   // speed level 0: no timer, ticks by hand
    preview->play(0x00);
    settle();
    QCOMPARE(preview->takeWrites(), 3);
    QCOMPARE(legends[1]->color, QColor(0, 0, 255, 255));
    preview->tick();            // static, no LOOP: nothing moves
    settle();
    QCOMPARE(preview->takeWrites(), 0);

    preview->play(0x03);        // reactive: all dark
    settle();
    QCOMPARE(preview->takeWrites(), 3);
    preview->keyDown(6);
    settle();
    QCOMPARE(preview->takeWrites(), 1);
    QCOMPARE(legends[1]->color.alpha(), 255);
    QCOMPARE(legends[0]->color.alpha(), 0);

    preview->play(0x06);        // wave: every key moves on every tick
    settle();
    preview->takeWrites();
    preview->tick();
    settle();
    QCOMPARE(preview->takeWrites(), 3);
    preview->play(-1);
}

void tst_PreviewItem::framesStepTheEffectUntilPaused()
{
    // Neon counts its steps; nothing but the preview's own frames makes them.
    preview->setChoices(6, 7, 1, 1);
    preview->play(0x07);
    QVERIFY(preview->interval() > 0);
    const int start = preview->count();
    QTRY_VERIFY(preview->count() >= start + 3);
    int writes = 0;
    QTRY_VERIFY((writes += preview->takeWrites()) > 0);

    preview->pause();
    settle();
    preview->takeWrites();
    const int paused = preview->count();
    settle();
    settle();
    QCOMPARE(preview->count(), paused);
    QCOMPARE(preview->takeWrites(), 0);
}

void tst_PreviewItem::keyDownMapsSlotsToKeys()
{
    QCOMPARE(preview->keyOfSlot(7), 2);
    QCOMPARE(preview->keyOfSlot(8), -1);
    preview->setChoices(0, 7, 4, 1);
    preview->play(0x03);
    preview->keyDown(8);        // no key there
    settle();
    QCOMPARE(preview->takeWrites(), 3);   // only the start's darkening
    QCOMPARE(preview->keyState(0).at(3).toInt(), 0);
}

void tst_PreviewItem::pictureRoundTrip()
{
    QVariantList pic;
    for (int i = 0; i < 512; ++i)
        pic.append(i % 256);
    preview->setPicture(4, pic);
    QCOMPARE(preview->picture(4), pic);
    QCOMPARE(preview->picture(5), QVariantList());
    preview->play(0x37);
    // Slot 6: values 24..27 -> mode 24, R 25, G 26, B 27.
    QCOMPARE(preview->keyColour(1), QColor(25, 26, 27, 165 + 90));
}

void tst_PreviewItem::legendLayerTakesTheColours()
{
    PreviewLegends layer;
    layer.setKeys({0, 0, 30, 30, 5, 32, 0, 30, 30, 6, 64, 0, 30, 30, 7}, {"A", "Backspace"});
    QCOMPARE(layer.keyCount(), 3);
    preview->setLegendLayer(&layer);
    preview->setChoices(5, 3, 0, 1);
    preview->play(0x00);
    settle();
    QCOMPARE(layer.colourOf(2), QColor(255, 0, 255, 135));
    QCOMPARE(layer.colourOf(2), legends[2]->color);
    preview->setLegendLayer(nullptr);
}

// What the layer must show: every legend drawn in place in one pass, the
// colour under a faint white copy, at the largest size up to 10 px that fits.
static QImage onePass(const QSize &size, const QList<QRect> &caps, const QStringList &names,
                      const QList<QColor> &colours)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    for (int k = 0; k < caps.size(); ++k) {
        QFont font(QStringLiteral("Arial"));
        font.setBold(true);
        // The largest bold size down to 9 px that fits inside a pixel of
        // margin; too wide even then, not bold.
        for (int px = 10; px >= 9; --px) {
            font.setPixelSize(px);
            if (QFontMetrics(font).horizontalAdvance(names[k]) <= caps[k].width() - 2)
                break;
        }
        if (QFontMetrics(font).horizontalAdvance(names[k]) > caps[k].width() - 2)
            font.setBold(false);
        QStaticText text(names[k]);
        text.setTextFormat(Qt::PlainText);
        text.prepare(QTransform(), font);
        const QPointF at(caps[k].x() + (caps[k].width() - text.size().width()) / 2,
                         caps[k].y() + (caps[k].height() - text.size().height()) / 2);
        painter.setFont(font);
        if (colours[k].alpha() > 0) {
            painter.setPen(colours[k]);
            painter.drawStaticText(at, text);
        }
        painter.setPen(QColor(255, 255, 255, 26));
        painter.drawStaticText(at, text);
    }
    return image;
}

void tst_PreviewItem::legendLayerDrawsAsOnePass_data()
{
    QTest::addColumn<QList<QColor>>("first");
    QTest::addColumn<QList<QColor>>("then");
    const QColor none(Qt::transparent), red(255, 0, 0, 255), blue(0, 0, 255, 135);
    const QColor green(37, 201, 90, 135), faint(250, 250, 10, 3), violet(128, 64, 200, 77);
    // Keys 0, 1 in the first row, 2 in the second, 3 (a wide name) in a third,
    // 4 and 5 (overlapping caps: the later one's text is drawn over the
    // earlier's), 6 and 7 in a fourth.
    QTest::newRow("unlit") << QList<QColor>(8, none) << QList<QColor>(8, none);
    QTest::newRow("one key of a row") << QList<QColor>(8, none)
                                      << QList<QColor>{none, red, none, none, none, none, none, none};
    QTest::newRow("every key, then one off") << QList<QColor>{red, blue, red, blue, red, blue, red, blue}
                                             << QList<QColor>{red, blue, none, blue, red, blue, red, blue};
    QTest::newRow("translucent, then one of overlapping neighbours")
        << QList<QColor>{green, faint, violet, green, green, violet, faint, red}
        << QList<QColor>{green, faint, violet, green, faint, violet, faint, red};
    QTest::newRow("every key changes") << QList<QColor>{green, faint, violet, green, red, blue, none, violet}
                                       << QList<QColor>{violet, red, green, faint, blue, none, green, faint};
}

// The legends are drawn in pieces that are redrawn apart; the window must
// still show exactly what one pass over all of them draws, after each change.
void tst_PreviewItem::legendLayerDrawsAsOnePass()
{
    QFETCH(QList<QColor>, first);
    QFETCH(QList<QColor>, then);
    QQuickWindow window;
    plain(window, QSize(240, 150));
    PreviewLegends layer(window.contentItem());
    layer.setSize(QSizeF(240, 150));
    const QList<QRect> caps{{4, 4, 30, 30},    {38, 4, 30, 30},    {4, 40, 46, 30},    {20, 80, 198, 30},
                            {4, 116, 40, 30}, {34, 116, 40, 30}, {80, 116, 62, 30}, {146, 116, 62, 30}};
    const QStringList names{QStringLiteral("Q"),      QStringLiteral("W"),      QStringLiteral("Enter"),
                            QStringLiteral("Space bar with a long name"),
                            QStringLiteral("Delete"), QStringLiteral("Delete"), QStringLiteral("Backspace"),
                            QStringLiteral("Shift")};
    QVariantList geometry;
    for (int k = 0; k < caps.size(); ++k)
        geometry << caps[k].x() << caps[k].y() << caps[k].width() << caps[k].height() << k;
    layer.setKeys(geometry, QVariantList(names.begin(), names.end()));
    // Plain names in the plain font take the fast way: the pixel checks
    // below pass either way, only this tells the painter is not drawing them.
    QCOMPARE(layer.composedLegendCount(), int(names.size()));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    for (const QList<QColor> &colours : {first, then}) {
        for (int k = 0; k < colours.size(); ++k)
            layer.setKeyColour(k, colours[k]);
        QImage shown = window.grabWindow().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QImage want(window.size(), QImage::Format_ARGB32_Premultiplied);
        want.fill(kBackground);
        QPainter(&want).drawImage(0, 0, onePass(window.size(), caps, names, colours));
        QCOMPARE(shown, want);
    }
}

// The caps as one picture must show what drawing each cap's picture over the
// window does; a picture that does not load leaves its place bare.
void tst_PreviewItem::capsDrawAsEachAlone()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Two shapes with soft, translucent edges, as cap pictures have.
    QList<QImage> shapes;
    for (const QSize &size : {QSize(30, 30), QSize(46, 30)}) {
        QImage shape(size, QImage::Format_ARGB32);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                shape.setPixelColor(x, y, QColor((x * 37) % 256, (y * 53) % 256, (x * y) % 256, (x * 11 + y * 7) % 256));
        const QString path = dir.filePath(QStringLiteral("k%1.png").arg(shapes.size()));
        QVERIFY(shape.save(path));
        shapes << shape;
    }
    const QString missing = dir.filePath(QStringLiteral("none.png"));

    QQuickWindow window;
    plain(window, QSize(160, 90));
    KeyCaps caps(window.contentItem());
    caps.setSize(QSizeF(160, 90));
    const QList<QPoint> at{{4, 4}, {36, 4}, {4, 40}, {100, 40}};
    const QList<int> shape{0, 0, 1, -1};
    QVariantList list;
    for (int i = 0; i < at.size(); ++i)
        list << at[i].x() << at[i].y()
             << QUrl::fromLocalFile(shape[i] < 0 ? missing : dir.filePath(QStringLiteral("k%1.png").arg(shape[i])));
    caps.setCaps(list);
    QCOMPARE(caps.area(), QRect(4, 4, 62, 66));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QImage want(window.size(), QImage::Format_ARGB32_Premultiplied);
    want.fill(kBackground);
    {
        QPainter painter(&want);
        for (int i = 0; i < at.size(); ++i) {
            if (shape[i] >= 0)
                painter.drawImage(at[i], shapes[shape[i]].convertToFormat(QImage::Format_ARGB32_Premultiplied));
        }
    }
    QCOMPARE(window.grabWindow().convertToFormat(QImage::Format_ARGB32_Premultiplied), want);

    // Fewer caps: the rest of the picture is gone.
    caps.setCaps(list.mid(0, 3));
    QCOMPARE(caps.area(), QRect(4, 4, 30, 30));
    want.fill(kBackground);
    QPainter(&want).drawImage(at[0], shapes[0].convertToFormat(QImage::Format_ARGB32_Premultiplied));
    QCOMPARE(window.grabWindow().convertToFormat(QImage::Format_ARGB32_Premultiplied), want);
}

QTEST_MAIN(tst_PreviewItem)
#include "tst_preview_item.moc"
