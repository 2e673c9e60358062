/*
 * Reads the device descriptions from an INI file. common/total gives the count, clamped to 0..256,
 * and groups "0/", "1/" and onwards give hex ids and usages through proto::parseHex16, plus a
 * decimal report length. Missing keys read as 0 before parsing.
 */
#include "DevInfo.h"

#include "Protocol.h"

#include <QSettings>

namespace {
// A broken "total" must not make the scan build millions of rows.
constexpr int kMaxDescriptions = 256;
}

QList<DevInfo> readDevInfoList(const QString &iniPath, const QStringList &productNames)
{
    QSettings ini(iniPath, QSettings::IniFormat);
    const int total = qBound(0, ini.value(QStringLiteral("common/total"), 0).toInt(),
                             kMaxDescriptions);

    auto hex = [&ini](const QString &key) {
        return proto::parseHex16(ini.value(key, 0).toString());
    };

    QList<DevInfo> list;
    list.reserve(total);
    for (int i = 0; i < total; ++i) {
        const QString group = QString::number(i) + QLatin1Char('/');
        DevInfo d;
        d.vid = hex(group + QLatin1String("vid"));
        d.pid = hex(group + QLatin1String("pid"));
        d.usagePage = hex(group + QLatin1String("usagePage"));
        d.usage = hex(group + QLatin1String("usage"));
        d.usagePage2 = hex(group + QLatin1String("usagePage2"));
        d.usage2 = hex(group + QLatin1String("usage2"));
        // A productNames list shorter than total leaves the remaining names empty instead of
        // failing.
        d.name = productNames.value(i);
        d.reportLength = ini.value(group + QLatin1String("reportLength"), 0).toUInt();
        list.append(d);
    }
    return list;
}
