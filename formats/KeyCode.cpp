#include "KeyCode.h"

#include "FormatValues.h"

int KeyCode::fromPair(const QVariant &pair)
{
    const QVariantList bytes = FormatValues::listOf(pair);
    const int b0 = FormatValues::intOr(FormatValues::at(bytes, 0), 0);
    const int b1 = FormatValues::intOr(FormatValues::at(bytes, 1), 0);
    return (b0 & 0xFF) + ((b1 * 256) & 0xFF00);
}

QVariantList KeyCode::toBytes(const QVariantList &codes)
{
    QVariantList bytes;
    bytes.reserve(codes.size() * 2);
    for (const QVariant &value : codes) {
        const int code = FormatValues::intOr(value, 0);
        bytes.append(code & 0xFF);
        bytes.append((code >> 8) & 0xFF);
    }
    return bytes;
}

QVariantList KeyCode::comboPartners(int combo)
{
    return {combo & 0xFF, (combo >> 8) & 0xFF};
}

const QList<int> &KeyCode::mediaCodeTable()
{
    static const QList<int> table{0x30B5, 0x30B6, 0x30B7, 0x30CD, 0x30E2, 0x30E9, 0x30EA, 0x3183, 0x318A,
                                  0x3192, 0x3194, 0x3221, 0x3223, 0x3224, 0x3225, 0x3226, 0x3227, 0x322A};
    return table;
}

QVariantList KeyCode::mediaCodes()
{
    QVariantList codes;
    for (int code : mediaCodeTable())
        codes << code;
    return codes;
}
