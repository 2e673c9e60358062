#include "MacroCode.h"

namespace {

// The delay record carries the pause in 10 ms units in 16 bits.
constexpr int kMaxDelayUnits = 0xFFFF;

void appendKey(QList<uchar> &code, uchar record, const QString &name, const KeyNameMap &keyNames)
{
    const quint8 usage = keyNames.value(name, 0);
    if (usage == 0)
        return;
    code << record << usage;
}

void appendDelay(QList<uchar> &code, const QString &text)
{
    bool ok = false;
    const int ms = text.toInt(&ok, 10);
    // A negative pause is no pause; wrapping it (or an over-long one) into 16
    // bits would play an unrelated delay.
    if (!ok || ms <= 0)
        return;
    const int units = qMin(ms / 10, kMaxDelayUnits);
    code << uchar(0x7F) << uchar(0x00) << uchar((units / 256) & 0xFF) << uchar(units & 0xFF);
}

} // namespace

QList<uchar> encodeMacro(const QStringList &lines, int repeat, const KeyNameMap &keyNames)
{
    QList<uchar> code;
    code.reserve(4 + 4 * lines.size());
    code << uchar((repeat >> 8) & 0xFF) << uchar(repeat & 0xFF);
    for (const QString &line : lines) {
        const QString command = line.right(kStepCommandWidth);
        const QString value = line.size() >= kStepCommandWidth
                                  ? line.left(line.size() - kStepCommandWidth)
                                  : line;
        if (command == kStepDown)
            appendKey(code, 0x01, value, keyNames);
        else if (command == kStepUp)
            appendKey(code, 0x81, value, keyNames);
        else if (command == kStepDelay)
            appendDelay(code, value);
    }
    code << uchar(0x00) << uchar(0x00);
    return code;
}

MacroSlotBlock macroSlotBlock(const QList<uchar> &code)
{
    MacroSlotBlock block;
    const int n = int(qMin<qsizetype>(code.size(), kMacroSlotBytes));
    block.cut = code.size() > kMacroSlotBytes;
    // The keyboard reads each pair low byte first. i ^ 1 stays inside the block
    // even for an odd length, since n <= 128.
    for (int i = 0; i < n; ++i)
        block.bytes[size_t(i ^ 1)] = code.at(i);
    return block;
}
