#include "SettingsList.h"

#include "FormatValues.h"

#include <algorithm>

using FormatValues::at;
using FormatValues::leadingIntOr;

namespace {
bool isOn(const QVariant &value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    if (value.typeId() == QMetaType::QString)
        return value.toString() == QLatin1String("true") || value.toString() == QLatin1String("1");
    bool ok = false;
    return value.toDouble(&ok) == 1.0 && ok;
}

int byteOr(const QVariant &value, int fallback)
{
    return std::clamp(leadingIntOr(value, fallback), 0, 255);
}
} // namespace

QVariantMap SettingsList::decode(const QVariant &listValue, const QVariantMap &current) const
{
    const QVariantList list = FormatValues::listOf(listValue);
    if (list.isEmpty())
        return {};
    const auto held = [&current](const char *name, int fallback) {
        return FormatValues::intOr(current.value(QLatin1String(name)), fallback);
    };

    QVariantMap fields;
    fields[QStringLiteral("skin")] = std::max(1, leadingIntOr(at(list, 1), held("skin", 1)));
    fields[QStringLiteral("sound")] = leadingIntOr(at(list, 2), -1);
    fields[QStringLiteral("animation")] = leadingIntOr(at(list, 3), -1);
    fields[QStringLiteral("language")] = leadingIntOr(at(list, 4), -1);
    // A switched-on background without a picture would show nothing.
    const QVariant picture = at(list, 6);
    const QString url = picture.isValid() ? picture.toString() : QString();
    fields[QStringLiteral("backgroundUrl")] = url;
    fields[QStringLiteral("customBackground")] = isOn(at(list, 5)) && !url.isEmpty();
    fields[QStringLiteral("sizeIndex")] = leadingIntOr(at(list, 7), held("sizeIndex", 0));

    const QVariantList heldSwatches = FormatValues::listOf(current.value(QStringLiteral("swatches")));
    QVariantList swatches;
    for (int i = 0; i < 3 * kSwatches; ++i) {
        const int fallback = std::clamp(FormatValues::intOr(at(heldSwatches, i), 0), 0, 255);
        swatches.append(byteOr(at(list, 8 + i), fallback));
    }
    fields[QStringLiteral("swatches")] = swatches;
    fields[QStringLiteral("swatchIndex")] =
        std::clamp(leadingIntOr(at(list, 29), held("swatchIndex", 0)), 0, kSwatches - 1);
    fields[QStringLiteral("brightness")] = std::clamp(leadingIntOr(at(list, 30), held("brightness", 7)), 0, 7);
    const QVariant web = at(list, 31);
    fields[QStringLiteral("url")] = web.isValid() ? web.toString() : current.value(QStringLiteral("url")).toString();
    return fields;
}

QVariantList SettingsList::encode(const QVariantMap &fields) const
{
    QVariantList list{1,
                      fields.value(QStringLiteral("skin")),
                      fields.value(QStringLiteral("sound")),
                      fields.value(QStringLiteral("animation")),
                      fields.value(QStringLiteral("language")),
                      fields.value(QStringLiteral("customBackground")),
                      fields.value(QStringLiteral("backgroundUrl")),
                      fields.value(QStringLiteral("sizeIndex"))};
    const QVariantList swatches = FormatValues::listOf(fields.value(QStringLiteral("swatches")));
    for (int i = 0; i < 3 * kSwatches; ++i)
        list.append(at(swatches, i).isValid() ? at(swatches, i) : QVariant(0));
    list.append(fields.value(QStringLiteral("swatchIndex")));
    list.append(fields.value(QStringLiteral("brightness")));
    list.append(fields.value(QStringLiteral("url")));
    return list;
}
