#pragma once

#include "KeyTables.h"

#include <QSettings>
#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

// The per-profile settings files p1.bin .. pN.bin under <root>/setting/,
// one QSettings object each, and the current profile index. The one owner of
// the profile keys: nothing else spells them.
class ProfileStore
{
public:
    // root is the "modules" folder; opens p1.bin .. p<count>.bin (count at most 10).
    // defaultsRoot holds the shipped pD.bin (root when empty).
    ProfileStore(const QString &root, int count, const QString &defaultsRoot = QString());
    ~ProfileStore();

    int count() const;
    // A profile as the window names it: "P01" for index 0.
    static QString nameOf(int index);
    quint8 currentIndex() const;
    void setCurrentIndex(quint8 index);

    // Settings of the current profile, or nullptr when the index is outside the list.
    QSettings *current() const;
    QSettings *at(int index) const;
    QString filePath(int index) const;   // "<root>/setting/p<index+1>.bin"
    QString defaultFilePath() const;     // "<root>/setting/pD.bin"

    // Replaces the file of slot index by a copy of source, only once the copy is
    // complete; on failure the old file and its settings object stay. True on success.
    // A settings object taken from at()/current() before a replacement is gone after it.
    bool replaceFrom(int index, const QString &source);
    // Copies slot index's file to dest, replacing dest. True on success.
    bool exportTo(int index, const QString &dest) const;
    // Value of key in the default profile "<root>/setting/pD.bin"; invalid when missing.
    QVariant defaultValue(const QString &key) const;

    // The keys of the current profile. Setters store lists as given (or as
    // ints where they build them) and do nothing when the current index has no
    // file; getters give what a restarted program reads back, as a list
    // (settingsList), empty when missing.
    QVariantList ledType() const;                          // "color/ledType", 7 values
    void setLedType(const QVariantList &ledType);
    QVariantList palette() const;                          // "color/color", 21 values
    void setPalette(const QVariantList &src21);
    QVariantList userPicture(int index) const;             // "userPicture/<index>", 512 values
    void setUserPicture(int index, const QVariantList &src512);
    // "keydefine<layout>/<slot>": [low, high] of the slot's key-code word.
    QVariantList keyDefine(quint8 layout, const QVariant &slot) const;
    // Slots 0..127 from the 256 values, two each; a short list stores zeros.
    void setKeyDefines(quint8 layout, const QVariantList &src256);
    // "combokey/0".."combokey/127"; missing entries and fields read as 0.
    ComboKeyTable comboKeys() const;
    void setComboKeys(const ComboKeyTable &table);
    void setReportRate(int rate);                          // "sensor/reportRate_T9"

    // The same reads for any profile (the scripting interface reads profiles
    // that are not the current one).
    QVariantList ledTypeOf(int index) const;
    QVariantList paletteOf(int index) const;
    QVariantList userPictureOf(int index, int picture) const;
    QVariantList keyDefineOf(int index, quint8 layout, const QVariant &slot) const;
    ComboKeyTable comboKeysOf(int index) const;
    // And the writes: a change carries its profile, whichever is current.
    void setLedTypeOf(int index, const QVariantList &ledType);
    void setPaletteOf(int index, const QVariantList &src21);
    void setUserPictureOf(int index, int picture, const QVariantList &src512);
    void setKeyDefinesOf(int index, quint8 layout, const QVariantList &src256);
    void setComboKeysOf(int index, const ComboKeyTable &table);

    // Whether profile index holds the whole of an area as the keyboard takes
    // it ("lighting", "palette", "combo", "picture0".."picture4",
    // "keys<layout>"), so sending it gives back exactly what was stored: a
    // missing entry would go out as zeros.
    bool holdsArea(int index, const QString &area) const;

private:
    QString root;
    QString defaultsRoot;
    std::vector<std::unique_ptr<QSettings>> profiles;
    quint8 currentProfile = 0;
};
