// Macro code and slot block: the bytes the keyboard stores for a macro.
#include "MacroCode.h"

#include <QTest>

namespace {

// Renders bytes as spaced upper-case hex, so {0x00, 0x7F} becomes "00 7F". Expected codes can then
// be written that way in the rows, and a mismatch prints readably.
QByteArray hex(const QList<uchar> &bytes)
{
    QByteArray out;
    for (uchar b : bytes)
        out.append(char(b));
    return out.toHex(' ').toUpper();
}

// Turns hex text back into bytes. QByteArray::fromHex skips the spaces used to group the
// slot-block rows, so "010004 01007F" gives six bytes.
QList<uchar> fromHex(const QByteArray &text)
{
    QList<uchar> out;
    for (char b : QByteArray::fromHex(text))
        out << uchar(b);
    return out;
}

// Every encode row uses this key table. "Zero" maps to 0x00 so a row can check that a key with
// code zero is dropped, and the names with a space or a comma show that the name is whatever
// precedes the command.
KeyNameMap keys()
{
    return {{QStringLiteral("A"), 0x04},     {QStringLiteral("B"), 0x05},
            {QStringLiteral(","), 0x36},     {QStringLiteral("MS-L"), 0xF0},
            {QStringLiteral("Zero"), 0x00},  {QStringLiteral("Left Shift"), 0xE1}};
}

} // namespace

class TestMacroCode : public QObject
{
    Q_OBJECT
private slots:
    void encode_data();
    void encode();
    void slotBlock_data();
    void slotBlock();
};

void TestMacroCode::encode_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("repeat");
    QTest::addColumn<QByteArray>("code");

    // Traced layout: repeat 1 comes first as big-endian 00 01. Then come two-byte steps: 01 04
    // presses A (0x04), 7F 00 announces a pause and 00 0A gives 100 ms as 10 units of 10 ms, and
    // 81 04 releases A. Finally 00 00 ends the code.
    QTest::newRow("down, delay, up")
        << QStringList{"A    [Down]", "100   [Delay]", "A      [Up]"} << 1
        << QByteArray("00 01 01 04 7F 00 00 0A 81 04 00 00");
    QTest::newRow("repeat high byte first") << QStringList{} << 0x1234 << QByteArray("12 34 00 00");
    // 0x12345 keeps only its low 16 bits, 0x2345; -1 likewise gives FF FF.
    QTest::newRow("repeat keeps low 16 bits") << QStringList{} << 0x12345 << QByteArray("23 45 00 00");
    QTest::newRow("repeat -1") << QStringList{} << -1 << QByteArray("FF FF 00 00");
    QTest::newRow("empty list") << QStringList{} << 1 << QByteArray("00 01 00 00");
    QTest::newRow("5 ms rounds to 0 units, step kept")
        << QStringList{"5   [Delay]"} << 1 << QByteArray("00 01 7F 00 00 00 00 00");
    QTest::newRow("0 ms dropped") << QStringList{"0   [Delay]"} << 1 << QByteArray("00 01 00 00");
    QTest::newRow("non-number dropped") << QStringList{"x   [Delay]"} << 1 << QByteArray("00 01 00 00");
    // 65535 ms is 6553 units (0x1999), losing the half unit, just as 5 ms goes to 0.
    QTest::newRow("65535 ms") << QStringList{"65535   [Delay]"} << 1
                              << QByteArray("00 01 7F 00 19 99 00 00");
    QTest::newRow("negative pause dropped") << QStringList{"-100   [Delay]"} << 1
                                            << QByteArray("00 01 00 00");
    // 1000000 ms is 100000 units, above 0xFFFF, so it is clamped to FF FF rather than wrapped.
    QTest::newRow("over-long pause held at the 16-bit limit")
        << QStringList{"1000000   [Delay]"} << 1 << QByteArray("00 01 7F 00 FF FF 00 00");
    // 99999999999 does not fit an int, so the step is dropped instead of being clamped like the
    // row above.
    QTest::newRow("pause beyond int dropped") << QStringList{"99999999999   [Delay]"} << 1
                                              << QByteArray("00 01 00 00");
    QTest::newRow("unknown key dropped") << QStringList{"Q    [Down]", "Q      [Up]"} << 1
                                         << QByteArray("00 01 00 00");
    QTest::newRow("key mapped to 0 dropped") << QStringList{"Zero    [Down]"} << 1
                                             << QByteArray("00 01 00 00");
    QTest::newRow("names with spaces, commas, mouse")
        << QStringList{"Left Shift    [Down]", ",    [Down]", "MS-L      [Up]"} << 1
        << QByteArray("00 01 01 E1 01 36 81 F0 00 00");
    // The command is the last ten characters, e.g. "    [Down]" in "A    [Down]", and the key name
    // is everything before it. Three spaces pull "A" into the command, five leave the name "A ",
    // the lowercase "[down]" does not match, and "A  [Delay]" is all command with no number.
    QTest::newRow("command must be exactly 10 characters")
        << QStringList{"A   [Down]", "A    [down]", "A     [Down]", "A  [Delay]"} << 1
        << QByteArray("00 01 00 00");
    // An empty name, or a line shorter than its command, emits nothing.
    QTest::newRow("short and bare lines") << QStringList{"[Up]", "", "    [Down]", "   [Delay]"} << 1
                                          << QByteArray("00 01 00 00");
    // "junk" is skipped without disturbing its neighbours. 2560 ms gives 256 units, written 01 00
    // with the high byte first, and repeat 2 leads as 00 02.
    QTest::newRow("kept steps between dropped ones")
        << QStringList{"B    [Down]", "junk", "2560   [Delay]", "B      [Up]"} << 2
        << QByteArray("00 02 01 05 7F 00 01 00 81 05 00 00");
}

void TestMacroCode::encode()
{
    QFETCH(QStringList, lines);
    QFETCH(int, repeat);
    QFETCH(QByteArray, code);
    QCOMPARE(hex(encodeMacro(lines, repeat, keys())), code);
}

void TestMacroCode::slotBlock_data()
{
    QTest::addColumn<QList<uchar>>("code");
    QTest::addColumn<QList<uchar>>("head");   // the block's leading bytes; the rest is zero
    QTest::addColumn<bool>("cut");

    // Each adjacent byte pair of the code is exchanged, so 00 01 | 01 04 | 7F 00 becomes 01 00 |
    // 04 01 | 00 7F, and the big-endian repeat and every value come out low byte first.
    QTest::newRow("down, delay, up") << fromHex("000101047F00000A81040000")
                                     << fromHex("010004 01007F 0A0004 810000") << false;
    QTest::newRow("pairs exchanged") << fromHex("81040104") << fromHex("04810401") << false;
    QTest::newRow("repeat low byte first") << fromHex("12340000") << fromHex("34120000") << false;
    QTest::newRow("empty code") << QList<uchar>{} << QList<uchar>{} << false;
    // A lone last byte is paired with a zero, so 0C becomes 00 0C and three bytes fill four.
    QTest::newRow("odd length stays inside") << fromHex("0A0B0C") << fromHex("0B0A000C") << false;

    // full holds 1 to 128. fullSwapped is the same with each pair exchanged, since i ^ 1 flips the
    // lowest bit of the index, giving 2 1 4 3 and so on. longer adds two bytes past the block.
    QList<uchar> full, fullSwapped, longer;
    for (int i = 0; i < 128; ++i) {
        full << uchar(i + 1);
        fullSwapped << uchar((i ^ 1) + 1);
    }
    longer = full;
    longer << 0xEE << 0xEF;
    QTest::newRow("exactly 128 bytes") << full << fullSwapped << false;
    // The two extra bytes are discarded and cut reports the loss, while exactly 128 bytes fit with
    // cut false.
    QTest::newRow("130 bytes cut to 128") << longer << fullSwapped << true;
}

void TestMacroCode::slotBlock()
{
    QFETCH(QList<uchar>, code);
    QFETCH(QList<uchar>, head);
    QFETCH(bool, cut);
    const MacroSlotBlock block = macroSlotBlock(code);
    QCOMPARE(block.cut, cut);
    // head holds only the leading bytes, so it is padded with zeros to kMacroSlotBytes; in every
    // row the block has that size whatever the code length.
    QList<uchar> expected = head;
    while (expected.size() < kMacroSlotBytes)
        expected << 0;
    // Comparing hex strings makes a failure print both blocks byte by byte.
    QCOMPARE(hex(QList<uchar>(block.bytes.begin(), block.bytes.end())), hex(expected));
}

QTEST_APPLESS_MAIN(TestMacroCode)
#include "tst_macro_code.moc"
