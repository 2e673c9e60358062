/*
 * Holds one QSettings object per profile file, opened in the constructor after any damaged file is
 * set aside. Every key goes through at(index), which is null outside the list, so each getter then
 * reads empty and each setter does nothing. The current-profile setters and comboKeys forward
 * currentProfile to their ...Of variants. Reads pass through listAt, which drops over-long lists,
 * and holdsArea checks that an area is complete before it is sent. replaceFrom and exportTo go
 * through the SafeReplace helpers, and replaceFrom swaps in a new settings object.
 */
#include "ProfileStore.h"

#include "HardwareDefinition.h"
#include "RuntimeFiles.h"
#include "SafeReplace.h"
#include "StoredValues.h"

#include <algorithm>
#include <functional>

ProfileStore::ProfileStore(const QString &modulesRoot, int count, const QString &shippedRoot)
    : root(modulesRoot), defaultsRoot(shippedRoot.isEmpty() ? modulesRoot : shippedRoot)
{
    // A negative count opens no files; a count above kMaxProfiles opens only kMaxProfiles.
    const int n = std::clamp(count, 0, kMaxProfiles);
    profiles.reserve(n);
    for (int i = 0; i < n; ++i) {
        // QSettings would merge a damaged file's garbage into its next write.
        setAsideIfDamaged(filePath(i));
        // Opened after the set-aside, so a damaged file's bytes are never read into this object.
        profiles.push_back(std::make_unique<QSettings>(filePath(i), QSettings::IniFormat));
    }
}

ProfileStore::~ProfileStore() = default;

int ProfileStore::count() const { return int(profiles.size()); }

quint8 ProfileStore::currentIndex() const { return currentProfile; }

// Not range-checked: an index with no file makes current() null, and the current-profile getters
// and setters then read empty and do nothing.
void ProfileStore::setCurrentIndex(quint8 index) { currentProfile = index; }

QSettings *ProfileStore::current() const { return at(currentProfile); }

QSettings *ProfileStore::at(int index) const
{
    if (index < 0 || index >= count())
        return nullptr;
    return profiles[size_t(index)].get();
}

QString ProfileStore::filePath(int index) const
{
    // One-based file numbers: index 2 gives <root>/setting/p3.bin.
    return root + QStringLiteral("/setting/p%1.bin").arg(index + 1);
}

QString ProfileStore::defaultFilePath() const
{
    // Taken from defaultsRoot, which is root unless a shipped folder was given.
    return defaultsRoot + QStringLiteral("/setting/pD.bin");
}

bool ProfileStore::replaceFrom(int index, const QString &source)
{
    if (index < 0 || index >= count() || source.isEmpty())
        return false;
    // A damaged source is refused before anything is touched, so the slot keeps its file and its
    // settings object.
    if (!settingsReadable(source, "nothing: the profile is kept"))
        return false;
    // On success the slot holds a new QSettings object; pointers taken earlier from at() or
    // current() no longer point at it.
    return replaceSettingsFile(profiles[size_t(index)], source);
}

bool ProfileStore::exportTo(int index, const QString &dest) const
{
    QSettings *profile = at(index);
    if (!profile || dest.isEmpty())
        return false;
    // The export carries what was set last, not what the timer wrote so far.
    profile->sync();
    return copyFileReplacing(profile->fileName(), dest);
}

QVariant ProfileStore::defaultValue(const QString &key) const
{
    // Each call checks and reopens pD.bin; a damaged file gives an invalid QVariant rather than
    // whatever part of it QSettings would parse.
    if (!settingsReadable(defaultFilePath(), "no default values"))
        return QVariant();
    const QSettings defaults(defaultFilePath(), QSettings::IniFormat);
    return defaults.value(key);
}

// ---- the profile keys ------------------------------------------------------

namespace {
const QString kLedType = QStringLiteral("color/ledType");
const QString kPalette = QStringLiteral("color/color");
const QString kReportRate = QStringLiteral("sensor/reportRate_T9");
QString userPictureKey(int index) { return QStringLiteral("userPicture/%1").arg(index); }
QString comboKey(int slot) { return QStringLiteral("combokey/%1").arg(slot); }
QString keyDefineKey(quint8 layout, const QString &slot)
{
    return QStringLiteral("keydefine%1/%2").arg(layout).arg(slot);
}

// A list longer than its designed length is damaged and reads as missing.
QVariantList listAt(const QSettings *profile, const QString &key, int maxItems)
{
    // A null profile, from an index outside the list, reads as an empty list.
    return profile ? boundedList(settingsList(profile->value(key)), maxItems) : QVariantList();
}
constexpr int kLedTypeValues = 7;
constexpr int kPaletteValues = 21;
constexpr int kPictureValues = 512;
constexpr int kPairValues = 2;
constexpr int kKeySlots = 128;
} // namespace

QString ProfileStore::nameOf(int index)
{
    // Zero-padded to two digits and one-based: index 0 gives P01, index 9 gives P10.
    return QStringLiteral("P%1").arg(index + 1, 2, 10, QLatin1Char('0'));
}

QVariantList ProfileStore::ledType() const { return listAt(current(), kLedType, kLedTypeValues); }
QVariantList ProfileStore::ledTypeOf(int index) const { return listAt(at(index), kLedType, kLedTypeValues); }
QVariantList ProfileStore::paletteOf(int index) const { return listAt(at(index), kPalette, kPaletteValues); }
QVariantList ProfileStore::userPictureOf(int index, int picture) const
{
    return listAt(at(index), userPictureKey(picture), kPictureValues);
}
QVariantList ProfileStore::keyDefineOf(int index, quint8 layout, const QVariant &slot) const
{
    return listAt(at(index), keyDefineKey(layout, slot.toString()), kPairValues);
}

bool ProfileStore::holdsArea(int index, const QString &area) const
{
    const QSettings *profile = at(index);
    if (!profile)
        return false;
    // An entry counts only when present and exactly n long: a short list fails, and so does an
    // over-long one, which listAt empties.
    const auto whole = [profile](const QString &key, int n) {
        return profile->contains(key) && listAt(profile, key, n).size() == n;
    };
    if (area == QLatin1String("lighting"))
        return whole(kLedType, kLedTypeValues);
    if (area == QLatin1String("palette"))
        return whole(kPalette, kPaletteValues);
    if (area.startsWith(QLatin1String("picture"))) {
        bool ok = false;
        // mid(7) skips "picture": "picture3" gives 3, and only pictures 0..4 are areas.
        const int picture = area.mid(7).toInt(&ok);
        return ok && picture >= 0 && picture < 5 && whole(userPictureKey(picture), kPictureValues);
    }
    std::function<QString(int)> slotKey;
    if (area == QLatin1String("combo")) {
        slotKey = comboKey;
    } else if (area.startsWith(QLatin1String("keys"))) {
        bool ok = false;
        // "keys12" gives layout 12; text that is not a number, or a value above 255, is not an
        // area.
        const uint layout = area.mid(4).toUInt(&ok);
        if (!ok || layout > 0xFF)
            return false;
        // Slot numbers become text so the key matches what keyDefine() builds from an int slot.
        slotKey = [layout](int slot) { return keyDefineKey(quint8(layout), QString::number(slot)); };
    } else {
        return false;
    }
    // Combo and keys areas both need all 128 slots whole; one missing or malformed pair gives
    // false.
    for (int slot = 0; slot < kKeySlots; ++slot) {
        if (!whole(slotKey(slot), kPairValues))
            return false;
    }
    return true;
}

void ProfileStore::setLedType(const QVariantList &ledType) { setLedTypeOf(currentProfile, ledType); }

void ProfileStore::setLedTypeOf(int index, const QVariantList &ledType)
{
    if (QSettings *profile = at(index))
        profile->setValue(kLedType, ledType);
}

QVariantList ProfileStore::palette() const { return listAt(current(), kPalette, kPaletteValues); }

void ProfileStore::setPalette(const QVariantList &src21) { setPaletteOf(currentProfile, src21); }

void ProfileStore::setPaletteOf(int index, const QVariantList &src21)
{
    if (QSettings *profile = at(index))
        profile->setValue(kPalette, src21);
}

QVariantList ProfileStore::userPicture(int index) const
{
    return listAt(current(), userPictureKey(index), kPictureValues);
}

void ProfileStore::setUserPicture(int index, const QVariantList &src512)
{
    setUserPictureOf(currentProfile, index, src512);
}

void ProfileStore::setUserPictureOf(int index, int picture, const QVariantList &src512)
{
    if (QSettings *profile = at(index))
        profile->setValue(userPictureKey(picture), src512);
}

QVariantList ProfileStore::keyDefine(quint8 layout, const QVariant &slot) const
{
    return listAt(current(), keyDefineKey(layout, slot.toString()), kPairValues);
}

void ProfileStore::setKeyDefines(quint8 layout, const QVariantList &src256)
{
    setKeyDefinesOf(currentProfile, layout, src256);
}

void ProfileStore::setKeyDefinesOf(int index, quint8 layout, const QVariantList &src256)
{
    QSettings *profile = at(index);
    if (!profile)
        return;
    // Slot c takes values 2c and 2c+1: slot 3 gets src256[6] and src256[7], and value() gives 0
    // for any index past the end.
    for (int c = 0; c < 128; ++c) {
        profile->setValue(keyDefineKey(layout, QString::number(c)),
                          QVariantList{src256.value(2 * c, 0), src256.value(2 * c + 1, 0)});
    }
}

ComboKeyTable ProfileStore::comboKeys() const
{
    return comboKeysOf(currentProfile);
}

ComboKeyTable ProfileStore::comboKeysOf(int index) const
{
    ComboKeyTable table;
    const QSettings *profile = at(index);
    for (int k = 0; k < 128; ++k) {
        // A null profile or a missing or over-long entry gives an empty list; value(i) on it is an
        // invalid QVariant whose toInt() is 0.
        const QVariantList entry = listAt(profile, comboKey(k), kPairValues);
        // Only the low byte is kept: a stored 300 becomes 44.
        table.bytes[size_t(2 * k)] = quint8(entry.value(0).toInt() & 0xFF);
        table.bytes[size_t(2 * k + 1)] = quint8(entry.value(1).toInt() & 0xFF);
    }
    return table;
}

void ProfileStore::setComboKeys(const ComboKeyTable &table) { setComboKeysOf(currentProfile, table); }

void ProfileStore::setComboKeysOf(int index, const ComboKeyTable &table)
{
    QSettings *profile = at(index);
    if (!profile)
        return;
    for (int i = 0; i < 128; ++i) {
        profile->setValue(comboKey(i), QVariantList{int(table.bytes[size_t(2 * i)]),
                                                    int(table.bytes[size_t(2 * i + 1)])});
    }
}

void ProfileStore::setReportRate(int rate)
{
    // Written only to the current profile; nothing happens when the current index has no file.
    if (QSettings *profile = current())
        profile->setValue(kReportRate, rate);
}
