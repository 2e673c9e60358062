#pragma once

#include <QObject>
#include <QVariantList>

// The hardware list as the view gives it (loadHWDef): the number of keys, the
// number of matrix slots, then six entries per key: x, y, cap shape, name,
// matrix slot, default key code. Both keyboard pictures and the key-name
// tables read it through here.
class HardwareList : public QObject
{
    Q_OBJECT
public:
    static constexpr int kEntriesPerKey = 6;
    // Far beyond any keyboard; a larger count is a damaged list.
    static constexpr int kMaxSlots = 256;

    struct Key
    {
        int x = 0;
        int y = 0;
        int keyType = 0;
        QString name;
        int matrix = -1;
        int code = 0;
    };

    // Keys the list holds in full, at most limit (no limit when limit < 0).
    static QList<Key> parseKeys(const QVariantList &hw, int limit = -1);
    // The slot count it names, 0 to kMaxSlots.
    static int parseSlotCount(const QVariantList &hw);

    using QObject::QObject;

    // One map per key: x, y, keyType, name, matrix, code.
    Q_INVOKABLE QVariantList keys(const QVariant &hw, int limit = -1) const;
    Q_INVOKABLE int slotCount(const QVariant &hw) const;
};
