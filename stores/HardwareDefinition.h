#pragma once

#include "KeyTables.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

// The layout and key names of the keyboard: <root>/setting/HWDef.bin and
// <root>/setting/KeyCodeDef.bin, read afresh on every call. Missing files and
// keys read as their defaults (0, empty).

struct HwHeader {
    quint8 layoutType;
    quint8 maxProfile;   // at most kMaxProfiles
    bool damaged;        // the file is there but could not be read: zeros above
};

constexpr int kMaxProfiles = 10;
// A layout never has more key entries than this; a larger "total_HW" is a
// damaged file and is cut here rather than building a list without end.
constexpr int kMaxKeyEntries = 1024;
// Fields of one key entry; an entry with more is damaged and reads as zeros.
constexpr int kKeyEntryFields = 6;
// A key-code table names at most every usage code and mouse button a few times
// over; longer lists are damaged and read as missing.
constexpr int kMaxKeyNames = 1024;

HwHeader readHwHeader(const QString &root);

// [total_HW, total_FW, then x, y, keyType, name, matrix, keyCode of each entry].
QVariantList readHwDefinition(const QString &root, quint8 layoutType);

QVariantList readUsbStr(const QString &root);
QVariantList readUsbCode(const QString &root);

// Pairs the two lists up to the shorter one; a repeated name keeps its last code.
KeyNameMap keyNameMapFrom(const QVariantList &names, const QVariantList &codes);
KeyNameMap buildKeyNameMap(const QString &root);

// code0 + 256 * code1 of entry k; 0 for an entry outside the table.
uint comboWord(const ComboKeyTable &table, int k);
