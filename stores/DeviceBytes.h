#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <array>

// Bytes of the device operations built from the scene's values, and the
// scene's values built from bytes. No I/O.

using PaletteBlock = std::array<quint8, 64>;
using KeyMatrixBlock = std::array<quint8, 256>;
using PicturePlanes = std::array<std::array<quint8, 128>, 4>;

inline constexpr int kLedTypeValues = 7;
inline constexpr int kPaletteValues = 21;
inline constexpr int kKeyMatrixValues = 256;
inline constexpr int kUserPictureValues = 512;

// Element i as an integer, or 0 where the list is too short or the value is no number.
int listInt(const QVariantList &list, int i);

// 21 palette values (0..255) as 6-bit components: value / 4, rest of the block 0.
PaletteBlock paletteBlock(const QVariantList &src21);

// 256 key-matrix values, low 8 bits of each.
KeyMatrixBlock keyMatrixBlock(const QVariantList &src256);

// 128 keys x (flag, red, green, blue): plane 0 the flags as given, planes 1..3
// the colour components divided by 4.
PicturePlanes picturePlanes(const QVariantList &src512);

// "unknown" for 0, else "HH.LL" in upper-case hex ("01.0A").
QString firmwareVersionText(quint16 version);

// Bytes as a list of ints 0..255.
QVariantList byteList(const quint8 *bytes, int n);

// A stored user picture, or 512 zeros when it does not hold exactly 512 values.
QVariantList userPictureOrZeros(const QVariantList &stored);
