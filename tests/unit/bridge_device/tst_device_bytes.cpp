// Bytes of the device operations built from the scene's lists.
#include "DeviceBytes.h"
#include "StoredValues.h"

#include <QTest>

namespace {

// Wraps plain ints as a QVariantList, the form in which the scene hands its lists to the byte
// builders.
QVariantList ints(std::initializer_list<int> values)
{
    QVariantList list;
    for (int v : values)
        list << v;
    return list;
}

// Turns a fixed-size byte block into a QList<int>, so QCOMPARE can set it against an expected list
// and print both on a mismatch.
template<size_t N>
QList<int> asInts(const std::array<quint8, N> &bytes)
{
    return QList<int>(bytes.begin(), bytes.end());
}

// Appends zeros until the list reaches size, so a row can spell out only the leading bytes of a
// block and leave the rest as zeros.
QList<int> padded(QList<int> head, int size)
{
    while (head.size() < size)
        head << 0;
    return head;
}

} // namespace

class TestDeviceBytes : public QObject
{
    Q_OBJECT
private slots:
    void palette_data();
    void palette();
    void keyMatrix_data();
    void keyMatrix();
    void planes_data();
    void planes();
    void version_data();
    void version();
    void userPicture_data();
    void userPicture();
};

// Each palette value is sent divided by 4 with integer division, and up to 21 values fill a
// 64-byte block.
void TestDeviceBytes::palette_data()
{
    QTest::addColumn<QVariantList>("src");
    QTest::addColumn<QList<int>>("head");

    QVariantList full;
    QList<int> fullSent;
    for (int i = 0; i < 21; ++i) {
        full << i * 12;
        fullSent << (i * 12) / 4;
    }
    // 255/4 = 63, 128/4 = 32, 3/4 = 0 and 7/4 = 1, so the low two bits are dropped.
    QTest::newRow("divided by 4") << ints({255, 0, 128, 3, 4, 7}) << QList<int>{63, 0, 32, 0, 1, 1};
    QTest::newRow("21 values, rest of the block zero") << full << fullSent;
    QTest::newRow("short list: zeros for the missing") << ints({255}) << QList<int>{63};
    // The text "255" becomes 63, "red" becomes 0 and the double 128.0 becomes 32.
    QTest::newRow("numbers as text, non-numbers as 0")
        << QVariantList{QStringLiteral("255"), QStringLiteral("red"), 128.0} << QList<int>{63, 0, 32};
    QTest::newRow("values beyond 21 ignored")
        << (QVariantList(full) << 255 << 255) << fullSent;
}

void TestDeviceBytes::palette()
{
    QFETCH(QVariantList, src);
    QFETCH(QList<int>, head);
    // The whole 64-byte block is compared, so every byte after the expected head must be zero.
    QCOMPARE(asInts(paletteBlock(src)), padded(head, 64));
}

void TestDeviceBytes::keyMatrix_data()
{
    QTest::addColumn<QVariantList>("src");
    QTest::addColumn<QList<int>>("expected");

    QVariantList full;
    QList<int> sent;
    // Since 7 is odd, (i*7)%256 takes every value from 0 to 255 exactly once, out of order, so a
    // shifted or reordered copy would fail.
    for (int i = 0; i < 256; ++i) {
        full << (i * 7) % 256;
        sent << (i * 7) % 256;
    }
    QTest::newRow("256 values in order") << full << sent;
    // Only the low 8 bits are kept: 0x104 gives 0x04 and 0x1E2 gives 0xE2.
    QTest::newRow("low 8 bits") << ints({0x104, 0x30, 0x1E2}) << padded({0x04, 0x30, 0xE2}, 256);
    QTest::newRow("short list: zeros") << ints({4, 0}) << padded({4}, 256);
    QTest::newRow("empty list") << QVariantList{} << padded({}, 256);
}

void TestDeviceBytes::keyMatrix()
{
    QFETCH(QVariantList, src);
    QFETCH(QList<int>, expected);
    QCOMPARE(asInts(keyMatrixBlock(src)), expected);
}

void TestDeviceBytes::planes_data()
{
    QTest::addColumn<QVariantList>("src");
    QTest::addColumn<int>("key");
    QTest::addColumn<QList<int>>("bytes");   // planes 0..3 at that key

    QVariantList picture;
    // Each key has four values (flag, then three more), 128 keys in all. For key k the planes
    // expect k%2, (255-k)/4, k/4 and (4*(k%64))/4 = k%64.
    for (int k = 0; k < 128; ++k)
        picture << (k % 2) << 255 - k << k << 4 * (k % 64);
    QTest::newRow("key 0") << picture << 0 << QList<int>{0, 63, 0, 0};
    // Key 5 gives 1, 250/4 = 62, 5/4 = 1 and 20/4 = 5.
    QTest::newRow("key 5") << picture << 5 << QList<int>{1, 62, 1, 5};
    QTest::newRow("key 127") << picture << 127 << QList<int>{1, 32, 31, 63};
    // The flag 200 passes through unchanged, while 8, 12 and 16 are each divided by 4.
    QTest::newRow("flag not divided") << ints({200, 8, 12, 16}) << 0 << QList<int>{200, 2, 3, 4};
    QTest::newRow("short list: key past the end is zero") << ints({1, 255, 255, 255}) << 1
                                                        << QList<int>{0, 0, 0, 0};
    // Six values reach key 1 only as far as its flag 1 and 40/4 = 10, so its last two planes stay
    // 0.
    QTest::newRow("short list: key cut inside") << ints({1, 255, 255, 255, 1, 40}) << 1
                                              << QList<int>{1, 10, 0, 0};
}

void TestDeviceBytes::planes()
{
    QFETCH(QVariantList, src);
    QFETCH(int, key);
    QFETCH(QList<int>, bytes);
    const PicturePlanes planes = picturePlanes(src);
    QList<int> got;
    for (const auto &plane : planes)
        got << plane[size_t(key)];
    QCOMPARE(got, bytes);
}

void TestDeviceBytes::version_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<QString>("text");
    // A zero version is reported as "unknown". Any other version is shown as its high byte, a dot,
    // then its low byte, each as two uppercase hex digits.
    QTest::newRow("0") << 0 << "unknown";
    QTest::newRow("0x010A") << 0x010A << "01.0A";
    QTest::newRow("0x0203") << 0x0203 << "02.03";
    QTest::newRow("0x00FF") << 0x00FF << "00.FF";
    QTest::newRow("0xAB00") << 0xAB00 << "AB.00";
}

void TestDeviceBytes::version()
{
    QFETCH(int, version);
    QFETCH(QString, text);
    QCOMPARE(firmwareVersionText(quint16(version)), text);
}

void TestDeviceBytes::userPicture_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<bool>("kept");

    QVariantList v512, v384;
    QStringList s512;
    for (int i = 0; i < 512; ++i) {
        v512 << (i % 256);
        s512 << QString::number(i % 256);
        if (i < 384)
            v384 << 1;
    }
    QTest::newRow("512 values") << QVariant(v512) << true;
    // After a restart, the numbers come back from the settings file as strings, and they must
    // still count as a picture.
    QTest::newRow("512 texts as read after a restart") << QVariant(s512) << true;
    // Any length other than 512, such as 384, is replaced by zeros.
    QTest::newRow("384 values") << QVariant(v384) << false;
    QTest::newRow("missing") << QVariant(0) << false;
    QTest::newRow("invalid") << QVariant() << false;
}

void TestDeviceBytes::userPicture()
{
    QFETCH(QVariant, stored);
    QFETCH(bool, kept);
    const QVariantList got = userPictureOrZeros(settingsList(stored));
    // The result is 512 entries long in every row, whether the picture is kept or zeroed.
    QCOMPARE(got.size(), 512);
    if (kept) {
        QCOMPARE(got, stored.toList());
    } else {
        for (const QVariant &v : got)
            QCOMPARE(v.toInt(), 0);
    }
}

QTEST_APPLESS_MAIN(TestDeviceBytes)
#include "tst_device_bytes.moc"
