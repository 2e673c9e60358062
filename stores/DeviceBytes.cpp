/*
 * Converts between the scene's integer lists and the fixed-size byte blocks sent to the device,
 * and back. Every element is read through listInt, so a short list or a value that is not a number
 * yields zeros rather than failing. Values are cut to their low 8 bits after any scaling.
 */
#include "DeviceBytes.h"

int listInt(const QVariantList &list, int i)
{
    if (i < 0 || i >= list.size())
        return 0;
    bool ok = false;
    const int v = list.at(i).toInt(&ok);
    return ok ? v : 0;
}

PaletteBlock paletteBlock(const QVariantList &src21)
{
    PaletteBlock block{};
    // Only the first 21 of the 64 bytes are filled; for example 255 becomes 63, and 3 becomes 0.
    for (int i = 0; i < kPaletteValues; ++i)
        block[size_t(i)] = quint8((listInt(src21, i) / 4) & 0xFF);
    return block;
}

KeyMatrixBlock keyMatrixBlock(const QVariantList &src256)
{
    KeyMatrixBlock block{};
    for (int i = 0; i < kKeyMatrixValues; ++i)
        block[size_t(i)] = quint8(listInt(src256, i) & 0xFF);
    return block;
}

PicturePlanes picturePlanes(const QVariantList &src512)
{
    PicturePlanes planes{};
    // The input is interleaved per key: key 2 takes its flag from index 8 and its red, green and
    // blue from 9, 10 and 11.
    for (int k = 0; k < 128; ++k) {
        planes[0][size_t(k)] = quint8(listInt(src512, 4 * k) & 0xFF);
        for (int p = 1; p < 4; ++p)
            planes[size_t(p)][size_t(k)] = quint8((listInt(src512, 4 * k + p) / 4) & 0xFF);
    }
    return planes;
}

QString firmwareVersionText(quint16 version)
{
    // High byte first, each as two hex digits: 0x010A gives "01.0A", and 0x1F03 gives "1F.03".
    if (version == 0)
        return QStringLiteral("unknown");
    return QStringLiteral("%1.%2")
        .arg(version >> 8, 2, 16, QLatin1Char('0'))
        .arg(version & 0xFF, 2, 16, QLatin1Char('0'))
        .toUpper();
}

QVariantList byteList(const quint8 *bytes, int n)
{
    QVariantList list;
    list.reserve(n);
    for (int i = 0; i < n; ++i)
        list << int(bytes[i]);
    return list;
}

QVariantList userPictureOrZeros(const QVariantList &stored)
{
    // A list of 511 or 513 values is not trimmed or padded; it is replaced as a whole.
    if (stored.size() == kUserPictureValues)
        return stored;
    QVariantList zeros;
    zeros.reserve(kUserPictureValues);
    for (int i = 0; i < kUserPictureValues; ++i)
        zeros << 0;
    return zeros;
}
