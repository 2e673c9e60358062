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
