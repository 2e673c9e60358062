/*
 * Reads the keyboard layout and key-name tables from their settings files. Each call opens the
 * file again and checks it with settingsReadable. Every count and list read from a file is bounded
 * before it is used, so a damaged file cannot make a read grow without limit. The name and code
 * lists are paired into a name-to-code map, and comboWord reads one 16-bit entry from the
 * combination-key table.
 */
#include "HardwareDefinition.h"

#include "RuntimeFiles.h"
#include "StoredValues.h"

#include <QSettings>
#include <QStringList>

#include <algorithm>

namespace {

QString hwDefPath(const QString &root) { return root + QStringLiteral("/setting/HWDef.bin"); }
QString keyCodePath(const QString &root) { return root + QStringLiteral("/setting/KeyCodeDef.bin"); }

// An index past the entry gives an invalid QVariant, which converts to 0 or an empty string.
QVariant field(const QVariantList &entry, int i)
{
    return i < entry.size() ? entry.at(i) : QVariant();
}

} // namespace

HwHeader readHwHeader(const QString &root)
{
    if (!settingsReadable(hwDefPath(root),
                          "no layout and no profiles: the installation is damaged and nothing "
                          "set is stored until HWDef.bin is reinstalled"))
        return HwHeader{0, 0, true};
    const QSettings hw(hwDefPath(root), QSettings::IniFormat);
    HwHeader header{};
    // Only the low 8 bits are kept: a stored 300 becomes 44.
    header.layoutType = quint8(hw.value(QStringLiteral("common/kbLayoutType"), 0).toUInt() & 0xFF);
    const uint maxProfile = hw.value(QStringLiteral("common/maxProfile"), 0).toUInt();
    // The profile count is capped: 25 reads as 10.
    header.maxProfile = quint8(std::min<uint>(maxProfile, kMaxProfiles));
    return header;
}

QVariantList readHwDefinition(const QString &root, quint8 layoutType)
{
    if (!settingsReadable(hwDefPath(root), "an empty layout"))
        return {0, 0};
    QSettings hw(hwDefPath(root), QSettings::IniFormat);
    // Each layout has its own group, named by its decimal number.
    hw.beginGroup(QString::number(layoutType));
    const int totalHw = std::clamp(hw.value(QStringLiteral("total_HW"), 0).toInt(), 0, kMaxKeyEntries);
    // Unlike total_HW, this count is passed through without a bound and drives no loop here.
    const int totalFw = hw.value(QStringLiteral("total_FW"), 0).toInt();

    QVariantList out;
    out.reserve(2 + 6 * totalHw);
    out << totalHw << totalFw;
    // Entries are keyed from 1 to total_HW; a total of 2 yields 2 + 2 * 6 = 14 list elements.
    for (int i = 1; i <= totalHw; ++i) {
        const QVariantList entry = boundedList(settingsList(hw.value(QString::number(i))), kKeyEntryFields);
        out << field(entry, 0).toInt() << field(entry, 1).toInt() << field(entry, 2).toInt()
            << field(entry, 3).toString() << field(entry, 4).toInt() << field(entry, 5).toUInt();
    }
    return out;
}

QVariantList readUsbStr(const QString &root)
{
    if (!settingsReadable(keyCodePath(root), "no key names"))
        return {};
    const QSettings keys(keyCodePath(root), QSettings::IniFormat);
    return boundedList(settingsList(keys.value(QStringLiteral("common/usbStr"))), kMaxKeyNames);
}

QVariantList readUsbCode(const QString &root)
{
    if (!settingsReadable(keyCodePath(root), "no key codes"))
        return {};
    const QSettings keys(keyCodePath(root), QSettings::IniFormat);
    return boundedList(settingsList(keys.value(QStringLiteral("common/usbCode"))), kMaxKeyNames);
}

KeyNameMap keyNameMapFrom(const QVariantList &names, const QVariantList &codes)
{
    KeyNameMap map;
    // Pairs only up to the shorter list: 5 names and 3 codes give 3 pairs.
    const qsizetype n = std::min(names.size(), codes.size());
    for (qsizetype i = 0; i < n; ++i)
        map.insert(names.at(i).toString(), quint8(codes.at(i).toUInt() & 0xFF));
    return map;
}

KeyNameMap buildKeyNameMap(const QString &root)
{
    return keyNameMapFrom(readUsbStr(root), readUsbCode(root));
}

uint comboWord(const ComboKeyTable &table, int k)
{
    // Entry k needs byte 2k+1, so k runs from 0 to 127; bytes 0x04 and 0x01 give 4 + 256 = 260.
    if (k < 0 || 2 * k + 1 >= int(table.bytes.size()))
        return 0;
    return uint(table.bytes[2 * k]) + 256u * uint(table.bytes[2 * k + 1]);
}
