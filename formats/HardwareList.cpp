#include "HardwareList.h"

#include "FormatValues.h"

#include <algorithm>

using FormatValues::at;
using FormatValues::intOr;

QList<HardwareList::Key> HardwareList::parseKeys(const QVariantList &hw, int limit)
{
    QList<Key> keys;
    if (hw.size() < 2)
        return keys;
    // The named count, but never past the entries that are there.
    int count = std::min<qsizetype>(std::max(0, intOr(hw.at(0), 0)), (hw.size() - 2) / kEntriesPerKey);
    if (limit >= 0)
        count = std::min(count, limit);
    keys.reserve(count);
    for (int k = 0; k < count; ++k) {
        const int b = 2 + kEntriesPerKey * k;
        Key key;
        key.x = intOr(at(hw, b), 0);
        key.y = intOr(at(hw, b + 1), 0);
        key.keyType = intOr(at(hw, b + 2), 0);
        key.name = at(hw, b + 3).toString();
        key.matrix = intOr(at(hw, b + 4), -1);
        key.code = intOr(at(hw, b + 5), 0);
        keys.append(key);
    }
    return keys;
}

int HardwareList::parseSlotCount(const QVariantList &hw)
{
    if (hw.size() < 2)
        return 0;
    return std::clamp(intOr(hw.at(1), 0), 0, kMaxSlots);
}

QVariantList HardwareList::keys(const QVariant &hw, int limit) const
{
    QVariantList out;
    const QList<Key> parsed = parseKeys(FormatValues::listOf(hw), limit);
    out.reserve(parsed.size());
    for (const Key &key : parsed) {
        out.append(QVariantMap{{QStringLiteral("x"), key.x},
                               {QStringLiteral("y"), key.y},
                               {QStringLiteral("keyType"), key.keyType},
                               {QStringLiteral("name"), key.name},
                               {QStringLiteral("matrix"), key.matrix},
                               {QStringLiteral("code"), key.code}});
    }
    return out;
}

int HardwareList::slotCount(const QVariant &hw) const
{
    return parseSlotCount(FormatValues::listOf(hw));
}
