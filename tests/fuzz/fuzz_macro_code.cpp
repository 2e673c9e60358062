// Fuzz target: the macro code over arbitrary step lines.
// Input: two bytes of repeat count, then step lines separated by '\n' (UTF-8,
// invalid sequences allowed).
#include "MacroCode.h"

#include <QString>

#include <cstdint>
#include <cstdlib>

namespace {

const KeyNameMap &keyNames()
{
    static const KeyNameMap map{{QStringLiteral("A"), 0x04},      {QStringLiteral("Z"), 0x1D},
                                {QStringLiteral(","), 0x36},      {QStringLiteral(" "), 0x2C},
                                {QStringLiteral("MS-L"), 0xF0},   {QStringLiteral("MS-B5"), 0xF4},
                                {QStringLiteral("Left Ctrl"), 0xE0}, {QStringLiteral("None"), 0x00}};
    return map;
}

void check(bool ok)
{
    if (!ok)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const int repeat = size >= 2 ? int(int16_t(uint16_t(data[0] << 8 | data[1]))) : 1;
    const QByteArray rest = size >= 2 ? QByteArray(reinterpret_cast<const char *>(data) + 2, qsizetype(size - 2))
                                      : QByteArray();
    const QStringList lines = QString::fromUtf8(rest).split(QLatin1Char('\n'));

    const QList<uchar> code = encodeMacro(lines, repeat, keyNames());
    // Repeat count, whole records, end mark: never odd, never shorter than 4.
    check(code.size() >= 4 && code.size() % 2 == 0);
    check(code.at(0) == uchar((repeat >> 8) & 0xFF) && code.at(1) == uchar(repeat & 0xFF));
    check(code.at(code.size() - 2) == 0 && code.at(code.size() - 1) == 0);
    check(code.size() <= 4 + 4 * lines.size());

    const MacroSlotBlock block = macroSlotBlock(code);
    check(block.cut == (code.size() > kMacroSlotBytes));
    for (int i = 0; i < kMacroSlotBytes; ++i)
        check(block.bytes[size_t(i)] == (i < code.size() ? code.at(i ^ 1) : 0));
    return 0;
}
